// Region objects and the clip region of a DC.
#include "gdi/dc.h"

#include <algorithm>
#include <climits>

namespace tallix::win32 {
namespace {

RegionObject* LookupRegion(HRGN h) { return LookupGdi<RegionObject>(h); }

// A DC without a clip region may draw anywhere its canvas reaches.
constexpr RECT kEverywhere{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

// A missing clip reports SIMPLEREGION, the same code that a single rectangle gets, because an
// unclipped DC acts as one large rectangle.
int ClipComplexity(const DcObject& dc) {
  return dc.state.clip ? RegionComplexity(*dc.state.clip) : SIMPLEREGION;
}

// Logical rectangle to DC device coordinates (what clip regions are kept in).
RECT ToDevice(const DcObject& dc, int left, int top, int right, int bottom) {
  // Window origin is subtracted and viewport origin added. With windowOrg.x 10 and viewportOrg.x
  // 30 the shift is 20, so left 50 and right 5 become 25 to 70 once min and max have put them in
  // order.
  int ox = dc.state.viewportOrg.x - dc.state.windowOrg.x;
  int oy = dc.state.viewportOrg.y - dc.state.windowOrg.y;
  return RECT{std::min(left, right) + ox, std::min(top, bottom) + oy, std::max(left, right) + ox,
              std::max(top, bottom) + oy};
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
  // The object table takes ownership here; the caller holds just the handle and gives it up
  // through DeleteObject.
  auto region = std::make_unique<RegionObject>();
  region->region.SetRect(RECT{x1, y1, x2, y2});
  return static_cast<HRGN>(RegisterGdiObject(std::move(region)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* r) {
  return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

BOOL WINAPI SetRectRgn(HRGN h, int left, int top, int right, int bottom) {
  RegionObject* region = LookupRegion(h);
  if (!region) return FALSE;
  region->region.SetRect(RECT{left, top, right, bottom});
  return TRUE;
}

int WINAPI CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  RegionObject* d = LookupRegion(dst);
  RegionObject* a = LookupRegion(src1);
  // RGN_COPY ignores src2, so a null or stale handle there is no error in that mode.
  RegionObject* b = mode == RGN_COPY ? nullptr : LookupRegion(src2);
  if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
  // The result is built apart from d->region, so dst may be the same handle as either source, and
  // an unknown mode returns with dst unchanged.
  Region result = a->region;
  switch (mode) {
    case RGN_AND: result.Intersect(b->region); break;
    case RGN_OR: result.Unite(b->region); break;
    case RGN_XOR: result.ExclusiveOr(b->region); break;
    case RGN_DIFF: result.Subtract(b->region); break;
    case RGN_COPY: break;
    default: return ERROR;
  }
  d->region = std::move(result);
  return RegionComplexity(d->region);
}

int WINAPI OffsetRgn(HRGN h, int x, int y) {
  RegionObject* region = LookupRegion(h);
  if (!region) return ERROR;
  region->region.Offset(x, y);
  return RegionComplexity(region->region);
}

int WINAPI GetRgnBox(HRGN h, LPRECT out) {
  RegionObject* region = LookupRegion(h);
  if (!region || !out) return ERROR;
  *out = region->region.Bounds();
  return RegionComplexity(region->region);
}

BOOL WINAPI PtInRegion(HRGN h, int x, int y) {
  RegionObject* region = LookupRegion(h);
  return region && region->region.Contains(x, y);
}

int WINAPI ExtSelectClipRgn(HDC hdc, HRGN h, int mode) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  // Null with RGN_COPY removes the clip altogether. That differs from selecting an empty region,
  // which leaves a clip set that lets nothing through.
  if (!h) {
    if (mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
    return SIMPLEREGION;
  }
  RegionObject* region = LookupRegion(h);
  if (!region) return ERROR;
  // The handle's region is taken as device coordinates and is not shifted by the DC's origins,
  // unlike the rectangles given to IntersectClipRect and ExcludeClipRect. An absent clip starts as
  // kEverywhere, so RGN_DIFF has something to cut from. Its bounds stop at a quarter of the int
  // range, which leaves headroom when ClipRects later offsets the region.
  Region current = dc->state.clip ? *dc->state.clip : Region(kEverywhere);
  switch (mode) {
    case RGN_COPY: current = region->region; break;
    case RGN_AND: current.Intersect(region->region); break;
    case RGN_OR: current.Unite(region->region); break;
    case RGN_XOR: current.ExclusiveOr(region->region); break;
    case RGN_DIFF: current.Subtract(region->region); break;
    default: return ERROR;
  }
  // Stored only after the mode was accepted, so a bad mode leaves the old clip in force.
  dc->state.clip = std::move(current);
  return ClipComplexity(*dc);
}

int WINAPI SelectClipRgn(HDC hdc, HRGN h) { return ExtSelectClipRgn(hdc, h, RGN_COPY); }

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  Region current = dc->state.clip ? *dc->state.clip : Region(kEverywhere);
  // The rectangle is logical, so it goes through ToDevice before it meets the stored clip. Origin
  // changes made afterwards do not move the result.
  current.Intersect(Region(ToDevice(*dc, left, top, right, bottom)));
  dc->state.clip = std::move(current);
  return ClipComplexity(*dc);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  Region current = dc->state.clip ? *dc->state.clip : Region(kEverywhere);
  current.Subtract(Region(ToDevice(*dc, left, top, right, bottom)));
  dc->state.clip = std::move(current);
  return ClipComplexity(*dc);
}

int WINAPI GetClipBox(HDC hdc, LPRECT out) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !out) return ERROR;
  // Collects what can really be drawn, in canvas pixels: ClipRects has already limited the clip to
  // the canvas, so the box may be smaller than the selected region.
  Region visible;
  for (const RECT& r : dc->ClipRects()) visible.Unite(Region(r));
  // The canvas position of logical 0 is the whole shift, so subtracting it undoes the mapping: if
  // ToCanvasX(0) is 40, canvas 50 becomes logical 10.
  RECT b = visible.Bounds();
  // Canvas pixels back to logical coordinates.
  int dx = dc->ToCanvasX(0), dy = dc->ToCanvasY(0);
  *out = visible.empty() ? RECT{0, 0, 0, 0} : RECT{b.left - dx, b.top - dy, b.right - dx, b.bottom - dy};
  return RegionComplexity(visible);
}

int WINAPI GetClipRgn(HDC hdc, HRGN h) {
  DcObject* dc = LookupDc(hdc);
  RegionObject* region = LookupRegion(h);
  if (!dc || !region) return -1;
  // 0 means no clip is set, and the caller's region is left untouched; -1 is kept for bad handles.
  if (!dc->state.clip) return 0;
  region->region = *dc->state.clip;
  return 1;
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  int cx = dc->ToCanvasX(x), cy = dc->ToCanvasY(y);
  // Right and bottom edges are exclusive: in a rectangle from 0 to 10, x = 9 is visible and x = 10
  // is not.
  for (const RECT& r : dc->ClipRects())
    if (cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) return TRUE;
  return FALSE;
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* rect) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  // ToCanvasRect also orders the corners, so a rectangle given right to left is still tested
  // properly.
  RECT r = dc->ToCanvasRect(rect->left, rect->top, rect->right, rect->bottom);
  for (const RECT& c : dc->ClipRects())
    if (!RectEmpty(IntersectRects(r, c))) return TRUE;
  return FALSE;
}

}  // extern "C"
