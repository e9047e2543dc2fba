// The image button's pictures: installation results and ownership, the masks and the lasting
// change to the installed bitmaps.
#include <string>
#include <vector>

#include "image_button_fixture.h"

namespace tallix::testing {
namespace {

// Installs picture pairs on a button through SetBitmaps and then inspects the two records it
// leaves, the life of every handle passed in and the button's update region. The first test walks
// through success and failure for each side, the second replaces a good pair by a failing one, and
// the third compares image and mask pixel by pixel with the picture they came from. Bitmaps count
// as handed over at the call, so the tests delete by hand just those that the button does not take
// or cannot delete.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

COLORREF Solid(int, int) { return RGB(30, 60, 90); }

// Compares the whole record with a zeroed one, so a leftover handle, size or colour alone is
// enough to make it count as installed.
bool RecordEmpty(const BitmapRecord& r) {
  const BitmapRecord cleared = {};
  return std::memcmp(&r, &cleared, sizeof(r)) == 0;
}

TEST_F(ImageButtonTest, SetBitmapsResultsOwnershipAndRepaint) {
  enum Handle { kValid, kNull, kDeleted, kSelectedElsewhere };
  const struct {
    const char* name;
    Handle in, out;
    int result;
    bool inInstalled, outInstalled;
    bool outStaysCallers;  // bitmapOut neither stored nor deleted
    bool invalidated;
  } cases[] = {
      {"both valid", kValid, kValid, ImageButtonOk, true, true, false, true},
      {"IN only", kValid, kNull, ImageButtonOk, true, false, false, true},
      {"no IN: OUT is ignored", kNull, kValid, ImageButtonOk, false, false, true, true},
      {"IN without description", kDeleted, kValid, ImageButtonBadImage, false, false, true, false},
      {"OUT without description", kValid, kDeleted, ImageButtonBadImage, false, false, false, false},
      // A bitmap still selected into another context cannot be masked.
      {"IN cannot be masked", kSelectedElsewhere, kValid, ImageButtonMaskFailed, false, false, true, false},
      {"OUT cannot be masked", kValid, kSelectedElsewhere, ImageButtonMaskFailed, false, false, false, false},
  };
  ShowAndPaint();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeButton& button = AddButton(10, 10);
    Pump();
    // Empties the update region left by creation, so that whatever is invalid at the end of the
    // row comes from SetBitmaps.
    button.ValidateRect(NULL);

    HDC holder = CreateCompatibleDC(NULL);
    HGDIOBJ holderDefault = NULL;
    // Builds the handle for one side of a row. The widths passed in, 12 for IN and 14 for OUT,
    // differ so that swapped records would show. A kDeleted bitmap yields a handle value whose
    // object is already gone.
    auto make = [&](Handle kind, int width) -> HBITMAP {
      if (kind == kNull) return NULL;
      HBITMAP bitmap = MakeBitmap(width, 10, Solid);
      if (kind == kDeleted) DeleteObject(bitmap);
      if (kind == kSelectedElsewhere) holderDefault = SelectObject(holder, bitmap);
      return bitmap;
    };
    HBITMAP in = make(c.in, 12);
    HBITMAP out = make(c.out, 14);

    // The two transparent colours differ for the same reason as the widths: each record must keep
    // its own.
    EXPECT_EQ(button.SetBitmaps(in, kWhite, out, RGB(1, 2, 3)), c.result);
    // The bitmap has to stay selected during SetBitmaps, since GDI lets a bitmap be in one device
    // context at a time, and has to be released here before the clean-up below can delete it.
    if (holderDefault != NULL) SelectObject(holder, holderDefault);
    DeleteDC(holder);

    EXPECT_EQ(!RecordEmpty(button.bitmaps[CImageButton::IN]), c.inInstalled);
    EXPECT_EQ(!RecordEmpty(button.bitmaps[CImageButton::OUT]), c.outInstalled);
    if (c.inInstalled) {
      const BitmapRecord& r = button.bitmaps[CImageButton::IN];
      EXPECT_EQ(r.image, in);
      EXPECT_EQ(r.cx, 12);
      EXPECT_EQ(r.cy, 10);
      EXPECT_TRUE(BitmapAlive(r.mask));
      EXPECT_EQ(r.transparent, kWhite);
    }
    if (c.outInstalled) {
      const BitmapRecord& r = button.bitmaps[CImageButton::OUT];
      EXPECT_EQ(r.image, out);
      EXPECT_EQ(r.cx, 14);
      EXPECT_TRUE(BitmapAlive(r.mask));
      EXPECT_EQ(r.transparent, RGB(1, 2, 3));
    }
    if (c.outStaysCallers) {
      EXPECT_TRUE(BitmapAlive(out)) << "bitmapOut must stay the caller's";
      DeleteObject(out);
    } else if (!c.outInstalled && c.out == kValid) {
      EXPECT_FALSE(BitmapAlive(out)) << "a stored bitmapOut is deleted on failure";
    }
    // Reached by the two rows where IN is good and OUT fails: the failure of one side takes the
    // other down with it.
    if (!c.inInstalled && c.in == kValid) {
      EXPECT_FALSE(BitmapAlive(in)) << "bitmapIn is deleted on failure";
    }
    if (c.in == kSelectedElsewhere) DeleteObject(in);  // it could not be deleted while selected
    if (c.out == kSelectedElsewhere && BitmapAlive(out)) DeleteObject(out);
    EXPECT_EQ(GetUpdateRect(button.GetSafeHwnd(), NULL, FALSE) != FALSE, c.invalidated);
    button.DestroyWindow();
  }
}

TEST_F(ImageButtonTest, SecondInstallationDeletesTheFirstEvenWhenItFails) {
  ProbeButton& button = AddButton(10, 10);
  button.SetBitmaps(MakeBitmap(8, 8, Solid), kWhite, MakeBitmap(8, 8, Solid), kWhite);
  // Copied before the second call, because that call clears the records and the old handles could
  // no longer be asked about.
  const BitmapRecord first[2] = {button.bitmaps[0], button.bitmaps[1]};

  HBITMAP dead = MakeBitmap(4, 4, Solid);
  DeleteObject(dead);
  EXPECT_EQ(button.SetBitmaps(dead, kWhite, NULL, kWhite), ImageButtonBadImage);

  // Covers four objects, an image and a mask for each side; the failed call does not bring the
  // first pair back.
  for (const BitmapRecord& r : first) {
    EXPECT_FALSE(BitmapAlive(r.image));
    EXPECT_FALSE(BitmapAlive(r.mask));
  }
  EXPECT_TRUE(RecordEmpty(button.bitmaps[0]));
  EXPECT_TRUE(RecordEmpty(button.bitmaps[1]));
}

TEST_F(ImageButtonTest, InstallationMasksTheTransparentColourAndBlackensItForGood) {
  const COLORREF kMagenta = RGB(255, 0, 255);
  const struct {
    const char* name;
    COLORREF transparent;
    ColourAt picture;
  } cases[] = {
      {"no transparent pixel", kWhite, Solid},
      {"only transparent pixels", kWhite, [](int, int) { return kWhite; }},
      {"white, black and colours", kWhite,
       [](int x, int y) { return x % 3 == 0 ? kWhite : x % 3 == 1 ? kBlack : RGB(x * 20, y * 20, 7); }},
      {"magenta transparent, white kept", kMagenta,
       [=](int x, int y) { return (x + y) % 2 ? kMagenta : kWhite; }},
  };
  // Nine columns give x % 3 three full cycles and carry a one-bit mask row past its first byte.
  const int w = 9, h = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This button has no window; installing pictures works without one.
    ProbeButton button;
    ASSERT_EQ(button.SetBitmaps(MakeBitmap(w, h, c.picture), c.transparent, NULL, 0), ImageButtonOk);
    const BitmapRecord& r = button.bitmaps[CImageButton::IN];
    const std::vector<COLORREF> image = ReadBitmap(r.image, w, h);
    const std::vector<COLORREF> mask = ReadBitmap(r.mask, w, h);
    BITMAP maskDescription = {};
    ASSERT_NE(GetObjectA(r.mask, sizeof(maskDescription), &maskDescription), 0);
    EXPECT_EQ(maskDescription.bmBitsPixel, 1);
    EXPECT_EQ(maskDescription.bmPlanes, 1);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const COLORREF original = c.picture(x, y);
        // With white transparent, a white pixel and a black one both end up black in the image,
        // and the mask tells them apart: white for the first, black for the second. At (5, 2) the
        // third picture has RGB(100, 40, 7), which stays as it is, with black in the mask.
        const bool transparent = original == c.transparent;
        ASSERT_EQ(image[y * w + x], transparent ? kBlack : original) << "image at " << x << ", " << y;
        ASSERT_EQ(mask[y * w + x], transparent ? kWhite : kBlack) << "mask at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace tallix::testing
