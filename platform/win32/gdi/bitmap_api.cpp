// Bitmap creation, raw bits and single pixels.
#include "gdi/bitmap.h"
#include "gdi/dc.h"

#include <algorithm>
#include <cstdint>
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

int WINAPI GetDIBits(HDC hdc, HBITMAP handle, UINT start, UINT lines, LPVOID out, LPBITMAPINFO info,
                     UINT usage) {
  auto* bitmap = LookupGdi<BitmapObject>(handle);
  if (!bitmap || !info || !LookupDc(hdc) || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (!out && header.biBitCount == 0) {
    // The question "what is this bitmap?": its size and format, rows bottom-up.
    header.biWidth = bitmap->width();
    header.biHeight = bitmap->height();
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitmap->bitsPerPixel());
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(bitmap->byteSize());
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    return 1;
  }
  const int bits = header.biBitCount;
  if (usage != DIB_RGB_COLORS || header.biCompression != BI_RGB || (bits != 24 && bits != 32) ||
      header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool topDown = header.biHeight < 0;
  const int height = topDown ? -header.biHeight : header.biHeight;
  const std::size_t stride = (static_cast<std::size_t>(header.biWidth) * bits / 8 + 3) & ~std::size_t{3};
  header.biSizeImage = static_cast<DWORD>(stride * height);
  if (!out) return height;
  // Scan lines count from the bottom of a bottom-up DIB and from the top of a top-down one;
  // the bitmap's rows map one to one, and whatever lies beyond it is left as it was.
  const UINT last = static_cast<UINT>(std::min<uint64_t>(height, uint64_t{start} + lines));
  if (start >= last) return 0;
  auto* bytes = static_cast<uint8_t*>(out);
  const int width = std::min<int>(header.biWidth, bitmap->width());
  for (UINT scan = start; scan < last; ++scan) {
    const int y = topDown ? static_cast<int>(scan) : height - 1 - static_cast<int>(scan);
    uint8_t* row = bytes + (scan - start) * stride;
    if (y >= bitmap->height()) continue;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = bitmap->Get(x, y);
      uint8_t* px = row + static_cast<std::size_t>(x) * (bits / 8);
      px[0] = static_cast<uint8_t>(p);
      px[1] = static_cast<uint8_t>(p >> 8);
      px[2] = static_cast<uint8_t>(p >> 16);
      if (bits == 32) px[3] = 0;
    }
  }
  return static_cast<int>(last - start);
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
