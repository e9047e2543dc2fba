// Small helpers for the GDI tests: bitmaps to and from PixelImage, and RAII holders.
#pragma once

#include <windows.h>

#include "pixel_assert.h"

#include <cstring>
#include <memory>
#include <vector>

namespace tallix::test {

struct GdiObjectDeleter {
  void operator()(void* h) const { DeleteObject(h); }
};
struct DcDeleter {
  void operator()(HDC__* h) const { DeleteDC(h); }
};
using UniqueGdi = std::unique_ptr<void, GdiObjectDeleter>;
using UniqueDc = std::unique_ptr<HDC__, DcDeleter>;

inline HBITMAP ColorBitmap(const PixelImage& image) {
  HBITMAP b = CreateBitmap(image.width, image.height, 1, 32, image.pixels.data());
  return b;
}

// A monochrome bitmap from an image: white pixels are 1 bits, everything else 0.
inline HBITMAP MonoBitmap(const PixelImage& image) {
  int stride = ((image.width + 15) / 16) * 2;
  std::vector<uint8_t> bits(std::size_t(stride) * image.height, 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if ((image.at(x, y) & 0xFFFFFF) == 0xFFFFFF) bits[y * stride + x / 8] |= 0x80 >> (x % 8);
  return CreateBitmap(image.width, image.height, 1, 1, bits.data());
}

// Reads any bitmap back as pixels (monochrome as 0x000000 / 0xFFFFFF).
inline PixelImage ReadBitmap(HBITMAP bitmap) {
  BITMAP info{};
  if (!GetObjectA(bitmap, sizeof info, &info)) return {};
  std::vector<uint8_t> bits(std::size_t(info.bmWidthBytes) * info.bmHeight);
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
  PixelImage image(info.bmWidth, info.bmHeight);
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) {
      const uint8_t* row = bits.data() + std::size_t(y) * info.bmWidthBytes;
      if (info.bmBitsPixel == 1) {
        image.at(x, y) = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
      } else {
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        image.at(x, y) = v & 0xFFFFFF;
      }
    }
  return image;
}

// A memory DC holding `bitmap`; gives the bitmap back before the DC goes.
class SelectedDc {
 public:
  explicit SelectedDc(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
    previous_ = SelectObject(dc_, bitmap);
  }
  ~SelectedDc() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  SelectedDc(const SelectedDc&) = delete;
  SelectedDc& operator=(const SelectedDc&) = delete;
  HDC get() const { return dc_; }
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace tallix::test
