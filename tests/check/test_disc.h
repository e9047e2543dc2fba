// A small, clean disc in a scratch folder, for tests to spoil one way at a time: Config.ini as
// lines (UTF-8 here, written in code page 936), 24-bit BMP pictures, a script and a document as
// targets. Its lines are numbered as the comments below say; faults refer to them.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host.h"
#include "launcher_config.h"
#include "text_codec.h"

namespace tallix::check::testing {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, top row first

  Pixels(int w, int h, std::uint32_t fill) : width(w), height(h), rgb(static_cast<size_t>(w) * h, fill) {}
  std::uint32_t& at(int x, int y) { return rgb[static_cast<size_t>(y) * width + x]; }
  void Fill(int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) at(x, y) = colour;
  }
};

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A button picture: a solid body with white (see-through) corners outside its shape.
inline Pixels ButtonPicture(int w, int h, std::uint32_t colour) {
  Pixels p(w, h, colour);
  p.Fill(0, 0, 3, 3, kWhite);
  p.Fill(w - 3, h - 3, w, h, kWhite);
  return p;
}

// Uncompressed 24-bit, bottom-up: the kind every loader reads.
inline std::string BmpBytes(const Pixels& p) {
  const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
  std::string bits;
  for (int y = p.height - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.rgb[static_cast<size_t>(y) * p.width + x];
      row[x * 3] = static_cast<char>(c & 0xFF);
      row[x * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<char>((c >> 16) & 0xFF);
    }
    bits += row;
  }
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  std::string file = "BM" + u32(static_cast<std::uint32_t>(54 + bits.size())) + u32(0) + u32(54);
  file += u32(40) + u32(static_cast<std::uint32_t>(p.width)) + u32(static_cast<std::uint32_t>(p.height)) + u16(1) +
          u16(24) + u32(0) + u32(static_cast<std::uint32_t>(bits.size())) + u32(2835) + u32(2835) + u32(0) + u32(0);
  return file + bits;
}

class TestDisc {
 public:
  static constexpr int kFaceWidth = 360;
  static constexpr int kFaceHeight = 200;

  TestDisc() {
    char pattern[] = "/tmp/tallix-check-test-XXXXXX";
    root_ = mkdtemp(pattern);
    lines = {
        "[MainSet]",                       // 1
        "ButtonNum=2",                     // 2
        "BmpBackgroundPath=pic\\bg.bmp",   // 3
        "ExitBtnbmp1=pic\\exit1.bmp",      // 4
        "ExitBtnbmp2=pic\\exit2.bmp",      // 5
        "ExitBtnX=300",                    // 6
        "ExitBtnY=10",                     // 7
        "BntTooltip=退出",                 // 8
        "",                                // 9
        "[Button1]",                       // 10
        "BntTooltip=安装",                 // 11
        "OpenFilePath=setup\\setup.sh",    // 12
        "Buttonbmp1=pic\\b1n.bmp",         // 13
        "Buttonbmp2=pic\\b1h.bmp",         // 14
        "ButtonX=20",                      // 15
        "ButtonY=40",                      // 16
        "",                                // 17
        "[Button2]",                       // 18
        "BntTooltip=说明",                 // 19
        "OpenFilePath=docs\\readme.txt",   // 20
        "Buttonbmp1=pic\\b2n.bmp",         // 21
        "Buttonbmp2=pic\\b2h.bmp",         // 22
        "ButtonX=20",                      // 23
        "ButtonY=100",                     // 24
    };
    Pixels face(kFaceWidth, kFaceHeight, 0);
    for (int y = 0; y < kFaceHeight; ++y)
      for (int x = 0; x < kFaceWidth; ++x) face.at(x, y) = static_cast<std::uint32_t>(((x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x40);
    WritePicture("pic/bg.bmp", face);
    WritePicture("pic/exit1.bmp", ButtonPicture(40, 24, 0x800080));
    WritePicture("pic/exit2.bmp", ButtonPicture(40, 24, 0x008080));
    WritePicture("pic/b1n.bmp", ButtonPicture(80, 40, 0xC01010));
    WritePicture("pic/b1h.bmp", ButtonPicture(80, 40, 0x10C010));
    WritePicture("pic/b2n.bmp", ButtonPicture(80, 40, 0x1010C0));
    WritePicture("pic/b2h.bmp", ButtonPicture(80, 40, 0xC0C010));
    WriteFile("setup/setup.sh", "#!/bin/sh\necho setup\n", 0755);
    WriteFile("docs/readme.txt", "read me\n", 0644);
  }
  ~TestDisc() { std::filesystem::remove_all(root_); }
  TestDisc(const TestDisc&) = delete;
  TestDisc& operator=(const TestDisc&) = delete;

  // Config.ini as these lines, CR LF between them, in code page 936; or `rawConfig` as it is.
  std::vector<std::string> lines;
  std::string rawConfig;
  bool writeConfig = true;

  void WriteFile(const std::string& relative, const std::string& bytes, mode_t mode = 0644) const {
    const std::filesystem::path path = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
  }
  void WritePicture(const std::string& relative, const Pixels& p) const { WriteFile(relative, BmpBytes(p)); }
  void Remove(const std::string& relative) const { std::filesystem::remove(std::filesystem::path(root_) / relative); }
  void Chmod(const std::string& relative, mode_t mode) const { chmod((std::filesystem::path(root_) / relative).c_str(), mode); }

  // The config lines in the disc's encoding.
  std::string ConfigBytes() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return Utf8ToCp936(text);
  }

  // Writes Config.ini and answers where the disc is, as the checker takes it.
  DiscLocation Build() const {
    if (writeConfig) WriteFile("Config.ini", rawConfig.empty() ? ConfigBytes() : rawConfig);
    return DiscInFolder(host::DiscFolder(root_));
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace tallix::check::testing
