/*
 * Stores the pixels of GDI bitmaps, at 1 or 32 bits each, and creates the objects behind HBITMAP
 * handles. A bitmap starts from a new store, from storage whose ownership is handed over, or from
 * a store it shares; only the first kind starts with drawnInto_ false. Get and Set find a row by
 * its stride and do not check x or y, so callers must stay inside the bitmap.
 */
#include "gdi/bitmap.h"

namespace tallix::win32 {

BitmapObject::BitmapObject(int width, int height, int bitsPerPixel)
    : GdiObject(GdiKind::Bitmap),
      width_(width),
      height_(height),
      bpp_(bitsPerPixel),
      stride_(StrideFor(width, bitsPerPixel)),
      pixels_(std::make_shared<PixelStore>(BitmapStorageWords(width, height, bitsPerPixel))),
      drawnInto_(false) {}

BitmapObject::BitmapObject(int width, int height, int bitsPerPixel, std::unique_ptr<uint32_t[]> storage)
    : GdiObject(GdiKind::Bitmap),
      width_(width),
      height_(height),
      bpp_(bitsPerPixel),
      stride_(StrideFor(width, bitsPerPixel)),
      pixels_(std::make_shared<PixelStore>(std::move(storage), BitmapStorageWords(width, height, bitsPerPixel))),
      drawnInto_(true) {}

BitmapObject::BitmapObject(int width, int height, int bitsPerPixel, std::shared_ptr<PixelStore> shared)
    : GdiObject(GdiKind::Bitmap),
      width_(width),
      height_(height),
      bpp_(bitsPerPixel),
      stride_(StrideFor(width, bitsPerPixel)),
      pixels_(std::move(shared)),
      drawnInto_(true) {}

uint32_t BitmapObject::Get(int x, int y) const {
  const uint8_t* row = bits() + std::size_t(stride_) * y;
  // The leftmost pixel is the highest bit: x = 10 is mask 0x20 in byte 1.
  if (bpp_ == 1) return (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFu : 0u;
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
}

void BitmapObject::Set(int x, int y, uint32_t rgb) {
  uint8_t* row = mutableBits() + std::size_t(stride_) * y;
  if (bpp_ == 1) {
    uint8_t bit = 0x80 >> (x & 7);
    // Only the lowest bit counts here, so colours must be reduced to black or white beforehand, as
    // SetPixel does.
    if (rgb & 1)
      row[x >> 3] |= bit;
    else
      row[x >> 3] &= static_cast<uint8_t>(~bit);
    return;
  }
  reinterpret_cast<uint32_t*>(row)[x] = rgb & 0xFFFFFFu;
}

HBITMAP NewBitmap(int width, int height, int bitsPerPixel) {
  if (!BitmapObject::SizeAcceptable(width, height)) return nullptr;
  if (bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
  return static_cast<HBITMAP>(
      RegisterGdiObject(std::make_unique<BitmapObject>(width, height, bitsPerPixel)));
}

}  // namespace tallix::win32
