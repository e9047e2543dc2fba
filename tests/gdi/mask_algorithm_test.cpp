// The picture-with-transparent-colour technique run call by call as a control built on this
// platform runs it: a mask from a colour-to-monochrome copy keyed on the background colour,
// the picture's transparent pixels blackened through SRCAND, then painted with SRCAND of the
// mask and SRCPAINT of the picture over a background.
#include "gdi_test_support.h"

#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

namespace tallix::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr uint32_t kGround = 0x4080C0;  // the background the picture is painted over

// Steps 1-7 of building a mask, as written.
HBITMAP CreateMaskBitmap(HBITMAP bitmap, int cx, int cy, COLORREF transparent) {
  HBITMAP mask = CreateBitmap(cx, cy, 1, 1, nullptr);
  if (!mask) return nullptr;
  HDC imageDc = CreateCompatibleDC(nullptr);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldImage = SelectObject(imageDc, bitmap);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  SetBkColor(imageDc, transparent);
  BitBlt(maskDc, 0, 0, cx, cy, imageDc, 0, 0, SRCCOPY);
  SetTextColor(imageDc, RGB(255, 255, 255));
  SetBkColor(imageDc, RGB(0, 0, 0));
  BitBlt(imageDc, 0, 0, cx, cy, maskDc, 0, 0, SRCAND);
  SelectObject(imageDc, oldImage);
  SelectObject(maskDc, oldMask);
  DeleteDC(imageDc);
  DeleteDC(maskDc);
  return mask;
}

// The painting steps onto a DC whose background colour was set to white and whose text colour
// is left at its default.
void PaintMasked(HDC dc, int x, int y, HBITMAP image, HBITMAP mask, int cx, int cy) {
  HDC imageDc = CreateCompatibleDC(dc);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldImage = SelectObject(imageDc, image);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  BitBlt(dc, x, y, cx, cy, maskDc, 0, 0, SRCAND);
  BitBlt(dc, x, y, cx, cy, imageDc, 0, 0, SRCPAINT);
  SelectObject(imageDc, oldImage);
  SelectObject(maskDc, oldMask);
  DeleteDC(maskDc);
  DeleteDC(imageDc);
}

struct MaskCase {
  const char* name;
  std::vector<std::string> art;  // W white, K black, R red, B blue
  COLORREF transparent;
};

const std::vector<std::pair<char, uint32_t>> kLegend = {
    {'W', kWhite}, {'K', kBlack}, {'R', kRed}, {'B', kBlue}};

class MaskAlgorithm : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskAlgorithm, MaskPictureAndPaintComeOutAsDescribed) {
  const MaskCase& c = GetParam();
  PixelImage original = ImageFromArt(c.art, kLegend);
  const int cx = original.width, cy = original.height;
  const uint32_t key = (GetRValue(c.transparent) << 16) | (GetGValue(c.transparent) << 8) | GetBValue(c.transparent);
  std::size_t liveBefore = tallix::win32::LiveGdiObjectCount();

  HBITMAP picture = ColorBitmap(original);
  HBITMAP mask = CreateMaskBitmap(picture, cx, cy, c.transparent);
  ASSERT_NE(mask, nullptr);

  PixelImage expectedMask(cx, cy), expectedPicture(cx, cy), expectedPaint(cx, cy);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      bool clear = original.at(x, y) == key;
      expectedMask.at(x, y) = clear ? kWhite : kBlack;
      expectedPicture.at(x, y) = clear ? kBlack : original.at(x, y);
      expectedPaint.at(x, y) = clear ? kGround : original.at(x, y);
    }
  EXPECT_PRED_FORMAT2(PixelsEqual, expectedMask, ReadBitmap(mask));
  EXPECT_PRED_FORMAT2(PixelsEqual, expectedPicture, ReadBitmap(picture));

  // Paint over a background inside a larger surface; the picture sits at (1, 2).
  PixelImage screen(cx + 2, cy + 4, kGround);
  tallix::win32::PixelSurface surface{screen.pixels.data(), screen.width, screen.height, screen.width};
  HDC dc = tallix::win32::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, screen.width, screen.height});
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, RGB(255, 255, 255));
  PaintMasked(dc, 1, 2, picture, mask, cx, cy);
  tallix::win32::DeleteSurfaceDC(dc);
  PixelImage expectedScreen(cx + 2, cy + 4, kGround);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) expectedScreen.at(x + 1, y + 2) = expectedPaint.at(x, y);
  EXPECT_PRED_FORMAT2(PixelsEqual, expectedScreen, screen);

  DeleteObject(mask);
  DeleteObject(picture);
  EXPECT_EQ(tallix::win32::LiveGdiObjectCount(), liveBefore) << "a DC or bitmap leaked";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskAlgorithm,
    ::testing::Values(
        MaskCase{"WhiteTurnsBlackAndMarksTheMask", {"WRRW", "RWKB", "KKWW"}, RGB(255, 255, 255)},
        MaskCase{"NoTransparentPixel", {"RKB", "BKR"}, RGB(255, 255, 255)},
        MaskCase{"AllTransparent", {"WWWWWWWWWWWWWWWWW", "WWWWWWWWWWWWWWWWW"}, RGB(255, 255, 255)},
        MaskCase{"BlackKeyLeavesPictureAsItWas", {"KRW", "WKB"}, RGB(0, 0, 0)},
        MaskCase{"RedKey", {"RRW", "KRB"}, RGB(255, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskAlgorithm, PressedPictureShiftsDownAndIsCutAtTheEdge) {
  // A 3x3 picture painted 2 rows lower on a 3x3 button: its last two rows fall outside and the
  // top two rows show the background.
  PixelImage art = ImageFromArt({"RBR", "BRB", "KKK"}, kLegend);
  HBITMAP picture = ColorBitmap(art);
  HBITMAP mask = CreateMaskBitmap(picture, 3, 3, RGB(255, 255, 255));
  PixelImage button(3, 3, kGround);
  tallix::win32::PixelSurface surface{button.pixels.data(), 3, 3, 3};
  HDC dc = tallix::win32::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 3, 3});
  SetBkColor(dc, RGB(255, 255, 255));
  PaintMasked(dc, 0, 2, picture, mask, 3, 3);
  tallix::win32::DeleteSurfaceDC(dc);
  PixelImage expected = ImageFromArt({"GGG", "GGG", "RBR"}, {{'G', kGround}, {'R', kRed}, {'B', kBlue}});
  EXPECT_PRED_FORMAT2(PixelsEqual, expected, button);
  DeleteObject(mask);
  DeleteObject(picture);
}

}  // namespace
}  // namespace tallix::test
