// The discs the tools' benchmarks run on: the demo disc (laid out by scripts/lib/demo_disc.py)
// and a disc of 1,000 buttons in a grid on a 1280 x 720 face, each with pictures of its own,
// alternately opening a script and a document. Each lives in a scratch folder removed with it.
// Needs TALLIX_SOURCE_DIR and the checker's test disc (tests/check) on the include path.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "host.h"
#include "launcher_config.h"
#include "test_disc.h"

namespace tallix::bench {

inline constexpr int kManyButtons = 1000;

struct ScratchDisc {
  std::filesystem::path root;
  std::filesystem::path folder;  // the disc itself
  DiscLocation location;
  std::unique_ptr<check::testing::TestDisc> files;  // removes its own folder
  ~ScratchDisc() {
    std::error_code ignored;
    if (!root.empty()) std::filesystem::remove_all(root, ignored);
  }
};

inline std::unique_ptr<ScratchDisc> DemoDisc() {
  auto disc = std::make_unique<ScratchDisc>();
  char pattern[] = "/tmp/tallix-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  disc->root = pattern;
  disc->folder = disc->root / "disc";
  const std::string layout = "python3 '" TALLIX_SOURCE_DIR "/scripts/lib/demo_disc.py' '" + disc->folder.string() + "'";
  if (std::system(layout.c_str()) != 0) throw std::runtime_error("cannot lay out the demo disc");
  disc->location = DiscInFolder(check::host::DiscFolder(disc->folder.string()));
  return disc;
}

inline std::unique_ptr<ScratchDisc> ManyButtonDisc() {
  using check::testing::ButtonPicture;
  using check::testing::Pixels;
  auto disc = std::make_unique<ScratchDisc>();
  disc->files = std::make_unique<check::testing::TestDisc>();  // only its helpers and folder are used
  const check::testing::TestDisc& files = *disc->files;
  disc->folder = files.root();
  files.WritePicture("pic/bg.bmp", Pixels(1280, 720, 0x204060));
  std::string config = "[MainSet]\r\nButtonNum=" + std::to_string(kManyButtons) +
                       "\r\nBmpBackgroundPath=pic\\bg.bmp\r\nExitBtnbmp1=pic\\exit1.bmp\r\nExitBtnbmp2=pic\\exit2.bmp\r\n"
                       "ExitBtnX=1230\r\nExitBtnY=680\r\nBntTooltip=exit\r\n";
  for (int n = 1; n <= kManyButtons; ++n) {
    const int column = (n - 1) % 40, row = (n - 1) / 40;
    const std::string name = "pic\\b" + std::to_string(n);
    files.WritePicture("pic/b" + std::to_string(n) + "n.bmp", ButtonPicture(28, 20, 0x800000 + static_cast<uint32_t>(n)));
    files.WritePicture("pic/b" + std::to_string(n) + "h.bmp", ButtonPicture(28, 20, 0x008000 + static_cast<uint32_t>(n)));
    config += "\r\n[Button" + std::to_string(n) + "]\r\nBntTooltip=Button " + std::to_string(n) +
              "\r\nOpenFilePath=" + (n % 2 ? "setup\\setup.sh" : "docs\\readme.txt") + "\r\nButtonbmp1=" + name +
              "n.bmp\r\nButtonbmp2=" + name + "h.bmp\r\nButtonX=" + std::to_string(8 + column * 31) +
              "\r\nButtonY=" + std::to_string(8 + row * 26) + "\r\n";
  }
  files.WriteFile("Config.ini", config);
  disc->location = DiscInFolder(check::host::DiscFolder(files.root()));
  return disc;
}

// The disc as it is while an author designs it: its files were written before, not in the
// last moment, so their times have settled (see kernel/regular_file.h) and what a tool may keep
// of them is kept as it would be there.
inline std::unique_ptr<ScratchDisc> Settled(std::unique_ptr<ScratchDisc> disc) {
  std::this_thread::sleep_for(std::chrono::milliseconds(3200));
  return disc;
}

}  // namespace tallix::bench
