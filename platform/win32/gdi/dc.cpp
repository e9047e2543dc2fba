// Device contexts: creation, selection, saved states, attributes and coordinates.
#include "gdi/dc.h"

#include "gdi/drawing_objects.h"
#include "gdi/font.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tallix::win32 {
namespace {

HBITMAP DefaultMonochromeBitmap() {
  // Registered once, on the first call; later memory DCs share this handle. Being a stock object,
  // it passes the one-DC-at-a-time test in SelectObject.
  static HBITMAP stock = static_cast<HBITMAP>(
      RegisterStockGdiObject(std::make_unique<BitmapObject>(1, 1, 1)));
  return stock;
}

// Each DcState, current or saved, holds one selection count on each of its four objects. Whoever
// copies a state must call this for the copy, and ReleaseState before dropping it.
void AcquireState(const DcState& s) {
  AcquireSelection(s.bitmap);
  AcquireSelection(s.brush);
  AcquireSelection(s.pen);
  AcquireSelection(s.font);
}

// Must cover the same fields as AcquireState. A field handled in just one of them would leave
// counts too high or too low, and DeleteObject decides by those counts.
void ReleaseState(const DcState& s) {
  ReleaseSelection(s.bitmap);
  ReleaseSelection(s.brush);
  ReleaseSelection(s.pen);
  ReleaseSelection(s.font);
}

// Fills in the default brush, pen and font but takes no selection counts. The caller completes the
// state, then calls AcquireState once, so that the releases in ~DcObject balance.
DcObject* NewDcObject(HDC* handle) {
  EnsureStockObjects();
  auto dc = std::make_unique<DcObject>();
  dc->state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  // The raw pointer stays valid after the move below, since only ownership passes to the object
  // table.
  DcObject* raw = dc.get();
  *handle = static_cast<HDC>(RegisterGdiObject(std::move(dc)));
  return raw;
}

// Memory of deleted DCs, kept for the next ones. Not under AddressSanitizer, which must see
// every DC's memory freed to catch a use after DeleteDC.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSpareDcMemory = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The __has_feature test has its own nested #if because a preprocessor without that macro could
// not parse the call, even behind a defined() check on the same line.
constexpr std::size_t kSpareDcMemory = 0;
#else
constexpr std::size_t kSpareDcMemory = 16;
#endif
#else
constexpr std::size_t kSpareDcMemory = 16;
#endif

// A stack of raw blocks: entries below count are free memory with no live object in them. The
// array keeps one element when the limit is 0, as C++ has no zero-length arrays.
struct SpareDcMemory {
  void* blocks[kSpareDcMemory > 0 ? kSpareDcMemory : 1] = {};
  std::size_t count = 0;
};

SpareDcMemory& Spare() {
  // Allocated once and never deleted, so a DC destroyed during process exit can still reach it.
  static auto* spare = new SpareDcMemory();
  return *spare;
}

// Screen size reported by GetDeviceCaps; the window layer tells us the real one.
int g_screenWidth = 1024;
// Both start values hold until SetGdiScreenSize receives a positive width and height.
int g_screenHeight = 768;

}  // namespace

void* DcObject::operator new(std::size_t size) {
  SpareDcMemory& spare = Spare();
  // Hands back the block freed last. The size test keeps a larger derived class from getting a
  // block that is too small; the constructor then runs on the memory as usual.
  if (size == sizeof(DcObject) && spare.count > 0) return spare.blocks[--spare.count];
  return ::operator new(size);
}

void DcObject::operator delete(void* memory, std::size_t size) {
  SpareDcMemory& spare = Spare();
  // Keeps the block while there is room, so with a limit of 16 a seventeenth goes back to the
  // heap. With a limit of 0 the test always fails. Cached blocks came from ::operator new too, so
  // either path may free them.
  if (size == sizeof(DcObject) && spare.count < kSpareDcMemory) {
    spare.blocks[spare.count++] = memory;
    return;
  }
  ::operator delete(memory);
}

// Drops the counts of the current state and of states still on the save stack, so a DC may be
// deleted without matching RestoreDC calls.
DcObject::~DcObject() {
  ReleaseState(state);
  for (const DcState& s : saved) ReleaseState(s);
}

// The canvas to draw on. It takes its layout from sourceCanvas and, for a bitmap, replaces the
// pointer with the one from mutableBits. Non-null bits prove that the bitmap lookup succeeded,
// which is why its result is used without another check.
Canvas DcObject::canvas() const {
  Canvas c = sourceCanvas();
  if (!isSurface && c.bits != nullptr) c.bits = LookupGdi<BitmapObject>(state.bitmap)->mutableBits();
  return c;
}

Canvas DcObject::sourceCanvas() const {
  Canvas c;
  if (isSurface) {
    c.bits = reinterpret_cast<uint8_t*>(surface.pixels);
    c.width = surface.width;
    c.height = surface.height;
    // The surface stride counts 4-byte pixels while the canvas wants bytes: a stride of 640
    // becomes 2560.
    c.strideBytes = surface.stride * 4;
    c.bpp = 32;
    return c;
  }
  auto* bitmap = LookupGdi<BitmapObject>(state.bitmap);
  if (!bitmap) return c;
  // The const_cast is there because Canvas has a single, writable pointer type. Code that writes
  // pixels must take its pointer from canvas() instead.
  c.bits = const_cast<uint8_t*>(bitmap->bits());
  c.width = bitmap->width();
  c.height = bitmap->height();
  c.strideBytes = bitmap->strideBytes();
  c.bpp = bitmap->bitsPerPixel();
  return c;
}

bool DcObject::monochrome() const {
  if (isSurface) return false;
  auto* bitmap = LookupGdi<BitmapObject>(state.bitmap);
  return bitmap && bitmap->monochrome();
}

// Returns the drawable area in canvas pixels: the canvas bounds, cut by surfaceClip on a surface,
// then by the DC's own clip. An empty region means nothing may be drawn, also when there is no
// bitmap.
Region DcObject::ClipRects() const {
  Canvas c = sourceCanvas();
  if (!c.bits) return Region();
  RECT bounds{0, 0, c.width, c.height};
  if (isSurface) bounds = IntersectRects(bounds, surfaceClip);
  if (RectEmpty(bounds)) return Region();
  if (!state.clip) return Region(bounds);
  Region out = *state.clip;
  // The clip is kept relative to the DC's origin, while bounds is already in canvas pixels, so the
  // shift must come before the intersection. With an origin x of 100, a clip from 0 to 50 covers
  // canvas columns 100 to 149.
  if (isSurface) out.Offset(surfaceOrigin.x, surfaceOrigin.y);
  out.Intersect(bounds);
  return out;
}

RECT DcObject::ToCanvasRect(int left, int top, int right, int bottom) const {
  RECT r{ToCanvasX(std::min(left, right)), ToCanvasY(std::min(top, bottom)),
         ToCanvasX(std::max(left, right)), ToCanvasY(std::max(top, bottom))};
  return r;
}

DcObject* LookupDc(HDC dc) { return LookupGdi<DcObject>(dc); }

void SelectInto(HGDIOBJ& slot, HGDIOBJ handle) {
  // The new object is acquired before the old one is released. If both are the same handle, its
  // count never touches zero in between.
  AcquireSelection(handle);
  HGDIOBJ old = slot;
  slot = handle;
  ReleaseSelection(old);
}

// The bitmap field is not set here, because sourceCanvas reads the surface whenever isSurface is
// true.
HDC CreateSurfaceDC(const PixelSurface& surface, POINT origin, const RECT& clip) {
  HDC handle = nullptr;
  DcObject* dc = NewDcObject(&handle);
  dc->isSurface = true;
  dc->surface = surface;
  dc->surfaceOrigin = origin;
  dc->surfaceClip = clip;
  // Comes after the defaults are in place, to match the ReleaseState in the destructor.
  AcquireState(dc->state);
  return handle;
}

// Points an existing surface DC at other pixels while keeping its selected objects, attributes,
// saved states and clip. The clip follows the new origin, since ClipRects applies surfaceOrigin at
// each call. Handles that are not surface DCs are ignored.
void RetargetSurfaceDC(HDC handle, const PixelSurface& surface, POINT origin, const RECT& clip) {
  DcObject* dc = LookupDc(handle);
  if (!dc || !dc->isSurface) return;
  dc->surface = surface;
  dc->surfaceOrigin = origin;
  dc->surfaceClip = clip;
}

void DeleteSurfaceDC(HDC dc) { DeleteDC(dc); }

void SetGdiScreenSize(int width, int height) {
  // Both sizes must be positive or neither is stored, so the pair is never half updated.
  if (width > 0 && height > 0) {
    g_screenWidth = width;
    g_screenHeight = height;
  }
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC reference) {
  // The reference is only checked for being a live DC; null is accepted. Its format is not
  // consulted: the new DC starts with the 1x1 monochrome bitmap until another is selected.
  if (reference && !LookupDc(reference)) return nullptr;
  HDC handle = nullptr;
  DcObject* dc = NewDcObject(&handle);
  dc->state.bitmap = DefaultMonochromeBitmap();
  AcquireState(dc->state);
  return handle;
}

// The lookup comes first so that a handle of another kind, such as a brush, is refused instead of
// destroyed.
BOOL WINAPI DeleteDC(HDC dc) { return LookupDc(dc) && DestroyGdiObject(dc); }

int WINAPI SaveDC(HDC handle) {
  DcObject* dc = LookupDc(handle);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  // The saved copy needs its own counts. Without them, an object replaced in the current state
  // could be destroyed while RestoreDC might still bring it back.
  AcquireState(dc->saved.back());
  return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC handle, int which) {
  DcObject* dc = LookupDc(handle);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  // Positive values are levels as returned by SaveDC; negative ones count back from the top. At
  // depth 3, -1 gives 3 and -3 gives 1, while 0 and -4 both give 0 and are rejected below.
  int target = which < 0 ? depth + which + 1 : which;  // -1 is the most recent
  if (target < 1 || target > depth) return FALSE;
  // Copied out because the resize below destroys this stack entry. Acquiring the copy before
  // releasing the current state keeps objects used by both from dropping to zero.
  DcState restored = dc->saved[target - 1];
  AcquireState(restored);
  ReleaseState(dc->state);
  dc->state = restored;
  // The restored level goes away together with those above it. At depth 3 with target 2, saved[1]
  // and saved[2] are released and one level remains.
  for (int i = target - 1; i < depth; ++i) ReleaseState(dc->saved[i]);
  dc->saved.resize(target - 1);
  return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ object) {
  DcObject* dc = LookupDc(handle);
  GdiObject* target = LookupGdiObject(object);
  if (!dc || !target) return nullptr;
  switch (target->kind()) {
    case GdiKind::Bitmap: {
      if (dc->isSurface) return nullptr;
      // Must precede the count test, since this DC's own selection would otherwise make its
      // current bitmap look taken.
      if (object == dc->state.bitmap) return object;
      // A bitmap draws in one DC at a time.
      if (!target->stock && target->selectCount > 0) return nullptr;
      // The old handle is returned so the caller can select it back later. The count test above
      // also sees counts held by saved states, so a bitmap waiting on a save stack is refused as
      // well.
      HGDIOBJ old = dc->state.bitmap;
      HGDIOBJ slot = dc->state.bitmap;
      SelectInto(slot, object);
      dc->state.bitmap = static_cast<HBITMAP>(slot);
      return old;
    }
    case GdiKind::Brush: {
      // SelectInto needs an HGDIOBJ reference and the state fields have typed handles, hence the
      // local slot that is cast back. Brushes, pens and fonts have no count test and may be
      // selected into several DCs at once.
      HGDIOBJ old = dc->state.brush, slot = old;
      SelectInto(slot, object);
      dc->state.brush = static_cast<HBRUSH>(slot);
      return old;
    }
    case GdiKind::Pen: {
      HGDIOBJ old = dc->state.pen, slot = old;
      SelectInto(slot, object);
      dc->state.pen = static_cast<HPEN>(slot);
      return old;
    }
    case GdiKind::Font: {
      HGDIOBJ old = dc->state.font, slot = old;
      SelectInto(slot, object);
      dc->state.font = static_cast<HFONT>(slot);
      return old;
    }
    case GdiKind::Region:
      // A region is not held as a selected object and gets no count. The returned handle is really
      // the integer complexity code from SelectClipRgn, so it must not be selected back or
      // deleted.
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(handle, static_cast<HRGN>(object))));
    default:
      return nullptr;
  }
}

HGDIOBJ WINAPI GetCurrentObject(HDC handle, UINT type) {
  DcObject* dc = LookupDc(handle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_BITMAP: return dc->state.bitmap;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_PEN: return dc->state.pen;
    case OBJ_FONT: return dc->state.font;
    default: return nullptr;
  }
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  GdiObject* object = LookupGdiObject(handle);
  // DCs end through DeleteDC, and icons are not accepted here either.
  if (!object || object->kind() == GdiKind::Dc || object->kind() == GdiKind::Icon) return FALSE;
  // Stock objects report success but stay alive, as they are shared.
  if (object->stock) return TRUE;
  // A bitmap in use is refused outright. Other kinds are marked and reported as deleted, yet the
  // object stays valid for the DCs that still have it selected.
  if (object->selectCount > 0) {
    if (object->kind() == GdiKind::Bitmap) return FALSE;
    object->deletePending = true;
    return TRUE;
  }
  return DestroyGdiObject(handle);
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
  GdiObject* object = LookupGdiObject(handle);
  if (!object) return 0;
  switch (object->kind()) {
    case GdiKind::Bitmap: return OBJ_BITMAP;
    case GdiKind::Brush: return OBJ_BRUSH;
    case GdiKind::Pen: return OBJ_PEN;
    case GdiKind::Font: return OBJ_FONT;
    case GdiKind::Region: return OBJ_REGION;
    case GdiKind::Dc: return static_cast<DcObject*>(object)->isSurface ? OBJ_DC : OBJ_MEMDC;
    default: return 0;
  }
}

int WINAPI GetObjectA(HANDLE handle, int size, LPVOID out) {
  GdiObject* object = LookupGdiObject(handle);
  if (!object || size < 0) return 0;
  // Shared size rules: a null out asks for the full size, a buffer below minimum gets nothing and
  // 0, and a larger one gets at most full bytes. The return value is the number of bytes copied.
  auto copy = [&](const void* data, int full, int minimum) -> int {
    if (!out) return full;
    if (size < minimum) return 0;
    int n = std::min(size, full);
    std::memcpy(out, data, n);
    return n;
  };
  switch (object->kind()) {
    case GdiKind::Bitmap: {
      auto* b = static_cast<BitmapObject*>(object);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->width();
      bm.bmHeight = b->height();
      bm.bmWidthBytes = b->strideBytes();
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bitsPerPixel());
      // The pixel address is not given out, so callers must not expect to reach the bits through
      // this structure.
      bm.bmBits = nullptr;
      // Callers written for 32-bit Windows pass 24 bytes: everything but the pointer's upper half.
      return copy(&bm, sizeof bm, 24);
    }
    case GdiKind::Brush: {
      auto* b = static_cast<BrushObject*>(object);
      return copy(&b->log, sizeof b->log, sizeof b->log);
    }
    case GdiKind::Pen: {
      auto* p = static_cast<PenObject*>(object);
      return copy(&p->log, sizeof p->log, sizeof p->log);
    }
    case GdiKind::Font: {
      auto* f = static_cast<FontObject*>(object);
      // A minimum of 1 allows a truncated font record: a 10-byte buffer gets the first 10 bytes.
      // Brushes and pens demand the whole structure.
      return copy(&f->log, sizeof f->log, 1);
    }
    default:
      return 0;
  }
}

int WINAPI GetDeviceCaps(HDC handle, int index) {
  // The handle is only validated. The answers describe the screen, so a memory DC with a
  // monochrome bitmap also reports 32 bits per pixel.
  if (!LookupDc(handle)) return 0;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres at 96 pixels per inch: pixels * 25.4 / 96, scaled by ten to stay in integers. A
    // width of 1024 gives 270 and a height of 768 gives 203, rounded down. Keep this in step with
    // the 96 returned for LOGPIXELSX.
    case HORZSIZE: return g_screenWidth * 254 / 960;
    case VERTSIZE: return g_screenHeight * 254 / 960;
    case HORZRES: return g_screenWidth;
    case VERTRES: return g_screenHeight;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}

BOOL WINAPI GdiFlush(void) { return TRUE; }

// Generates a setter that returns the previous value and a matching getter. Both return invalid
// for a bad DC handle; the setter stores any value without a range check.
#define DC_ATTRIBUTE(Type, Getter, Setter, field, invalid)        \
  Type WINAPI Setter(HDC handle, Type value) {                    \
    DcObject* dc = LookupDc(handle);                              \
    if (!dc) return invalid;                                      \
    Type old = dc->state.field;                                   \
    dc->state.field = value;                                      \
    return old;                                                   \
  }                                                               \
  Type WINAPI Getter(HDC handle) {                                \
    DcObject* dc = LookupDc(handle);                              \
    return dc ? dc->state.field : invalid;                        \
  }

DC_ATTRIBUTE(COLORREF, GetBkColor, SetBkColor, bkColor, CLR_INVALID)
DC_ATTRIBUTE(COLORREF, GetTextColor, SetTextColor, textColor, CLR_INVALID)
DC_ATTRIBUTE(UINT, GetTextAlign, SetTextAlign, textAlign, GDI_ERROR)
#undef DC_ATTRIBUTE

int WINAPI SetBkMode(HDC handle, int mode) {
  DcObject* dc = LookupDc(handle);
  // Neither accepted mode is 0, so a 0 result clearly means failure and the stored mode is
  // unchanged.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}
int WINAPI GetBkMode(HDC handle) {
  DcObject* dc = LookupDc(handle);
  return dc ? dc->state.bkMode : 0;
}
int WINAPI SetROP2(HDC handle, int rop2) {
  DcObject* dc = LookupDc(handle);
  // The raster operations run from 1 to 16, which leaves 0 free as the failure result.
  if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return std::exchange(dc->state.rop2, rop2);
}
int WINAPI GetROP2(HDC handle) {
  DcObject* dc = LookupDc(handle);
  return dc ? dc->state.rop2 : 0;
}
int WINAPI SetStretchBltMode(HDC handle, int mode) {
  DcObject* dc = LookupDc(handle);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(dc->state.stretchMode, mode);
}
int WINAPI GetStretchBltMode(HDC handle) {
  DcObject* dc = LookupDc(handle);
  return dc ? dc->state.stretchMode : 0;
}
COLORREF WINAPI SetDCBrushColor(HDC handle, COLORREF color) {
  DcObject* dc = LookupDc(handle);
  // The colour lives in DcState, so SaveDC and RestoreDC carry it along with the selected brush.
  return dc ? std::exchange(dc->state.dcBrushColor, color) : CLR_INVALID;
}
COLORREF WINAPI SetDCPenColor(HDC handle, COLORREF color) {
  DcObject* dc = LookupDc(handle);
  return dc ? std::exchange(dc->state.dcPenColor, color) : CLR_INVALID;
}

// The member pointer picks which point of DcState to change, so the origin setters and MoveToEx
// share one body. The old value is written to previous before the update, and previous may be
// null.
static BOOL SetPoint(HDC handle, POINT DcState::*field, int x, int y, LPPOINT previous,
                     bool relative) {
  DcObject* dc = LookupDc(handle);
  if (!dc) return FALSE;
  POINT& p = dc->state.*field;
  if (previous) *previous = p;
  // Relative moves go through SaturatingAdd because repeated offsets could otherwise overflow a
  // coordinate.
  p = relative ? POINT{SaturatingAdd(p.x, x), SaturatingAdd(p.y, y)} : POINT{x, y};
  return TRUE;
}
static BOOL GetPoint(HDC handle, POINT DcState::*field, LPPOINT out) {
  DcObject* dc = LookupDc(handle);
  // Here out is required, unlike previous in SetPoint, since the point is the only result.
  if (!dc || !out) return FALSE;
  *out = dc->state.*field;
  return TRUE;
}

BOOL WINAPI SetBrushOrgEx(HDC h, int x, int y, LPPOINT p) { return SetPoint(h, &DcState::brushOrg, x, y, p, false); }
// Changing an origin leaves the stored clip alone: it is in device coordinates, so only later
// conversions of logical coordinates see the new origin.
BOOL WINAPI SetViewportOrgEx(HDC h, int x, int y, LPPOINT p) { return SetPoint(h, &DcState::viewportOrg, x, y, p, false); }
BOOL WINAPI OffsetViewportOrgEx(HDC h, int x, int y, LPPOINT p) { return SetPoint(h, &DcState::viewportOrg, x, y, p, true); }
BOOL WINAPI GetViewportOrgEx(HDC h, LPPOINT p) { return GetPoint(h, &DcState::viewportOrg, p); }
BOOL WINAPI SetWindowOrgEx(HDC h, int x, int y, LPPOINT p) { return SetPoint(h, &DcState::windowOrg, x, y, p, false); }
BOOL WINAPI GetWindowOrgEx(HDC h, LPPOINT p) { return GetPoint(h, &DcState::windowOrg, p); }
BOOL WINAPI GetCurrentPositionEx(HDC h, LPPOINT p) { return GetPoint(h, &DcState::position, p); }
// The position is stored as given, in logical units, so a later origin change shifts where it
// lands on the canvas.
BOOL WINAPI MoveToEx(HDC h, int x, int y, LPPOINT p) { return SetPoint(h, &DcState::position, x, y, p, false); }

}  // extern "C"
