// Device-dependent bitmaps: colour ones in the screen's format (32 bits, 0x00RRGGBB) and
// monochrome ones (1 bit per pixel, most significant bit leftmost, 1 = white). Rows are padded
// to 16 bits, as Windows pads a DDB's rows, so GetBitmapBits and SetBitmapBits exchange the
// same bytes a Windows program would expect.
#pragma once

#include "gdi/gdi_objects.h"
#include "gdi/pixel_store.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tallix::win32 {

// Larger bitmaps are refused before anything is allocated (a 16384 x 16384 colour bitmap
// already needs 1 GiB).
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;
inline constexpr int kMaxBitmapSide = 32767;

class BitmapObject final : public GdiObject {
 public:
  static constexpr GdiKind kKind = GdiKind::Bitmap;
  BitmapObject(int width, int height, int bitsPerPixel);
  // Adopts rows already laid out with StrideFor(width, bitsPerPixel), word-aligned.
  BitmapObject(int width, int height, int bitsPerPixel, std::unique_ptr<uint32_t[]> storage);
  // Shares pixels that another holder laid out the same way (copied before it is drawn into).
  BitmapObject(int width, int height, int bitsPerPixel, std::shared_ptr<PixelStore> shared);

  int width() const { return width_; }
  int height() const { return height_; }
  int bitsPerPixel() const { return bpp_; }
  bool monochrome() const { return bpp_ == 1; }
  int strideBytes() const { return stride_; }
  // Reading never copies. Writing goes through the mutable accessors, which give the bitmap
  // pixels of its own first if it shares them with others (pixel_store.h).
  const uint8_t* bits() const { return reinterpret_cast<const uint8_t*>(pixels_.read()); }
  const uint32_t* row32(int y) const { return reinterpret_cast<const uint32_t*>(bits() + std::size_t(stride_) * y); }
  uint8_t* mutableBits() {
    drawnInto_ = true;
    return reinterpret_cast<uint8_t*>(pixels_.write());
  }
  uint32_t* mutableRow32(int y) { return reinterpret_cast<uint32_t*>(mutableBits() + std::size_t(stride_) * y); }
  std::size_t byteSize() const { return static_cast<std::size_t>(stride_) * height_; }

  // The pixels will not change for a while: share them with bitmaps whose pixels are equal.
  void SharePixels() { pixels_.Share(); }
  // Still as created, zero-filled: nothing has been drawn into it or set in it yet.
  bool untouched() const { return !drawnInto_; }
  // Holders of this one's pixels, itself included.
  long pixelHolders() const { return pixels_.holders(); }
  const std::shared_ptr<PixelStore>& pixelStore() const { return pixels_.store(); }
  // Once no DC draws into the bitmap any more, whatever was drawn has settled.
  void LastSelectionReleased() override { SharePixels(); }

  // Pixel access in screen format; a monochrome pixel reads 0x000000 or 0xFFFFFF.
  uint32_t Get(int x, int y) const;
  void Set(int x, int y, uint32_t rgb);

  static int StrideFor(int width, int bitsPerPixel) {
    return bitsPerPixel == 1 ? ((width + 15) / 16) * 2 : width * 4;
  }
  static bool SizeAcceptable(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           int64_t{width} * height <= kMaxBitmapPixels;
  }

 private:
  int width_;
  int height_;
  int bpp_;
  int stride_;
  PixelStoreRef pixels_;  // word-aligned rows for the colour fast paths
  bool drawnInto_;
};

// Words of storage a bitmap of this size needs.
inline std::size_t BitmapStorageWords(int width, int height, int bitsPerPixel) {
  return (static_cast<std::size_t>(BitmapObject::StrideFor(width, bitsPerPixel)) * height + 3) / 4;
}

// Creates a zero-filled bitmap (black, or all 0 bits); null when the size is not acceptable.
HBITMAP NewBitmap(int width, int height, int bitsPerPixel);

// Screen pixel <-> COLORREF.
constexpr uint32_t ColorRefToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF PixelToColorRef(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// How a colour lands on a monochrome surface when it is drawn there (pens, brushes, SetPixel):
// the nearer of black and white by luminance.
constexpr uint32_t PixelToMono(uint32_t p) {
  uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFFu : 0u;
}

}  // namespace tallix::win32
