// Every window draws straight into the pixel store of its top-level window; a window's DC is a
// view of that store with the window's origin and clipped to what its ancestors' client areas
// let through. Children are not clipped out of their parent (nor siblings out of each other);
// order alone decides what ends on top: parents are erased and painted before children.
#include "user/painting.h"

#include <algorithm>
#include <map>
#include <vector>

#include "gdi/surface_dc.h"
#include "kernel/recycled_nodes.h"
#include "user/message_queue.h"

namespace tallix::win32 {
namespace {

// What is remembered about a DC from OpenWindowDC, so that its view can be worked out again later.
// The window is held by handle and looked up at each use, as its record may be gone before the DC
// is closed.
struct OpenDC {
  HWND hwnd;
  bool wholeWindow;
  RECT paintClip;  // client coordinates; empty rect means "no extra limit"
  // Tells whether paintClip applies. The rectangle alone can't say so: BeginPaint on a window with
  // no update area passes an empty limit, and that DC must let nothing through.
  bool limited;
};

// Allocated once and not freed, so the map still exists for code that runs while other statics are
// being destroyed.
std::map<HDC, OpenDC>& OpenDcs() {
  static auto* m = new std::map<HDC, OpenDC>();
  return *m;
}

RecycledNodes<std::map<HDC, OpenDC>>& OpenDcNodes() {
  static auto* nodes = new RecycledNodes<std::map<HDC, OpenDC>>();
  return *nodes;
}

// Adds `rect` to an update or changed area. Beyond kMaxPieces pieces the area becomes its
// bounding rectangle: repainting a little more is cheaper than tracking many slivers.
constexpr std::size_t kMaxPieces = 64;
void AddArea(Region& area, const RECT& rect) {
  area.Unite(rect);
  // The 65th piece is the one that triggers the merge.
  if (area.size() > kMaxPieces) area.SetRect(area.Bounds());
}

// The surface only borrows the pixel pointer. DCs made from it must be retargeted when the
// top-level window's pixels are replaced.
PixelSurface StoreOf(Window* top) {
  return PixelSurface{top->pixels.get(), top->surfaceWidth, top->surfaceHeight, top->surfaceWidth};
}

// A DC for GetDC(NULL): the screen has no pixels of its own here, so drawing on it goes nowhere;
// it serves as the reference DC for compatible bitmaps and DCs.
std::uint32_t g_screen_pixel = 0;
std::vector<HDC>& ScreenDcs() {
  static auto* v = new std::vector<HDC>();
  return *v;
}

// WS_CLIPCHILDREN keeps a window's drawing off its visible children, WS_CLIPSIBLINGS off the
// siblings above it. `dc`'s coordinates are the window's client (or window) coordinates.
void ExcludeClippedWindows(HDC dc, const Window* w, bool wholeWindow) {
  POINT shift = wholeWindow ? POINT{0, 0} : POINT{w->clientRect.left, w->clientRect.top};
  if (w->style & WS_CLIPCHILDREN) {
    for (const Window* c : w->children) {
      if (!(c->style & WS_VISIBLE)) continue;
      // A child's windowRect is in its parent's client coordinates. A client DC can use it as it
      // is; a whole-window DC needs the client origin added.
      RECT r = wholeWindow ? Offset(c->windowRect, w->clientRect.left, w->clientRect.top) : c->windowRect;
      ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
  }
  // Top-level windows are left out because each draws into a store of its own and can't reach
  // another's pixels.
  if ((w->style & WS_CLIPSIBLINGS) && w->parent != nullptr && !IsTopLevel(w)) {
    for (const Window* s : w->parent->children) {
      if (s == w) break;  // only those above it
      if (!(s->style & WS_VISIBLE)) continue;
      // From the parent's client coordinates to this window's own. With this window at (50, 50),
      // its client area starting at (2, 2) and a sibling at (60, 40, 100, 80), the excluded part
      // is (8, -12, 48, 28).
      RECT r = OffsetBack(s->windowRect, SaturatingAdd(w->windowRect.left, shift.x),
                          SaturatingAdd(w->windowRect.top, shift.y));
      ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
  }
}

// `limit_client` is in client coordinates even for a whole-window DC; null means no limit. The DC
// is recorded in OpenDcs, and ReleaseDC and WindowFromDC know it by that entry.
HDC OpenWindowDC(Window* w, bool wholeWindow, const RECT* limit_client) {
  Window* top = TopLevelOf(w);
  if (top == nullptr) return nullptr;
  POINT origin;
  RECT clip;
  WindowDCGeometry(w, wholeWindow, &origin, &clip);
  if (limit_client != nullptr) {
    RECT limit = Offset(*limit_client, origin.x, origin.y);
    // For a whole-window DC the origin is the window's corner, so the client offset is still to be
    // added.
    if (wholeWindow) limit = Offset(limit, w->clientRect.left, w->clientRect.top);
    clip = IntersectRects(clip, limit);
  }
  HDC dc = CreateSurfaceDC(StoreOf(top), origin, clip);
  if (dc != nullptr) ExcludeClippedWindows(dc, w, wholeWindow);
  if (dc != nullptr) {
    OpenDcNodes().Assign(OpenDcs(), dc,
                           OpenDC{w->hwnd, wholeWindow, limit_client ? *limit_client : RECT{}, limit_client != nullptr});
  }
  return dc;
}

// Closing a DC is what reports its drawing. Which pixels were touched isn't tracked, so the
// window's whole visible area becomes dirty, even for a DC limited to a small paint rectangle. The
// area is computed now, not taken from when the DC was opened.
void CloseWindowDC(HDC dc) {
  auto it = OpenDcs().find(dc);
  if (it == OpenDcs().end()) return;
  Window* w = FindWindowRecord(it->second.hwnd);
  if (w != nullptr) {
    Window* top = TopLevelOf(w);
    POINT origin;
    RECT clip;
    WindowDCGeometry(w, it->second.wholeWindow, &origin, &clip);
    if (top != nullptr && IsReallyVisible(w)) MarkDirty(top, clip);
  }
  // Last use of `it`: the window handle and wholeWindow are read from the entry above, before it
  // goes.
  OpenDcNodes().Erase(OpenDcs(), it);
  DeleteSurfaceDC(dc);
}

// The flags overrule the style, and RDW_ALLCHILDREN wins if both are given. With neither, children
// follow unless WS_CLIPCHILDREN is set, since a parent without it draws over them and they must be
// painted again.
bool IncludesChildren(const Window* w, UINT flags) {
  if (flags & RDW_ALLCHILDREN) return true;
  if (flags & RDW_NOCHILDREN) return false;
  return !(w->style & WS_CLIPCHILDREN);
}

// Applies RedrawWindow's invalidate and validate flags to `w` for `rect` (client coordinates),
// then to its children as the flags and its style say.
void ApplyRedraw(Window* w, const RECT& rect, UINT flags, bool touches_frame) {
  RECT client{0, 0, Width(w->clientRect), Height(w->clientRect)};
  const RECT part = IntersectRects(rect, client);
  const bool in_client = !RectEmpty(part);
  // Invalidation wins if both flags are given; validation is then ignored.
  if (flags & RDW_INVALIDATE) {
    if (in_client) AddArea(w->update, part);
    if ((flags & RDW_ERASE) && in_client) w->erasePending = true;
    // Not tied to in_client: a rectangle that lies on the frame alone still makes the frame due.
    if ((flags & RDW_FRAME) && touches_frame) w->framePending = true;
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  } else if (flags & RDW_VALIDATE) {
    w->update.Subtract(rect);
    // The erase stays owed while some of the update area remains, because that part has yet to be
    // erased.
    if (w->update.empty() && (flags & RDW_NOERASE)) w->erasePending = false;
    if (flags & RDW_NOFRAME) w->framePending = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  }
  if (!IncludesChildren(w, flags) || !in_client) return;
  for (Window* c : w->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    const RECT in_child = IntersectRects(part, c->windowRect);
    if (RectEmpty(in_child)) continue;
    RECT child_window = OffsetBack(in_child, c->windowRect.left, c->windowRect.top);
    // Two steps, first to the child's window and then to its client area. For a child at (10, 10,
    // 110, 60) with client area (2, 2, 98, 48) and a part (0, 0, 50, 50), child_window is (0, 0,
    // 40, 40) and child_client (-2, -2, 38, 38).
    RECT child_client = OffsetBack(child_window, c->clientRect.left, c->clientRect.top);
    const RECT client_part = IntersectRects(child_window, c->clientRect);
    // The frame is touched unless the part lies wholly in the child's client area. In the example
    // above the client part is (2, 2, 40, 40), which differs from child_window, so it is.
    bool frame = !(!RectEmpty(client_part) && EqualRect(&client_part, &child_window));
    ApplyRedraw(c, child_client, flags, frame);
  }
}

bool NeedsPaint(const Window* w) { return !w->update.empty() || w->internalPaint; }

// Depth first, a parent before its children. Once the filter window is met, `within` stays true
// for everything below it; a null filter matches from the start. A window in the middle of a paint
// is passed over, but its children are still searched.
HWND FindIn(Window* w, HWND filter, bool within) {
  if (!(w->style & WS_VISIBLE) || w->dead) return nullptr;
  bool inside = within || filter == nullptr || w->hwnd == filter;
  if (inside && NeedsPaint(w) && !w->inPaint && !w->iconic) return w->hwnd;
  if (w->iconic) return nullptr;
  for (Window* c : w->children) {
    if (HWND h = FindIn(c, filter, inside)) return h;
  }
  return nullptr;
}

// Both messages run window code that may destroy the window, so the record is looked up again
// after each. The pending flags are cleared before sending, so that a nested call doesn't send the
// same message again.
void EraseOne(Window* w) {
  HWND hwnd = w->hwnd;
  if (w->framePending) {
    w->framePending = false;
    SendToWindow(hwnd, WM_NCPAINT, 1, 0);
    if ((w = FindWindowRecord(hwnd)) == nullptr) return;
  }
  if (w->erasePending && !w->update.empty()) {
    w->erasePending = false;
    RECT box = w->update.Bounds();
    HDC dc = OpenWindowDC(w, false, &box);
    LRESULT erased = SendToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // Kept for the next BeginPaint, which reports it in fErase. The update area stays as it is,
    // since erasing doesn't replace painting.
    if ((w = FindWindowRecord(hwnd)) != nullptr) w->eraseFailed = erased == 0;
    CloseWindowDC(dc);
  }
}

void EraseTree(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead || !IsReallyVisible(w)) return;
  EraseOne(w);
  if ((w = FindWindowRecord(hwnd)) == nullptr || w->iconic) return;
  // Handles are copied first because the erase handlers can create, destroy or reorder children
  // while the loop runs. Each handle is looked up again in its own call.
  std::vector<HWND> children;
  for (Window* c : w->children) children.push_back(c->hwnd);
  for (HWND c : children) EraseTree(c);
}

// Sends WM_PAINT at once, parent before children, so that a parent's drawing doesn't end up on top
// of theirs. A window with nothing due is skipped, but its children are still visited.
void PaintTree(HWND hwnd, bool children) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead || !IsReallyVisible(w) || w->iconic) return;
  // The erase, if one is owed, happens inside the window's BeginPaint.
  if (NeedsPaint(w) && !w->inPaint) DispatchPaint(hwnd);
  if (!children || (w = FindWindowRecord(hwnd)) == nullptr) return;
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->hwnd);
  for (HWND c : kids) PaintTree(c, true);
}

}  // namespace

// Both results are in the top-level window's pixel coordinates. The origin may be negative or
// beyond the store; the clip is cut to the store, to the window's own area and to the client area
// of each ancestor.
void WindowDCGeometry(const Window* w, bool wholeWindow, POINT* origin, RECT* clip) {
  RECT in_top = RectInTopLevel(w);
  RECT area = wholeWindow ? in_top : Offset(w->clientRect, in_top.left, in_top.top);
  *origin = POINT{area.left, area.top};
  const Window* top = w;
  while (top->parent != nullptr && !IsTopLevel(top)) top = top->parent;
  RECT visible{0, 0, top->surfaceWidth, top->surfaceHeight};
  visible = IntersectRects(visible, area);
  // Runs up to and including the top-level window and stops before the desktop. For a top-level
  // window the first step already equals top->parent, so nothing more is cut.
  for (const Window* a = w->parent; a != nullptr && a != top->parent && a->parent != nullptr; a = a->parent) {
    RECT a_in_top = RectInTopLevel(a);
    RECT a_client = Offset(a->clientRect, a_in_top.left, a_in_top.top);
    visible = IntersectRects(visible, a_client);
  }
  *clip = visible;
}

HWND FindWindowNeedingPaint(HWND filter) {
  std::vector<Window*> tops = DesktopWindowRecord()->children;
  for (Window* t : tops) {
    if (HWND h = FindIn(t, filter, false)) return h;
  }
  return nullptr;
}

LRESULT DispatchPaint(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr) return 0;
  w->paintBegan = false;
  LRESULT r = SendToWindow(hwnd, WM_PAINT, 0, 0);
  // A handler that didn't call BeginPaint has left the update area in place. It is dropped here,
  // or FindWindowNeedingPaint would return the same window again and again.
  if ((w = FindWindowRecord(hwnd)) != nullptr && !w->paintBegan) {
    w->update.clear();
    w->internalPaint = false;
    w->erasePending = false;
  }
  return r;
}

void EraseNow(Window* w) {
  if (w != nullptr) EraseTree(w->hwnd);
}

// `rect` is in window coordinates, frame included. The stored pixels are marked dirty right away,
// so they can be shown again even before the window repaints.
void ExposeTopLevel(Window* top, const RECT& rect) {
  RECT bounds{0, 0, top->surfaceWidth, top->surfaceHeight};
  const RECT r = IntersectRects(rect, bounds);
  if (RectEmpty(r)) return;
  MarkDirty(top, r);
  // Exposed frame parts get negative coordinates here, by which RedrawWindow knows that the frame
  // is involved.
  RECT client = OffsetBack(r, top->clientRect.left, top->clientRect.top);
  RedrawWindow(top->hwnd, &client, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASENOW);
}

void MarkDirty(Window* top, const RECT& rect) {
  RECT bounds{0, 0, top->surfaceWidth, top->surfaceHeight};
  AddArea(top->dirty, IntersectRects(rect, bounds));
}

void PresentAllWindows() {
  for (Window* t : DesktopWindowRecord()->children) {
    // Windows skipped here or on the next line keep their dirty area, so changes made while hidden
    // or iconic are presented once the window can be shown.
    if (t->dirty.empty() || t->display == kNoDisplayWindow) continue;
    if (!(t->style & WS_VISIBLE) || t->iconic) continue;
    PixelSurface store = StoreOf(t);
    CurrentDisplay().Present(t->display, store, t->dirty.begin(), static_cast<int>(t->dirty.size()));
    t->dirty.clear();
  }
}

// Keeps the DC handles that programs hold valid when the store or the window's place in it
// changes: each is given the current pixels, origin and clip. The clip includes the paint limit,
// as in OpenWindowDC.
void RetargetWindowDCs(Window* top) {
  if (top == nullptr) return;
  for (auto& [dc, open] : OpenDcs()) {
    Window* w = FindWindowRecord(open.hwnd);
    if (w == nullptr || TopLevelOf(w) != top) continue;
    POINT origin;
    RECT clip;
    WindowDCGeometry(w, open.wholeWindow, &origin, &clip);
    if (open.limited) {
      RECT limit = Offset(open.paintClip, origin.x, origin.y);
      if (open.wholeWindow) limit = Offset(limit, w->clientRect.left, w->clientRect.top);
      clip = IntersectRects(clip, limit);
    }
    RetargetSurfaceDC(dc, StoreOf(top), origin, clip);
  }
}

void ForgetWindowDCs(Window* w) {
  std::vector<HDC> gone;
  for (auto& [dc, open] : OpenDcs()) {
    if (open.hwnd == w->hwnd) gone.push_back(dc);
  }
  // A second pass, because erasing from the map inside the loop above would invalidate its
  // iterator.
  for (HDC dc : gone) {
    OpenDcs().erase(dc);
    DeleteSurfaceDC(dc);
  }
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (hwnd == nullptr) hwnd = GetDesktopWindow();
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w == DesktopWindowRecord()) {
    // The whole screen: every top-level window, frame and all.
    std::vector<HWND> tops;
    for (Window* t : w->children) tops.push_back(t->hwnd);
    // `rect` is not passed on: each top-level window is redrawn whole. The handles were copied
    // because RDW_UPDATENOW may run handlers that destroy windows.
    for (HWND t : tops) RedrawWindow(t, nullptr, nullptr, flags | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
  }
  // A region is taken as the whole window: regions are not modelled beyond rectangles.
  RECT area = rect != nullptr ? *rect : RECT{0, 0, Width(w->clientRect), Height(w->clientRect)};
  RECT client{0, 0, Width(w->clientRect), Height(w->clientRect)};
  // Only a rectangle that leaves the client area can touch the frame. In a client area 100 wide,
  // right = 100 stays inside and right = 101 does not.
  bool whole = rect == nullptr || rect->left < 0 || rect->top < 0 || rect->right > client.right ||
               rect->bottom > client.bottom;
  // A window that cannot be seen has nothing to repaint; showing it repaints it whole.
  if ((flags & RDW_INVALIDATE) && !IsReallyVisible(w)) return TRUE;
  if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) ApplyRedraw(w, area, flags, whole);
  // Comes after ApplyRedraw so that the area just added is part of this pass. Painting includes
  // any erase owed, which is why RDW_ERASENOW matters only without RDW_UPDATENOW.
  if (flags & RDW_UPDATENOW) {
    PaintTree(hwnd, IncludesChildren(w, flags));
  } else if (flags & RDW_ERASENOW) {
    EraseTree(hwnd);
  }
  return TRUE;
}

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL WINAPI InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  // The region has no effect on the extent: the whole client area is invalidated.
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr) return FALSE;
  // No flags are passed, so the style alone decides whether the children are painted too.
  PaintTree(hwnd, IncludesChildren(w, 0));
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr) return FALSE;
  // Taken before the erase, whose handlers may change the update area or destroy the window. The
  // return value rests on this copy too.
  RECT box = w->update.Bounds();
  if (rect != nullptr) *rect = box;
  if (erase && !w->update.empty()) EraseOne(w);
  return RectEmpty(box) ? FALSE : TRUE;
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead || ps == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  *ps = PAINTSTRUCT{};
  if (w->framePending) {
    w->framePending = false;
    SendToWindow(hwnd, WM_NCPAINT, 1, 0);
    if ((w = FindWindowRecord(hwnd)) == nullptr) return nullptr;
  }
  w->paintBegan = true;
  // A paint pass opened while another is open on the same window (a handler that begins
  // painting inside the erase its own BeginPaint caused) paints the same area.
  RECT box = w->inPaint ? w->paintRect : w->update.Bounds();
  RECT client{0, 0, Width(w->clientRect), Height(w->clientRect)};
  // The update area may date from before the window shrank, so it is cut to the present client
  // area.
  box = IntersectRects(box, client);
  ps->rcPaint = box;
  ps->hdc = OpenWindowDC(w, false, &box);
  // Saved and then cleared before WM_ERASEBKGND goes out. What the handler invalidates is then
  // kept for a later paint and not wiped here.
  bool erase = w->erasePending;
  w->update.clear();
  w->internalPaint = false;
  w->erasePending = false;
  bool outer = !w->inPaint;
  w->inPaint = true;
  w->paintRect = box;
  // Covers an erase that EraseOne sent earlier and the window declined. If an erase is sent below,
  // its own result replaces this.
  ps->fErase = w->eraseFailed ? TRUE : FALSE;
  if (erase) {
    LRESULT erased = SendToWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0);
    ps->fErase = erased == 0 ? TRUE : FALSE;
  }
  if ((w = FindWindowRecord(hwnd)) != nullptr) {
    w->eraseFailed = false;
    w->paintDepth += 1;
    if (outer) w->paintDepth = 1;
  }
  return ps->hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps == nullptr) return FALSE;
  // Done even if the window is gone, so that the DC is still freed.
  CloseWindowDC(ps->hdc);
  Window* w = FindWindowRecord(hwnd);
  if (w != nullptr && --w->paintDepth <= 0) {
    w->paintDepth = 0;
    w->inPaint = false;
  }
  return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
  if (hwnd == nullptr) {
    PixelSurface screen{&g_screen_pixel, 1, 1, 1};
    // The empty clip lets no drawing through, so the one pixel behind it can be shared by all
    // screen DCs.
    HDC dc = CreateSurfaceDC(screen, POINT{0, 0}, RECT{0, 0, 0, 0});
    if (dc != nullptr) ScreenDcs().push_back(dc);
    return dc;
  }
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w == DesktopWindowRecord()) return GetDC(nullptr);
  return OpenWindowDC(w, false, nullptr);
}

HDC WINAPI GetWindowDC(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w == DesktopWindowRecord()) return GetDC(nullptr);
  return OpenWindowDC(w, true, nullptr);
}

// The window argument is ignored; the DC's own entry tells which window it belongs to.
int WINAPI ReleaseDC(HWND, HDC dc) {
  if (dc == nullptr) return 0;
  if (OpenDcs().count(dc) != 0) {
    CloseWindowDC(dc);
    return 1;
  }
  auto& screens = ScreenDcs();
  auto it = std::find(screens.begin(), screens.end(), dc);
  if (it == screens.end()) return 0;  // not a DC that GetDC gave out
  screens.erase(it);
  DeleteSurfaceDC(dc);
  return 1;
}

HWND WINAPI WindowFromDC(HDC dc) {
  auto it = OpenDcs().find(dc);
  // A screen DC isn't in OpenDcs and gives null.
  return it == OpenDcs().end() ? nullptr : it->second.hwnd;
}

}  // extern "C"
