// Bitmap creation, raw bits and single pixels.
#include "gdi/bitmap.h"
#include "gdi/dc.h"

#include <algorithm>
#include <cstring>

namespace tallix::win32 {
namespace {

bool Visible(const DcObject& dc, int cx, int cy) {
  for (const RECT& r : dc.ClipRects())
    if (cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) return true;
  return false;
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (width < 0 || height < 0 || planes != 1 || bitCount == 0 || bitCount > 32) return nullptr;
  // A zero-sized request gets a 1x1 monochrome bitmap, as on Windows.
  if (width == 0 || height == 0) return NewBitmap(1, 1, 1);
  // Only the two formats of this display exist; a request for any colour depth gets the
  // screen's, and only bits laid out in that format are taken over.
  int bpp = bitCount == 1 ? 1 : 32;
  HBITMAP handle = NewBitmap(width, height, bpp);
  if (handle && bits && (bitCount == 1 || bitCount == 32)) {
    auto* bitmap = LookupGdi<BitmapObject>(handle);
    std::memcpy(bitmap->mutableBits(), bits, bitmap->byteSize());
    if (bpp == 32)
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap->mutableRow32(y)[x] &= 0xFFFFFF;
  }
  return handle;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) return NewBitmap(1, 1, 1);
  return NewBitmap(width, height, dc->monochrome() ? 1 : 32);
}

LONG WINAPI GetBitmapBits(HBITMAP handle, LONG size, LPVOID out) {
  auto* bitmap = LookupGdi<BitmapObject>(handle);
  if (!bitmap || size < 0) return 0;
  if (!out) return static_cast<LONG>(bitmap->byteSize());
  LONG n = std::min<LONG>(size, static_cast<LONG>(bitmap->byteSize()));
  std::memcpy(out, bitmap->bits(), n);
  return n;
}

LONG WINAPI SetBitmapBits(HBITMAP handle, DWORD size, const void* in) {
  auto* bitmap = LookupGdi<BitmapObject>(handle);
  if (!bitmap || !in) return 0;
  std::size_t n = std::min<std::size_t>(size, bitmap->byteSize());
  std::memcpy(bitmap->mutableBits(), in, n);
  if (!bitmap->monochrome()) {
    // The unused byte of a screen pixel stays zero whatever the caller wrote.
    for (int y = 0; y < bitmap->height(); ++y)
      for (int x = 0; x < bitmap->width(); ++x) bitmap->mutableRow32(y)[x] &= 0xFFFFFF;
  }
  return static_cast<LONG>(n);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  int cx = dc->ToCanvasX(x), cy = dc->ToCanvasY(y);
  if (!Visible(*dc, cx, cy)) return CLR_INVALID;
  return PixelToColorRef(dc->sourceCanvas().Get(cx, cy));
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  int cx = dc->ToCanvasX(x), cy = dc->ToCanvasY(y);
  if (!Visible(*dc, cx, cy)) return CLR_INVALID;
  Canvas canvas = dc->canvas();
  uint32_t px = ColorRefToPixel(color);
  if (canvas.monochrome()) px = PixelToMono(px);
  canvas.Set(cx, cy, px);
  return PixelToColorRef(px);
}

BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color) {
  return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

}  // extern "C"
