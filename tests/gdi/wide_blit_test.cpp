// Blits wide enough to take the row loops' fast paths (groups of four and sixteen pixels, whole
// monochrome bytes, runs of enlarged pixels) and their edges (lengths and bit offsets that
// leave a head and a tail), checked pixel by pixel against the conversion rules and the ROP3
// truth table evaluated one pixel at a time.
#include "gdi/raster_ops.h"
#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tallix::test {
namespace {

constexpr uint32_t kKey = 0x336699;       // the source DC's background colour
constexpr COLORREF kText = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kBack = RGB(0xAB, 0xCD, 0xEF);
constexpr COLORREF kBrush = RGB(0xF0, 0x0F, 0x5A);

uint32_t Scrambled(int x, int y, int salt) {
  uint32_t v = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y + salt) * 0x85EBCA77u;
  v ^= v >> 13;
  return (v * 0xC2B2AE3Du) & 0xFFFFFF;
}

// Every third pixel is the key colour, so that colour-to-monochrome conversions find both
// answers; on a monochrome bitmap the low bit decides (white or black).
PixelImage Content(int w, int h, int salt, bool mono) {
  PixelImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = (x + y + salt) % 3 == 0 ? kKey : Scrambled(x, y, salt);
      image.at(x, y) = mono ? ((v & 1) ? 0xFFFFFF : 0) : v;
    }
  return image;
}

uint32_t Pixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// The source pixel in the destination's value space, by the conversion rules.
uint32_t Converted(uint32_t s, bool srcMono, bool dstMono) {
  if (srcMono && !dstMono) return s ? Pixel(kBack) : Pixel(kText);
  if (!srcMono && dstMono) return s == kKey ? 0xFFFFFF : 0;
  return s;
}

uint32_t Brush(bool dstMono) {
  const uint32_t p = Pixel(kBrush);
  if (!dstMono) return p;
  const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r * 30 + g * 59 + b * 11 >= 12800 ? 0xFFFFFF : 0;
}

uint32_t Combined(DWORD rop, uint32_t p, uint32_t s, uint32_t d, bool dstMono) {
  const uint32_t r = win32::EvaluateRop3(static_cast<uint8_t>(rop >> 16), p, s, d);
  return dstMono ? ((r & 1) ? 0xFFFFFF : 0) : r;
}

struct Formats {
  const char* name;
  bool srcMono;
  bool dstMono;
};

HBITMAP MakeBitmap(const PixelImage& image, bool mono) { return mono ? MonoBitmap(image) : ColorBitmap(image); }

struct Pair {
  Pair(const Formats& f, const PixelImage& src, const PixelImage& dst)
      : srcBitmap(MakeBitmap(src, f.srcMono)), dstBitmap(MakeBitmap(dst, f.dstMono)),
        srcDc(static_cast<HBITMAP>(srcBitmap.get())), dstDc(static_cast<HBITMAP>(dstBitmap.get())),
        brush(CreateSolidBrush(kBrush)) {
    SetBkColor(srcDc, PixelToColorRef(kKey));
    SetTextColor(dstDc, kText);
    SetBkColor(dstDc, kBack);
    oldBrush = SelectObject(dstDc, brush.get());
  }
  ~Pair() { SelectObject(dstDc, oldBrush); }
  static COLORREF PixelToColorRef(uint32_t p) { return RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF); }
  PixelImage Result() const { return ReadBitmap(static_cast<HBITMAP>(dstBitmap.get())); }

  UniqueGdi srcBitmap, dstBitmap;
  SelectedDc srcDc, dstDc;
  UniqueGdi brush;
  HGDIOBJ oldBrush;
};

constexpr Formats kFormats[] = {
    {"ColourToColour", false, false},
    {"MonoToColour", true, false},
    {"ColourToMono", false, true},
    {"MonoToMono", true, true},
};

// Copies, the masking codes, inversions, a code that ignores the source, codes with the
// brush, and codes that have no fused monochrome-source loop (0x96, 0x1E).
constexpr DWORD kRops[] = {SRCCOPY, SRCAND,    SRCPAINT, SRCINVERT, SRCERASE, NOTSRCCOPY,
                           MERGECOPY, PATINVERT, 0xB8074A, 0xE20746, 0x960000, 0x1E0000};

// Runs a check with each width of loops this processor has: sixteen pixels (AVX-512), eight
// (AVX2) and the four-pixel baseline, as far as it goes.
template <typename Check>
void WithEveryRowWidth(Check check) {
  const int widest = win32::RowLanes();
  struct Limit {
    explicit Limit(int lanes) { win32::LimitRowLanes(lanes); }
    ~Limit() { win32::LimitRowLanes(0); }
  };
  for (int lanes : {16, 8, 4}) {
    if (lanes > widest) continue;
    Limit limit(lanes);
    char trace[40];
    std::snprintf(trace, sizeof trace, "%d-pixel rows", lanes);
    SCOPED_TRACE(trace);
    check();
  }
}

void CheckEveryPixel(const Formats& f) {
  const int kW = 300, kH = 2;
  const PixelImage src = Content(kW, kH, 1, f.srcMono), dst = Content(kW, kH, 2, f.dstMono);
  // Lengths around the group sizes and the conversion stretch, at offsets that leave partial
  // monochrome bytes at either end.
  for (int width : {1, 3, 4, 5, 8, 15, 16, 17, 31, 33, 64, 67, 129, 260}) {
    for (int dx : {0, 1, 3, 8, 13}) {
      for (int sx : {0, 2, 7}) {
        for (DWORD rop : kRops) {
          char trace[80];
          std::snprintf(trace, sizeof trace, "width %d, dx %d, sx %d, rop 0x%02X", width, dx, sx,
                        unsigned(rop >> 16));
          SCOPED_TRACE(trace);
          Pair pair(f, src, dst);
          ASSERT_TRUE(BitBlt(pair.dstDc, dx, 0, width, kH, pair.srcDc, sx, 0, rop));
          PixelImage expected = dst;
          for (int y = 0; y < kH; ++y)
            for (int x = dx; x < dx + width && x < kW && x - dx + sx < kW; ++x) {
              const uint32_t s = Converted(src.at(x - dx + sx, y), f.srcMono, f.dstMono);
              expected.at(x, y) = Combined(rop, Brush(f.dstMono), s, dst.at(x, y), f.dstMono);
            }
          ASSERT_PRED_FORMAT2(PixelsEqual, expected, pair.Result());
        }
      }
    }
  }
}

class WideBlit : public ::testing::TestWithParam<Formats> {};

TEST_P(WideBlit, EveryPixelFollowsTheRules) {
  const Formats formats = GetParam();
  WithEveryRowWidth([&] { CheckEveryPixel(formats); });
}

INSTANTIATE_TEST_SUITE_P(Formats, WideBlit, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Enlarging by whole and fractional factors, from sources that start anywhere up to the right
// edge (where the gathering loads must stop short of the row's end), and clipped.
void CheckEnlarging() {
  struct Case {
    int srcWidth, dstWidth;
  };
  const Case cases[] = {{3, 7}, {5, 10}, {7, 16}, {10, 13}, {64, 128}, {33, 100}, {50, 51}, {9, 40}};
  const PixelImage src = Content(80, 3, 5, false);
  for (const Case& c : cases) {
    for (int sx : {0, 1, 80 - c.srcWidth}) {
      for (bool clipped : {false, true}) {
        SCOPED_TRACE(std::to_string(c.srcWidth) + " -> " + std::to_string(c.dstWidth) + " from " +
                     std::to_string(sx) + (clipped ? ", clipped" : ""));
        const int dstW = c.dstWidth + 6, dstH = 6;
        Pair pair(kFormats[0], src, PixelImage(dstW, dstH, 0x010203));
        const int clipLeft = clipped ? 5 : 0;
        if (clipped) IntersectClipRect(pair.dstDc, clipLeft, 0, dstW, dstH);
        ASSERT_TRUE(StretchBlt(pair.dstDc, 2, 0, c.dstWidth, 6, pair.srcDc, sx, 0, c.srcWidth, 3, SRCCOPY));
        PixelImage expected(dstW, dstH, 0x010203);
        for (int y = 0; y < 6; ++y)
          for (int i = 0; i < c.dstWidth; ++i) {
            if (2 + i < clipLeft) continue;
            expected.at(2 + i, y) = src.at(sx + i * c.srcWidth / c.dstWidth, y * 3 / 6);
          }
        ASSERT_PRED_FORMAT2(PixelsEqual, expected, pair.Result());
      }
    }
  }
}

TEST(WideStretch, EnlargingTakesTheNearestSourcePixelOnTheLeft) { WithEveryRowWidth(CheckEnlarging); }

}  // namespace
}  // namespace tallix::test
