// Text smoke tests: fonts resolve to a face that has Chinese glyphs, something is drawn where
// it should be, extents are plausible and DrawTextA lays lines out as Windows does.
#include "gdi_test_support.h"

#include "gdi/font_face.h"
#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tallix::test {
namespace {

// "宋体" and "确定" in code page 936.
const char kSongTi[] = "\xCB\xCE\xCC\xE5";
const char kQueDing[] = "\xC8\xB7\xB6\xA8";

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = PixelImage(200, 80, 0xFFFFFF);
    tallix::win32::PixelSurface surface{screen_.pixels.data(), 200, 80, 200};
    dc_ = tallix::win32::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 200, 80});
    LOGFONTA lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = GB2312_CHARSET;
    std::strcpy(lf.lfFaceName, kSongTi);
    font_ = CreateFontIndirectA(&lf);
    old_ = SelectObject(dc_, font_);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    tallix::win32::DeleteSurfaceDC(dc_);
  }
  // Bounding box of pixels that are not white; empty if nothing was drawn.
  RECT Inked() const {
    RECT r{screen_.width, screen_.height, 0, 0};
    for (int y = 0; y < screen_.height; ++y)
      for (int x = 0; x < screen_.width; ++x)
        if (screen_.at(x, y) != 0xFFFFFF) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  PixelImage screen_;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(Text, SongTiFallsBackToAFaceWithChineseGlyphs) {
  LOGFONTA lf{};
  lf.lfHeight = -12;
  std::strcpy(lf.lfFaceName, kSongTi);
  auto face = tallix::win32::ResolveFontFace(lf);
  ASSERT_NE(face, nullptr) << "no font found at all";
  for (char32_t c : {U'确', U'定', U'配', U'置', U'A'}) EXPECT_FALSE(face->Missing(c)) << face->file() << " lacks U+" << std::hex << unsigned(c);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  EXPECT_GE(tm.tmHeight, 12);
  EXPECT_LE(tm.tmHeight, 20);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_GT(tm.tmAveCharWidth, 0);
}

TEST_F(Text, ExtentsArePlausible) {
  SIZE latin{}, cjk{}, empty{};
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "OK", 2, &latin));
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, kQueDing, 4, &cjk));
  ASSERT_TRUE(GetTextExtentPoint32A(dc_, "", 0, &empty));
  EXPECT_GT(latin.cx, 8);
  EXPECT_LT(latin.cx, 30);
  EXPECT_GE(cjk.cx, 20) << "two full-width characters of a 12 pixel font";
  EXPECT_LE(cjk.cx, 28);
  EXPECT_EQ(empty.cx, 0);
  EXPECT_EQ(cjk.cy, latin.cy);
}

TEST_F(Text, TextOutDrawsInTheTextColourBelowAndRightOfThePoint) {
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, RGB(0xFF, 0, 0));
  ASSERT_TRUE(TextOutA(dc_, 10, 20, kQueDing, 4));
  RECT ink = Inked();
  ASSERT_LT(ink.left, ink.right) << "nothing drawn";
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 20 + 20);
  // Ink is the text colour blended over white: red stays full, green and blue drop together.
  int darkest = 255;
  for (uint32_t p : screen_.pixels) {
    EXPECT_EQ(p >> 16, 0xFFu);
    EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
    darkest = std::min<int>(darkest, p & 0xFF);
  }
  EXPECT_LT(darkest, 0x40) << "strokes reach nearly the full text colour";
  // A CJK glyph is not a box: its ink is not just a rectangle outline.
  int rows = 0;
  for (int y = ink.top; y < ink.bottom; ++y) {
    int count = 0;
    for (int x = ink.left; x < ink.left + 12; ++x) count += screen_.at(x, y) != 0xFFFFFF;
    rows += count > 0;
  }
  EXPECT_GE(rows, 8);
}

TEST_F(Text, OpaqueModeFillsTheCellWithTheBackgroundColour) {
  SetBkColor(dc_, RGB(0, 0, 0xFF));
  TextOutA(dc_, 0, 0, "i", 1);
  EXPECT_EQ(screen_.at(0, 0), 0x0000FFu);
}

TEST_F(Text, DrawTextCalcRectWordBreakAndAlignment) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc_, &tm);
  SIZE one{};
  GetTextExtentPoint32A(dc_, "\xC8\xB7", 2, &one);
  // Six Chinese characters in a box three characters wide break into two lines, between
  // any two of them, with no spaces needed.
  std::string six = std::string(kQueDing) + kQueDing + kQueDing;
  RECT r{0, 0, one.cx * 3, 0};
  int h = DrawTextA(dc_, six.c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(h, 2 * tm.tmHeight);
  EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
  EXPECT_EQ(r.right, one.cx * 3);
  // Latin words break at spaces; a word too long for the line stays whole.
  SIZE word{};
  GetTextExtentPoint32A(dc_, "Hello", 5, &word);
  RECT latin{0, 0, word.cx + 2, 0};
  EXPECT_EQ(DrawTextA(dc_, "Hello world", -1, &latin, DT_WORDBREAK | DT_CALCRECT), 2 * tm.tmHeight);
  RECT single{0, 0, 10, 0};
  EXPECT_EQ(DrawTextA(dc_, "Hello world", -1, &single, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
  EXPECT_GT(single.right, 10);

  // Centred vertically and horizontally in a single line.
  SetBkMode(dc_, TRANSPARENT);
  RECT box{0, 0, 200, 80};
  DrawTextA(dc_, kQueDing, -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  RECT ink = Inked();
  ASSERT_LT(ink.left, ink.right);
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 40, 4);
}

TEST_F(Text, PrefixUnderlinesAndDisappears) {
  SIZE withPrefix{}, plain{};
  RECT a{0, 0, 200, 0}, b{0, 0, 200, 0};
  DrawTextA(dc_, "&Open", -1, &a, DT_SINGLELINE | DT_CALCRECT);
  DrawTextA(dc_, "Open", -1, &b, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(a.right, b.right) << "the & takes no room";
  RECT c{0, 0, 200, 0};
  DrawTextA(dc_, "&Open", -1, &c, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_GT(c.right, b.right);
  (void)withPrefix;
  (void)plain;

  SetBkMode(dc_, TRANSPARENT);
  RECT box{0, 0, 200, 40};
  DrawTextA(dc_, "&O", -1, &box, DT_SINGLELINE);
  RECT underlined = Inked();
  std::fill(screen_.pixels.begin(), screen_.pixels.end(), 0xFFFFFF);
  DrawTextA(dc_, "O", -1, &box, DT_SINGLELINE);
  RECT plainInk = Inked();
  EXPECT_GT(underlined.bottom, plainInk.bottom) << "an underline below the O";
}

}  // namespace
}  // namespace tallix::test
