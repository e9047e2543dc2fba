// The desktop's scale as the display finds it (no display needed: the sources are given), and
// the enlargement of a window's pixels that shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backend/sdl/desktop_scale.h"
#include "backend/sdl/pixel_repeat.h"

namespace tallix::testing {
namespace {

using win32::DesktopScaleFrom;
using win32::DesktopScaleSources;

// Two table-driven tests cover finding a desktop's scale and enlarging a window's pixels by it.
// The first hands up to three strings to DesktopScaleFrom and expects one whole number back. The
// second runs RepeatPixels over a small numbered picture, then checks the rectangle it returns and
// each element of the target, padding included. Rows share no state: each builds its own sources
// or its own picture and target, so they can be added or reordered freely.
TEST(DesktopScale, FirstUsableSourceRoundedToAWholeScale) {
  struct Case {
    const char* what;
    // Null stands for a source that is absent, while an empty string is present but unusable; the
    // table has rows for both.
    const char* tallix;
    const char* gdk;
    const char* resources;
    int expected;
  };
  // Xft.dpi is divided by 96 before rounding: 120 gives 1.25 and so 1, 144 gives 1.5 and so 2. A
  // positive number below one is still usable, so "0.4" settles the scale at 1 although GDK_SCALE
  // says 3, whereas "0", "-2" and "2x" are unusable and hand over to the next source.
  const Case cases[] = {
      {"nothing said", nullptr, nullptr, nullptr, 1},
      {"Xft.dpi 96", nullptr, nullptr, "Xft.dpi:\t96\n", 1},
      {"Xft.dpi 120 (1.25)", nullptr, nullptr, "Xft.dpi:\t120\n", 1},
      {"Xft.dpi 144 (1.5, rounds up)", nullptr, nullptr, "Xft.dpi:\t144\n", 2},
      {"Xft.dpi 192", nullptr, nullptr, "Xft.dpi:\t192\n", 2},
      {"Xft.dpi 288", nullptr, nullptr, "Xft.dpi:\t288\n", 3},
      {"Xft.dpi among other resources, spaced, fractional", nullptr, nullptr,
       "*customization:\t-color\nXft.antialias:\t1\n  Xft.dpi : 191.5 \nXft.hinting:\t1", 2},
      {"the last Xft.dpi counts", nullptr, nullptr, "Xft.dpi:\t288\nXft.dpi:\t96\n", 1},
      {"a resource that only starts like it", nullptr, nullptr, "Xft.dpix:\t192\nXft.dpi.x:\t192\n", 1},
      {"Xft.dpi garbage", nullptr, nullptr, "Xft.dpi:\thigh\n", 1},
      {"Xft.dpi empty", nullptr, nullptr, "Xft.dpi:\n", 1},
      {"GDK_SCALE", nullptr, "2", nullptr, 2},
      {"GDK_SCALE over Xft.dpi", nullptr, "1", "Xft.dpi:\t192\n", 1},
      {"TALLIX_SCALE over both", "3", "2", "Xft.dpi:\t192\n", 3},
      {"TALLIX_SCALE 1 keeps a scaled desktop at 1", "1", "2", "Xft.dpi:\t192\n", 1},
      {"TALLIX_SCALE fractional rounds to nearest", "1.49", nullptr, nullptr, 1},
      {"TALLIX_SCALE 2.5 rounds up", "2.5", nullptr, nullptr, 3},
      {"TALLIX_SCALE below one is one", "0.4", "3", nullptr, 1},
      {"TALLIX_SCALE with spaces", " 2 ", nullptr, nullptr, 2},
      {"TALLIX_SCALE beyond the limit", "1000", nullptr, nullptr, win32::kMaxDesktopScale},
      {"TALLIX_SCALE of endless digits", "99999999999999999999999999999999", nullptr, nullptr,
       win32::kMaxDesktopScale},
      {"TALLIX_SCALE garbage passes to GDK_SCALE", "big", "2", nullptr, 2},
      {"TALLIX_SCALE with a unit passes on", "2x", nullptr, "Xft.dpi:\t288\n", 3},
      {"TALLIX_SCALE with a comma passes on", "1,5", nullptr, nullptr, 1},
      {"TALLIX_SCALE negative passes on", "-2", "2", nullptr, 2},
      {"TALLIX_SCALE zero passes on", "0", nullptr, "Xft.dpi:\t192\n", 2},
      {"TALLIX_SCALE empty passes on", "", "3", nullptr, 3},
      {"TALLIX_SCALE of two points passes on", "1.2.3", nullptr, nullptr, 1},
      {"GDK_SCALE garbage passes to Xft.dpi", nullptr, "auto", "Xft.dpi:\t192\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesktopScaleSources sources;
    sources.tallixScale = c.tallix;
    sources.gdkScale = c.gdk;
    sources.xResources = c.resources;
    EXPECT_EQ(DesktopScaleFrom(sources), c.expected);
  }
}

// A source whose every pixel differs from its neighbours, in a store wider than the picture.
struct Picture {
  // The two spare elements at the end of each row hold 0xDEAD, so code that steps by width instead
  // of stride reads a wrong value from the second row on.
  static constexpr int kWidth = 5, kHeight = 4, kStride = 7;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kStride * kHeight, 0xDEAD);
  Picture() {
    for (int y = 0; y < kHeight; ++y) {
      // The column goes into bits 16 to 23 and the row into bits 8 to 15, both counted from one:
      // pixel (2, 1) is 0x030200. A wrong value in a failure therefore tells which source pixel
      // was read.
      for (int x = 0; x < kWidth; ++x) pixels[y * kStride + x] = 0x010000u * (x + 1) + 0x0100u * (y + 1);
    }
  }
  win32::PixelSurface Surface() { return win32::PixelSurface{pixels.data(), kWidth, kHeight, kStride}; }
  std::uint32_t At(int x, int y) const { return pixels[y * kStride + x]; }
};

TEST(PixelRepeat, EachPixelBecomesASquareOnlyInsideTheRectangle) {
  // Its top byte is set, which no picture pixel has, so an unwritten element cannot pass for a
  // copied one.
  constexpr std::uint32_t kUntouched = 0xFEEDFACE;
  struct Case {
    const char* what;
    int scale;
    RECT rect;
    int targetWidth, targetHeight;
    RECT written;  // target pixels
  };
  // The source rectangle is cut to the picture and then multiplied: {1, 2, 3, 3} at 2 becomes {2,
  // 4, 6, 6}. A 7 x 5 target has room for three whole squares across and two down, so writing ends
  // at 6 and 4 and no square is split.
  const Case cases[] = {
      {"whole picture at 2", 2, {0, 0, 5, 4}, 10, 8, {0, 0, 10, 8}},
      {"a dirty rectangle at 2", 2, {1, 2, 3, 3}, 10, 8, {2, 4, 6, 6}},
      {"at 3", 3, {0, 1, 5, 4}, 15, 12, {0, 3, 15, 12}},
      {"at 1: a copy", 1, {1, 1, 4, 3}, 5, 4, {1, 1, 4, 3}},
      {"cut to the picture", 2, {-3, -1, 9, 9}, 10, 8, {0, 0, 10, 8}},
      {"cut to a smaller target", 2, {0, 0, 5, 4}, 7, 5, {0, 0, 6, 4}},
      {"empty", 2, {3, 1, 3, 4}, 10, 8, {0, 0, 0, 0}},
      {"outside", 2, {6, 0, 9, 4}, 10, 8, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture;
    // The three extra elements per row catch writes past the target's right edge, which is why the
    // inner loop below runs to the stride and not to the width.
    const int stride = c.targetWidth + 3;
    std::vector<std::uint32_t> target(static_cast<std::size_t>(stride) * c.targetHeight, kUntouched);
    const RECT written = win32::RepeatPixels(picture.Surface(), c.rect, c.scale,
                                             win32::RepeatTarget{target.data(), c.targetWidth, c.targetHeight, stride});
    EXPECT_EQ(written.left, c.written.left);
    EXPECT_EQ(written.top, c.written.top);
    EXPECT_EQ(written.right, c.written.right);
    EXPECT_EQ(written.bottom, c.written.bottom);
    for (int y = 0; y < c.targetHeight; ++y) {
      for (int x = 0; x < stride; ++x) {
        const bool inside = x >= c.written.left && x < c.written.right && y >= c.written.top && y < c.written.bottom;
        // Integer division leads back to the source: at scale 2, target (5, 4) must hold picture
        // pixel (2, 2).
        const std::uint32_t want = inside ? picture.At(x / c.scale, y / c.scale) : kUntouched;
        ASSERT_EQ(target[static_cast<std::size_t>(y) * stride + x], want) << "at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace tallix::testing
