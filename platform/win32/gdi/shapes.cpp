// Lines, rectangles, frames and 3-D edges: what window frames, buttons and dialogs draw.
#include "gdi/blit.h"
#include "gdi/drawing_objects.h"

#include <cstdlib>

namespace tallix::win32 {
namespace {

// A pen's binary operation R2_x over (pen, destination) as the ROP3 that ignores the source.
uint8_t Rop2ToRop3(int rop2) {
  // R2 codes start at 1, so rop2 - 1 is the four-entry truth table itself, and the loop repeats
  // each entry for both source values. R2_XORPEN is 7: 6 is binary 0110, true where pen and
  // destination differ, which sets bits 1, 3, 4 and 6 and gives 0x5A.
  unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;  // bit (P << 1 | D)
  uint8_t rop3 = 0;
  for (unsigned index = 0; index < 8; ++index) {
    unsigned p = index >> 2, d = index & 1;
    if ((table >> ((p << 1) | d)) & 1) rop3 |= static_cast<uint8_t>(1u << index);
  }
  return rop3;
}

struct PenInk {
  bool visible = false;
  COLORREF color = 0;
  int width = 1;
};

// A handle that names no pen and a PS_NULL pen both come back invisible. A pen that follows the
// DC's colour keeps the default width of 1.
PenInk CurrentPen(const DcObject& dc) {
  PenInk ink;
  auto* pen = LookupGdi<PenObject>(dc.state.pen);
  if (!pen) return ink;
  if (pen->followsDcColor) {
    ink.visible = true;
    ink.color = dc.state.dcPenColor;
    return ink;
  }
  if (pen->log.lopnStyle == PS_NULL) return ink;
  ink.visible = true;
  ink.color = pen->log.lopnColor;
  ink.width = pen->log.lopnWidth.x < 1 ? 1 : pen->log.lopnWidth.x;
  return ink;
}

void PenDot(DcObject& dc, const PenInk& ink, int cx, int cy, uint8_t rop) {
  // An odd width is centred on the point; an even one has its extra pixel to the right and below.
  // Around 10, width 3 covers 9 to 11 and width 4 covers 9 to 12.
  int half = (ink.width - 1) / 2;
  RECT r{cx - half, cy - half, cx - half + ink.width, cy - half + ink.width};
  FillCanvasRectColor(dc, ink.color, r, rop);
}

// Canvas coordinates; the end point is not drawn, as Windows leaves it for the next segment.
void DrawLine(DcObject& dc, int x0, int y0, int x1, int y1) {
  PenInk ink = CurrentPen(dc);
  if (!ink.visible) return;
  uint8_t rop = Rop2ToRop3(dc.state.rop2);
  if (ink.width == 1 && (y0 == y1 || x0 == x1)) {
    // The + 1 terms keep the start and drop the end in either direction: x 2 to 5 fills pixels 2,
    // 3 and 4, while 5 to 2 fills 3, 4 and 5.
    RECT r = y0 == y1 ? RECT{std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + 1}
                      : RECT{x0, std::min(y0, y1 + 1), x0 + 1, std::max(y0 + 1, y1)};
    FillCanvasRectColor(dc, ink.color, r, rop);
    return;
  }
  // Bresenham's walk, with dy held negative so that one error term serves both axes. From 0,0 to
  // 3,1 err starts at 2 and the dots fall on 0,0, 1,0 and 2,1; the loop ends on reaching 3,1,
  // before a dot there.
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    PenDot(dc, ink, x0, y0, rop);
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

COLORREF Sys(int index) { return GetSysColor(index); }

// One ring of a 3-D edge: top/left in `light`, bottom/right in `dark`, shrinking `r`.
void EdgeRing(DcObject& dc, RECT& r, UINT sides, COLORREF topLeft, COLORREF bottomRight) {
  constexpr uint8_t kPatCopy = 0xF0;
  // Bottom and right are painted last, so they own the corner pixels they share with top and left.
  // r shrinks after the fills and only on the sides asked for, which puts the next ring directly
  // inside this one.
  if (sides & BF_TOP) FillCanvasRectColor(dc, topLeft, RECT{r.left, r.top, r.right, r.top + 1}, kPatCopy);
  if (sides & BF_LEFT) FillCanvasRectColor(dc, topLeft, RECT{r.left, r.top, r.left + 1, r.bottom}, kPatCopy);
  if (sides & BF_BOTTOM)
    FillCanvasRectColor(dc, bottomRight, RECT{r.left, r.bottom - 1, r.right, r.bottom}, kPatCopy);
  if (sides & BF_RIGHT)
    FillCanvasRectColor(dc, bottomRight, RECT{r.right - 1, r.top, r.right, r.bottom}, kPatCopy);
  if (sides & BF_LEFT) ++r.left;
  if (sides & BF_TOP) ++r.top;
  if (sides & BF_RIGHT) --r.right;
  if (sides & BF_BOTTOM) --r.bottom;
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  POINT from = dc->state.position;
  DrawLine(*dc, dc->ToCanvasX(from.x), dc->ToCanvasY(from.y), dc->ToCanvasX(x), dc->ToCanvasY(y));
  // Stored in the caller's coordinates and converted at the next call, which then starts on the
  // point left undrawn here.
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  // Each segment draws the point its predecessor left out. The DC's current position is neither
  // read nor moved.
  for (int i = 1; i < count; ++i)
    DrawLine(*dc, dc->ToCanvasX(points[i - 1].x), dc->ToCanvasY(points[i - 1].y),
             dc->ToCanvasX(points[i].x), dc->ToCanvasY(points[i].y));
  return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  RECT r = dc->ToCanvasRect(left, top, right, bottom);
  PenInk ink = CurrentPen(*dc);
  if (!ink.visible) {
    // Without a pen the figure is one pixel smaller on the right and bottom.
    FillCanvasRect(*dc, dc->state.brush, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, 0xF0);
    return TRUE;
  }
  FillCanvasRect(*dc, dc->state.brush, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 0xF0);
  int x1 = r.right - 1, y1 = r.bottom - 1;
  // The sides run round the figure, each starting on the corner the one before left undrawn. With
  // a one-pixel pen and a figure at least two pixels each way, every corner is touched once, which
  // matters when rop2 inverts.
  DrawLine(*dc, r.left, r.top, x1, r.top);
  DrawLine(*dc, x1, r.top, x1, y1);
  DrawLine(*dc, x1, y1, r.left, y1);
  DrawLine(*dc, r.left, y1, r.left, r.top);
  return TRUE;
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !rect || !LookupGdi<BrushObject>(brush)) return FALSE;
  // Unlike most calls, FillRect does not sort the corners: a reversed rectangle fills nothing.
  if (RectEmpty(*rect)) return TRUE;
  return FillWithBrush(*dc, brush, *rect, 0xF0);
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !rect || !LookupGdi<BrushObject>(brush)) return FALSE;
  const RECT& r = *rect;
  if (RectEmpty(r)) return TRUE;
  FillWithBrush(*dc, brush, RECT{r.left, r.top, r.right, r.top + 1}, 0xF0);
  FillWithBrush(*dc, brush, RECT{r.left, r.bottom - 1, r.right, r.bottom}, 0xF0);
  FillWithBrush(*dc, brush, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, 0xF0);
  FillWithBrush(*dc, brush, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, 0xF0);
  return TRUE;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  if (RectEmpty(*rect)) return TRUE;
  // 0x55 inverts the destination and ignores the pattern, so no brush is needed.
  return FillWithBrush(*dc, nullptr, *rect, 0x55);
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = dc->ToCanvasRect(rect->left, rect->top, rect->right, rect->bottom);
  if (RectEmpty(r)) return TRUE;
  // Every other pixel inverted, so that drawing it twice takes it away again.
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) FillCanvasRect(*dc, nullptr, RECT{x, y, x + 1, y + 1}, 0x55);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // When the rectangle is one pixel high, top and bottom are the same row, and a second
    // inversion would erase the first. The right column below has the same guard.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  return TRUE;
}

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = dc->ToCanvasRect(rect->left, rect->top, rect->right, rect->bottom);
  UINT sides = flags & BF_RECT;
  COLORREF outerTL, outerBR, innerTL, innerBR;
  if (flags & BF_MONO) {
    outerTL = outerBR = Sys(COLOR_WINDOWFRAME);
    innerTL = innerBR = Sys(COLOR_WINDOW);
  } else if (flags & BF_FLAT) {
    outerTL = outerBR = Sys(COLOR_BTNSHADOW);
    innerTL = innerBR = Sys(COLOR_BTNFACE);
  } else {
    outerTL = (edge & BDR_RAISEDOUTER) ? Sys(COLOR_3DLIGHT) : Sys(COLOR_BTNSHADOW);
    outerBR = (edge & BDR_RAISEDOUTER) ? Sys(COLOR_3DDKSHADOW) : Sys(COLOR_BTNHIGHLIGHT);
    innerTL = (edge & BDR_RAISEDINNER) ? Sys(COLOR_BTNHIGHLIGHT) : Sys(COLOR_3DDKSHADOW);
    innerBR = (edge & BDR_RAISEDINNER) ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_3DLIGHT);
    if (flags & BF_SOFT) std::swap(outerTL, innerTL);
  }
  // The order matters: the outer ring shrinks r, the inner ring is drawn inside it, and BF_MIDDLE
  // fills only what is left.
  if (edge & BDR_OUTER) EdgeRing(*dc, r, sides, outerTL, outerBR);
  if (edge & BDR_INNER) EdgeRing(*dc, r, sides, innerTL, innerBR);
  if (flags & BF_MIDDLE) FillCanvasRectColor(*dc, Sys(COLOR_BTNFACE), r, 0xF0);
  if (flags & BF_ADJUST) {
    // r is in canvas coordinates, so this difference shifts it back. If the caller's left is 10
    // and lies at 110 on the canvas, dx is -100, and an edge moved to 112 by two rings returns as
    // 12.
    int dx = rect->left - (dc->ToCanvasX(rect->left));
    int dy = rect->top - (dc->ToCanvasY(rect->top));
    *rect = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  }
  return TRUE;
}

BOOL WINAPI FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  DcObject* dc = LookupDc(hdc);
  auto* region = LookupGdi<RegionObject>(rgn);
  if (!dc || !region || !LookupGdi<BrushObject>(brush)) return FALSE;
  for (const RECT& r : region->region) FillWithBrush(*dc, brush, r, 0xF0);
  return TRUE;
}

}  // extern "C"
