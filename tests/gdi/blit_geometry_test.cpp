// Where blits land: overlap, clipping, source edges, stretching and mirroring; plus the
// brush, pen and frame calls that window frames and buttons draw with.
#include "gdi_test_support.h"

#include <gtest/gtest.h>

namespace tallix::test {
namespace {

// Values are 0xRRGGBB, so 'a' matches RGB(0, 0, 0xAA). 'x' serves as a starting colour and shows
// which pixels were left alone.
const std::vector<std::pair<char, uint32_t>> kLegend = {
    {'.', 0x000000}, {'a', 0x0000AA}, {'b', 0x00BB00}, {'c', 0xCC0000}, {'d', 0xDDDDDD},
    {'w', 0xFFFFFF}, {'x', 0x123456}};

PixelImage Art(const std::vector<std::string>& rows) { return ImageFromArt(rows, kLegend); }

// bitmap must stay declared before dc: members are built in declaration order, and dc is built
// from bitmap.
struct Canvas {
  explicit Canvas(const PixelImage& image) : bitmap(ColorBitmap(image)), dc(bitmap) {}
  ~Canvas() { DeleteObject(bitmap); }
  PixelImage pixels() const { return ReadBitmap(bitmap); }
  HBITMAP bitmap;
  SelectedDc dc;
};

TEST(Overlap, CopyWithinOneBitmapReadsTheOriginalInEveryDirection) {
  const std::vector<std::string> start = {"abcd", "bcda", "cdab", "dabc"};
  struct Shift { int dx, dy; std::vector<std::string> expected; };
  // Pixels with no source keep their old value. For (1, 0) the row abcd becomes aabc; a plain
  // left-to-right copy would read pixels it had just written and give aaaa.
  const Shift shifts[] = {
      {1, 1, {"abcd", "babc", "cbcd", "dcda"}},
      {-1, -1, {"cdad", "daba", "abcb", "dabc"}},
      {1, 0, {"aabc", "bbcd", "ccda", "ddab"}},
      {0, -1, {"bcda", "cdab", "dabc", "dabc"}},
  };
  for (const Shift& s : shifts) {
    Canvas c(Art(start));
    // Copy the whole bitmap onto itself moved by (dx, dy); pixels from outside are not drawn.
    ASSERT_TRUE(BitBlt(c.dc, s.dx, s.dy, 4, 4, c.dc, 0, 0, SRCCOPY));
    EXPECT_PRED_FORMAT2(PixelsEqual, Art(s.expected), c.pixels()) << "shift " << s.dx << "," << s.dy;
  }
}

TEST(Clipping, ClipRectsAndSourceEdgesLimitTheTransfer) {
  Canvas src(Art({"ab", "cd"}));
  Canvas dst(Art({"xxxx", "xxxx", "xxxx"}));
  // Source starts one pixel left of the bitmap: that column does not exist and is not drawn.
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 3, 3, src.dc, -1, 0, SRCCOPY));
  // Destination column 0 maps to source column -1 and row 2 to source row 2; neither exists, so x
  // stays there.
  EXPECT_PRED_FORMAT2(PixelsEqual, Art({"xabx", "xcdx", "xxxx"}), dst.pixels());

  Canvas clipped(Art({"xxxx", "xxxx", "xxxx"}));
  ExcludeClipRect(clipped.dc, 1, 0, 2, 3);
  // Right and bottom edges are excluded: taking out column 1, then keeping columns 0 to 2 of rows
  // 0 and 1, leaves columns 0 and 2 in those rows.
  IntersectClipRect(clipped.dc, 0, 0, 3, 2);
  HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
  RECT all{0, 0, 4, 3};
  FillRect(clipped.dc, &all, brush);
  DeleteObject(brush);
  EXPECT_PRED_FORMAT2(PixelsEqual, Art({"wxwx", "wxwx", "xxxx"}), clipped.pixels());
  RECT box{};
  // Two separate strips make the region complex, and the box spans the gap between them.
  EXPECT_EQ(GetClipBox(clipped.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(box.bottom, 2);
}

TEST(Coordinates, ViewportAndWindowOriginsMoveDrawing) {
  Canvas c(Art({"xxx", "xxx"}));
  // Device = logical - window origin + viewport origin: x is 1 - 1 + 2 = 2 and y is 0 - 0 + 1 = 1.
  SetViewportOrgEx(c.dc, 2, 1, nullptr);
  SetWindowOrgEx(c.dc, 1, 0, nullptr);
  SetPixel(c.dc, 1, 0, RGB(0, 0, 0xAA));  // lands on device (2, 1)
  EXPECT_PRED_FORMAT2(PixelsEqual, Art({"xxx", "xxa"}), c.pixels());
}

struct StretchCase {
  const char* name;
  std::vector<std::string> source;
  int wDest, hDest;  // signs mirror, as on Windows
  int mode;
  std::vector<std::string> expected;
};

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, SamplesAsTheModeSays) {
  const StretchCase& c = GetParam();
  PixelImage src = Art(c.source);
  int w = std::abs(c.wDest), h = std::abs(c.hDest);
  Canvas s(src);
  Canvas d(PixelImage(w, h, 0x123456));
  if (c.mode) SetStretchBltMode(d.dc, c.mode);
  // A negative extent draws back from the start point, so a mirrored axis starts at the last
  // pixel: width -2 begins at x = 1 and fills 1, then 0.
  int x = c.wDest < 0 ? w - 1 : 0, y = c.hDest < 0 ? h - 1 : 0;
  ASSERT_TRUE(StretchBlt(d.dc, x, y, c.wDest, c.hDest, s.dc, 0, 0, src.width, src.height, SRCCOPY));
  EXPECT_PRED_FORMAT2(PixelsEqual, Art(c.expected), d.pixels());
}

// In HalveBlackOnWhite each result pixel covers a 2 by 2 block: the left block holds one black
// pixel and turns black, the right is all white. ThreeToTwo keeps source columns 0 and 1 and drops
// column 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stretch,
    ::testing::Values(
        StretchCase{"DoubleEachPixel", {"ab", "cd"}, 4, 4, 0, {"aabb", "aabb", "ccdd", "ccdd"}},
        StretchCase{"MirrorHorizontally", {"ab", "cd"}, -2, 2, 0, {"ba", "dc"}},
        StretchCase{"MirrorVertically", {"ab", "cd"}, 2, -2, 0, {"cd", "ab"}},
        // Halving: BLACKONWHITE ANDs the dropped pixels in (a thin black line survives),
        // WHITEONBLACK ORs them, COLORONCOLOR drops them.
        StretchCase{"HalveBlackOnWhite", {"w.ww", "wwww"}, 2, 1, BLACKONWHITE, {".w"}},
        StretchCase{"HalveWhiteOnBlack", {".w..", "...."}, 2, 1, WHITEONBLACK, {"w."}},
        StretchCase{"HalveColorOnColor", {"w.ww", "wwww"}, 2, 1, COLORONCOLOR, {"ww"}},
        StretchCase{"ThreeToTwo", {"abc"}, 2, 1, COLORONCOLOR, {"ab"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Brushes, HatchAndPatternTileFromTheBrushOrigin) {
  Canvas c(PixelImage(8, 2, 0x123456));
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0xCC, 0, 0));
  // The background colour fills the gaps between hatch lines; the line itself sits in column 4 of
  // the eight-pixel tile.
  SetBkColor(c.dc, RGB(0xDD, 0xDD, 0xDD));
  RECT r{0, 0, 8, 2};
  FillRect(c.dc, &r, hatch);
  DeleteObject(hatch);
  EXPECT_PRED_FORMAT2(PixelsEqual, Art({"ddddcddd", "ddddcddd"}), c.pixels());

  HBITMAP tile = ColorBitmap(Art({"ab", "cd"}));
  HBRUSH pattern = CreatePatternBrush(tile);
  DeleteObject(tile);  // the brush keeps its own copy
  Canvas p(PixelImage(3, 3, 0));
  // With the origin at x = 1, pixel x takes tile column (x - 1) mod 2, so column 0 shows b and the
  // first row reads bab.
  SetBrushOrgEx(p.dc, 1, 0, nullptr);
  RECT all{0, 0, 3, 3};
  FillRect(p.dc, &all, pattern);
  DeleteObject(pattern);
  EXPECT_PRED_FORMAT2(PixelsEqual, Art({"bab", "dcd", "bab"}), p.pixels());
}

TEST(Shapes, LinesFramesRectanglesAndEdges) {
  Canvas c(PixelImage(6, 5, 0xFFFFFF));
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 5, 0);  // end point excluded
  // Starts at (5, 0), where the last line ended, and stops before (5, 4), so the bottom row stays
  // white.
  LineTo(c.dc, 5, 4);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0xAA));
  // The frame covers 1 to 3 on both axes, one pixel wide, so (2, 2) stays white.
  RECT frame{1, 1, 4, 4};
  FrameRect(c.dc, &frame, brush);
  DeleteObject(brush);
  EXPECT_PRED_FORMAT2(PixelsEqual, Art({"......", "waaaw.", "wawaw.", "waaaw.", "wwwwww"}), c.pixels());

  Canvas r(PixelImage(4, 3, 0x123456));
  HGDIOBJ oldBrush = SelectObject(r.dc, GetStockObject(WHITE_BRUSH));
  Rectangle(r.dc, 0, 0, 4, 3);
  SelectObject(r.dc, GetStockObject(NULL_PEN));
  SelectObject(r.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(r.dc, oldBrush);
  EXPECT_PRED_FORMAT2(PixelsEqual, Art({"....", ".ww.", "...."}), r.pixels());

  Canvas e(PixelImage(4, 4, 0x123456));
  RECT edge{0, 0, 4, 4};
  // BF_ADJUST moves each side in by the two-pixel edge, 0 to 2 and 4 to 2. Nothing is left for the
  // middle on this canvas, so the four pixels below all belong to the edge.
  DrawEdge(e.dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(edge.left, 2);
  EXPECT_EQ(edge.bottom, 2);
  PixelImage got = e.pixels();
  EXPECT_EQ(got.at(0, 0), 0xE3E3E3u) << "outer light";
  EXPECT_EQ(got.at(3, 3), 0x696969u) << "outer dark shadow";
  EXPECT_EQ(got.at(1, 1), 0xFFFFFFu) << "inner highlight";
  EXPECT_EQ(got.at(2, 2), 0xA0A0A0u) << "inner shadow";
}

TEST(Shapes, FocusRectTwiceLeavesNoTrace) {
  PixelImage start = Art({"abcd", "bcda", "cdab"});
  Canvas c(start);
  RECT r{0, 0, 4, 3};
  DrawFocusRect(c.dc, &r);
  // Proves that the first call drew something; the second must undo it, as the focus rectangle is
  // drawn by XOR.
  EXPECT_NE(c.pixels().pixels, start.pixels);
  DrawFocusRect(c.dc, &r);
  EXPECT_PRED_FORMAT2(PixelsEqual, start, c.pixels());
}

}  // namespace
}  // namespace tallix::test
