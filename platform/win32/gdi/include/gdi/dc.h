// Device contexts. A DC draws into a canvas: the bitmap selected into a memory DC, or the
// pixel surface of a window (surface_dc.h). Everything a SaveDC must bring back lives in
// DcState; the canvas binding and the stack of saved states live beside it.
#pragma once

#include "common/saturating.h"
#include "gdi/bitmap.h"
#include "gdi/region.h"
#include "gdi/surface_dc.h"

#include <optional>
#include <vector>

namespace tallix::win32 {

using tallix::SaturateToInt32;
using tallix::SaturatingAdd;
using tallix::SaturatingNeg;
using tallix::SaturatingSub;

// Pixel memory a drawing call writes: `bpp` is 32 (uint32 0x00RRGGBB) or 1.
struct Canvas {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int strideBytes = 0;
  int bpp = 32;
  bool monochrome() const { return bpp == 1; }
  uint32_t* row32(int y) const { return reinterpret_cast<uint32_t*>(bits + std::size_t(strideBytes) * y); }
  uint8_t* row8(int y) const { return bits + std::size_t(strideBytes) * y; }
  uint32_t Get(int x, int y) const {
    if (bpp == 1) return (row8(y)[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFu : 0u;
    return row32(y)[x] & 0xFFFFFFu;
  }
  void Set(int x, int y, uint32_t rgb) const {
    if (bpp == 1) {
      uint8_t bit = 0x80 >> (x & 7);
      if (rgb & 1) row8(y)[x >> 3] |= bit; else row8(y)[x >> 3] &= uint8_t(~bit);
    } else {
      row32(y)[x] = rgb & 0xFFFFFFu;
    }
  }
};

struct DcState {
  HBITMAP bitmap = nullptr;  // memory DCs only
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HFONT font = nullptr;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF dcBrushColor = RGB(255, 255, 255);
  COLORREF dcPenColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  POINT brushOrg{0, 0};
  POINT position{0, 0};
  std::optional<Region> clip;  // DC coordinates (device units before the surface origin)
};

class DcObject final : public GdiObject {
 public:
  static constexpr GdiKind kKind = GdiKind::Dc;
  DcObject() : GdiObject(GdiKind::Dc) {}
  ~DcObject() override;
  // A DC is made and deleted for every paint of a window; their memory is reused.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size);

  bool isSurface = false;
  PixelSurface surface;
  POINT surfaceOrigin{0, 0};
  RECT surfaceClip{0, 0, 0, 0};

  DcState state;
  std::vector<DcState> saved;

  // The pixels this DC draws into now; empty (null bits) if there is nothing to draw on. A
  // bitmap that shares its pixels with others gets its own first: call it only to write.
  Canvas canvas() const;
  // The same pixels for reading only (a blit's source, GetPixel, the bounds): nothing is
  // copied, and nothing may be written through it.
  Canvas sourceCanvas() const;
  bool monochrome() const;
  // Logical point to canvas pixel, saturated to the 32-bit range.
  int ToCanvasX(int x) const {
    return SaturateToInt32(int64_t{x} - state.windowOrg.x + state.viewportOrg.x + (isSurface ? surfaceOrigin.x : 0));
  }
  int ToCanvasY(int y) const {
    return SaturateToInt32(int64_t{y} - state.windowOrg.y + state.viewportOrg.y + (isSurface ? surfaceOrigin.y : 0));
  }
  // Where drawing may land, in canvas pixels: the surface's clip or the bitmap's bounds, cut
  // by the clip region of the DC. Nearly always a few rectangles, held inline.
  Region ClipRects() const;
  // Logical rectangle (any corner order) to a canvas rectangle.
  RECT ToCanvasRect(int left, int top, int right, int bottom) const;
};

DcObject* LookupDc(HDC dc);
// Holds `handle` in `slot` with selection bookkeeping.
void SelectInto(HGDIOBJ& slot, HGDIOBJ handle);

}  // namespace tallix::win32
