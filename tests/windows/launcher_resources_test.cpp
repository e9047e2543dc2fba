// The launcher's own resources (res/tallix.rc) as the program carries them: the two dialog
// templates read field by field against the tables they were written from, the About entry's
// string, the icon group and the version record. The same test runs against our resource
// API on Linux and against the real one on Windows (under Wine), so both builds are held to
// the same bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "resource.h"

namespace {

using WideString = std::basic_string<WCHAR>;

std::string WideToUtf8(const WideString &text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

WideString WideFrom(UINT code_page, const std::string &text) {
  if (text.empty()) return {};
  int size = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  WideString out(static_cast<size_t>(size), 0);
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// A little-endian cursor over a resource's bytes; reading past the end fails the test.
class Bytes {
 public:
  explicit Bytes(LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(nullptr, name, type);
    if (found == nullptr) return;
    data_ = static_cast<const uint8_t *>(LockResource(LoadResource(nullptr, found)));
    size_ = SizeofResource(nullptr, found);
  }
  bool found() const { return data_ != nullptr; }
  size_t pos() const { return pos_; }
  uint16_t U16() {
    EXPECT_LE(pos_ + 2, size_) << "read past the resource";
    if (pos_ + 2 > size_) return 0;
    uint16_t v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t lo = U16();
    return lo | static_cast<uint32_t>(U16()) << 16;
  }
  uint8_t U8() {
    EXPECT_LT(pos_, size_);
    return pos_ < size_ ? data_[pos_++] : 0;
  }
  // A name field: an ordinal as "#n", a string converted to UTF-8.
  std::string Field() {
    uint16_t first = U16();
    if (first == 0xFFFF) return std::string("#").append(std::to_string(U16()));
    WideString text;
    for (uint16_t c = first; c != 0; c = U16()) text.push_back(static_cast<WCHAR>(c));
    return WideToUtf8(text);
  }
  void Align(size_t to) { pos_ = (pos_ + to - 1) / to * to; }

 private:
  const uint8_t *data_ = nullptr;
  size_t size_ = 0, pos_ = 0;
};

struct Control {
  uint32_t style;
  int16_t x, y, cx, cy;
  int id;
  std::string cls, text;
  bool operator==(const Control &) const = default;
};

void PrintTo(const Control &c, std::ostream *os) {
  *os << std::hex << "{0x" << c.style << std::dec << ", " << c.x << "," << c.y << " " << c.cx << "x"
      << c.cy << ", id " << c.id << ", " << c.cls << ", \"" << c.text << "\"}";
}

struct Dialog {
  uint32_t style = 0, exStyle = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string menu, cls, caption, face;
  uint16_t points = 0, weight = 0;
  uint8_t italic = 0, charset = 0;
  std::vector<Control> controls;
};

Dialog ReadDialog(int id) {
  Bytes b(MAKEINTRESOURCEA(id), RT_DIALOG);
  Dialog d;
  EXPECT_TRUE(b.found()) << "dialog " << id;
  if (!b.found()) return d;
  bool extended = false;
  uint16_t count;
  if (b.U16() == 1 && b.U16() == 0xFFFF) {  // DLGTEMPLATEEX
    extended = true;
    b.U32();  // help id
    d.exStyle = b.U32();
    d.style = b.U32();
  } else {
    Bytes again(MAKEINTRESOURCEA(id), RT_DIALOG);
    b = again;
    d.style = b.U32();
    d.exStyle = b.U32();
  }
  count = b.U16();
  d.x = static_cast<int16_t>(b.U16());
  d.y = static_cast<int16_t>(b.U16());
  d.cx = static_cast<int16_t>(b.U16());
  d.cy = static_cast<int16_t>(b.U16());
  d.menu = b.Field();
  d.cls = b.Field();
  d.caption = b.Field();
  if (d.style & DS_SETFONT) {
    d.points = b.U16();
    if (extended) {
      d.weight = b.U16();
      d.italic = b.U8();
      d.charset = b.U8();
    }
    d.face = b.Field();
  }
  for (uint16_t i = 0; i < count; ++i) {
    b.Align(4);
    Control c;
    if (extended) {
      b.U32();  // help id
      b.U32();  // extended style
      c.style = b.U32();
    } else {
      c.style = b.U32();
      b.U32();
    }
    c.x = static_cast<int16_t>(b.U16());
    c.y = static_cast<int16_t>(b.U16());
    c.cx = static_cast<int16_t>(b.U16());
    c.cy = static_cast<int16_t>(b.U16());
    c.id = extended ? static_cast<int32_t>(b.U32()) : static_cast<int16_t>(b.U16());
    c.cls = b.Field();
    c.text = b.Field();
    uint16_t extra = b.U16();
    for (uint16_t k = 0; k < extra; ++k) b.U8();
    d.controls.push_back(c);
  }
  return d;
}

TEST(LauncherResources, LauncherDialogTemplate) {
  Dialog d = ReadDialog(IDD_TALLIX_DIALOG);
  EXPECT_EQ(d.style, 0x90C800C0u);
  EXPECT_EQ(d.exStyle, 0x00040000u);
  EXPECT_EQ(std::vector<int>({d.x, d.y, d.cx, d.cy}), std::vector<int>({0, 0, 320, 200}));
  EXPECT_EQ(d.menu, "");
  EXPECT_EQ(d.cls, "");
  EXPECT_EQ(d.caption, "Tallix");
  EXPECT_EQ(d.points, 12);
  EXPECT_EQ(d.weight, 0);
  EXPECT_EQ(d.italic, 0);
  EXPECT_EQ(d.charset, 1);
  EXPECT_EQ(d.face, "宋体");
  // 0x80 is the Button class ordinal.
  EXPECT_EQ(d.controls, std::vector<Control>({{0x50010001, 242, 179, 50, 14, IDOK, "#128", ""}}));
}

TEST(LauncherResources, AboutDialogTemplate) {
  Dialog d = ReadDialog(IDD_ABOUTBOX);
  EXPECT_EQ(d.style, 0x80C800C0u);
  EXPECT_EQ(d.exStyle, 0u);
  EXPECT_EQ(std::vector<int>({d.x, d.y, d.cx, d.cy}), std::vector<int>({0, 0, 235, 55}));
  EXPECT_EQ(d.caption, "关于 Tallix");
  EXPECT_EQ(d.points, 9);
  EXPECT_EQ(d.face, "宋体");
  ASSERT_EQ(d.controls.size(), 4u);
  // 0x82 is the Static class ordinal; the icon control names icon 128 as its text.
  EXPECT_EQ(d.controls[0], (Control{0x50000003, 11, 17, 20, 20, -1, "#130", "#128"}));
  EXPECT_EQ(d.controls[1], (Control{0x50020080, 40, 10, 119, 8, -1, "#130", "Tallix 1.0 版"}));
  d.controls[2].text.clear();  // the notice's wording is ours to choose
  EXPECT_EQ(d.controls[2], (Control{0x50020000, 40, 25, 119, 8, -1, "#130", ""}));
  EXPECT_EQ(d.controls[3], (Control{0x50030001, 178, 7, 50, 14, IDOK, "#128", "确定"}));
}

TEST(LauncherResources, AboutEntryString) {
  char text[64];
  ASSERT_GT(LoadStringA(nullptr, IDS_ABOUTBOX, text, sizeof text), 0);
  // The text comes in the system code page: 936 here and on the systems the program is for.
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(WideToUtf8(WideFrom(CP_ACP, text)), "关于 Tallix(&A)...");
}

TEST(LauncherResources, IconGroupHoldsFiveSquareSizesOf32BitImages) {
  Bytes g(MAKEINTRESOURCEA(IDR_MAINFRAME), RT_GROUP_ICON);
  ASSERT_TRUE(g.found());
  EXPECT_EQ(g.U16(), 0);
  EXPECT_EQ(g.U16(), 1);  // icons, not cursors
  uint16_t count = g.U16();
  std::vector<int> sizes;
  for (uint16_t i = 0; i < count; ++i) {
    int w = g.U8(), h = g.U8();
    g.U8();
    g.U8();
    g.U16();
    EXPECT_EQ(g.U16(), 32) << "bits per pixel of entry " << i;
    g.U32();
    uint16_t id = g.U16();
    EXPECT_EQ(w, h);
    sizes.push_back(w);
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_ICON), nullptr) << "image " << id;
  }
  EXPECT_EQ(sizes, std::vector<int>({16, 32, 48, 64, 128}));
}

// The value of `key` in the version record's string table: the key in UTF-16 with its
// terminator, padding to 32 bits, then the value up to its terminator.
std::optional<std::string> VersionString(const std::string &key) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_VERSION);
  if (found == nullptr) return std::nullopt;
  auto *data = static_cast<const uint8_t *>(LockResource(LoadResource(nullptr, found)));
  WideString record;
  for (DWORD i = 0; i + 1 < SizeofResource(nullptr, found); i += 2)
    record.push_back(static_cast<WCHAR>(data[i] | data[i + 1] << 8));
  WideString wanted = WideFrom(CP_UTF8, key);
  wanted.push_back(0);
  size_t at = record.find(wanted);
  if (at == WideString::npos) return std::nullopt;
  at += wanted.size();
  if (at % 2) ++at;
  size_t end = record.find(WCHAR{0}, at);
  return WideToUtf8(record.substr(at, end - at));
}

TEST(LauncherResources, VersionRecord) {
  const std::pair<const char *, const char *> expected[] = {
      {"FileVersion", "1, 0, 0, 1"},
      {"ProductVersion", "1, 0, 0, 1"},
      {"InternalName", "Tallix"},
      {"OriginalFilename", "Tallix.EXE"},
      {"ProductName", "Tallix 应用程序"},
  };
  for (auto [key, value] : expected) EXPECT_EQ(VersionString(key).value_or("<missing>"), value) << key;
  for (auto key : {"CompanyName", "FileDescription", "LegalCopyright"})
    EXPECT_FALSE(VersionString(key).value_or("").empty()) << key;
}

}  // namespace
