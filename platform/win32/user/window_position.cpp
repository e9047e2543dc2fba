// SetWindowPos is the one place where windows move, change size, z-order or visibility;
// ShowWindow and MoveWindow go through it. Its message order: WM_WINDOWPOSCHANGING,
// WM_NCCALCSIZE when the size or frame changes, the immediate erase of what became visible,
// WM_WINDOWPOSCHANGED (whose default processing sends WM_MOVE and WM_SIZE), and last the
// activation of a shown top-level window.
#include "user/window_position.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "kernel/codepage.h"
#include "kernel/fresh_pages.h"
#include "user/focus.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/painting.h"

namespace tallix::win32 {
namespace {

// Applies position, size, stacking and visibility changes to window records and mirrors them for
// top-level windows in a pixel store and a display window. SetWindowPos settles the wanted
// rectangle with the window, updates the record, then the display, then repaints and reports.
// ShowWindow turns commands into flags for it, but does minimizing and restoring itself. A child's
// windowRect is in its parent's client coordinates, a top-level one's in screen coordinates, and
// clientRect is relative to the window's own corner. Message handlers may destroy the window, so
// the record is looked up by handle again before it is used after a send.
constexpr int kMaxSurfaceSide = 16384;
// True only while MovedByDisplay runs, so that SetWindowPos does not send the display a move that
// came from it.
bool g_moved_by_display = false;

DisplayWindowKind KindOf(const Window* w) {
  if (w->cls != nullptr && w->cls->name == "#32768") return DisplayWindowKind::kPopupMenu;
  bool floating = (w->exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE)) != 0;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the test compares with the whole value:
  // a floating popup with just a border still counts as a tooltip.
  if ((w->style & WS_POPUP) && floating && (w->style & WS_CAPTION) != WS_CAPTION) {
    return DisplayWindowKind::kTooltip;
  }
  return DisplayWindowKind::kNormal;
}

// Replaces the pixel block when the size, held to 0..16384 per side, differs from the current one.
// A window 20000 wide and 100 high gets a store of 16384 by 100. The old pixels are not carried
// over; the new block starts as zeros and has to be painted again.
void ResizeStore(Window* top) {
  int w = std::clamp<int>(Width(top->windowRect), 0, kMaxSurfaceSide);
  int h = std::clamp<int>(Height(top->windowRect), 0, kMaxSurfaceSide);
  if (w == top->surfaceWidth && h == top->surfaceHeight) return;
  // A new block rather than the old one cut down: a store that shrank keeps no memory it no
  // longer uses.
  const std::size_t count = std::max<std::size_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1);
  // The count is at least 1 because calloc may return null for zero bytes, and an empty window
  // would then look like a failed allocation.
  top->pixels.reset(static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t))));
  if (top->pixels == nullptr) throw std::bad_alloc();
  top->surfaceWidth = w;
  top->surfaceHeight = h;
  // The new block has not been on the display yet, so the next ShowOnDisplay takes its pages
  // again; the dirty areas described the old pixels and go with them.
  top->storeShown = false;
  top->dirty.clear();
  RetargetWindowDCs(top);
}

// The front of the children list is the top of the z-order. The window must already be in its
// parent's list, since erasing at end() is undefined.
void MoveInZOrder(Window* w, HWND after) {
  auto& siblings = w->parent->children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), w));
  auto pos = siblings.begin();
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    // A normal top-level window asked to the top stops below the topmost ones: with A and B
    // topmost and C normal, w lands between B and C. The style bit is updated first because this
    // test reads it.
    if (IsTopLevel(w) && !(w->exStyle & WS_EX_TOPMOST)) {
      while (pos != siblings.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
    }
  } else if (after == HWND_BOTTOM) {
    pos = siblings.end();
  } else {
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](Window* s) { return s->hwnd == after; });
    // Inserting after a sibling means lying directly below it, hence the position one past it.
    pos = it == siblings.end() ? siblings.begin() : it + 1;
  }
  siblings.insert(pos, w);
}

// Area of the parent's client that `w` covers, in the parent's client coordinates.
void InvalidateInParent(Window* w, const RECT& rect_in_parent) {
  // Only child windows uncover something of a parent that is painted here; the parent of a
  // top-level window is the desktop.
  if (w->parent == nullptr || IsTopLevel(w)) return;
  RedrawWindow(w->parent->hwnd, &rect_in_parent, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace

void GiveTopLevelItsStore(Window* top) { ResizeStore(top); }

// Creates the display window on the first show rather than with the record, then makes sure the
// store has its pages before the window appears. If creation fails the handle stays
// kNoDisplayWindow, so a later show tries again.
void ShowOnDisplay(Window* top, bool activate) {
  if (top->display == kNoDisplayWindow) {
    // Made from what the window is now: its kind, title and topmost state were settled
    // after creation (a tooltip learns it floats during WM_NCCREATE).
    DisplayWindowDesc desc;
    desc.screenRect = top->windowRect;
    desc.kind = KindOf(top);
    Window* owner = FindWindowRecord(top->owner);
    // The owner may be a child window, but display windows belong to top-level ones, so the
    // owner's top-level window stands in for it.
    if (owner != nullptr && (owner = TopLevelOf(owner)) != nullptr) desc.owner = owner->display;
    desc.titleUtf8 = Cp936ToUtf8(top->text);
    desc.topmost = (top->exStyle & WS_EX_TOPMOST) != 0;
    top->display = CurrentDisplay().Create(desc);
    if (top->display == kNoDisplayWindow) return;
    DisplayIcon pixels;
    // Icons set before the display window existed are handed over now.
    if (IconPixels(top->iconBig, &pixels)) CurrentDisplay().SetIcon(top->display, pixels, true);
    if (IconPixels(top->iconSmall, &pixels)) CurrentDisplay().SetIcon(top->display, pixels, false);
  }
  if (!top->storeShown) {
    // The first paint after showing draws the whole store, so its pages are taken at once.
    TakeFreshPages(top->pixels.get(), std::size_t(top->surfaceWidth) * top->surfaceHeight * sizeof(std::uint32_t));
    top->storeShown = true;
  }
  CurrentDisplay().Show(top->display, true, activate);
}

// Clearing the handle makes a second call do nothing and lets a later show create a new display
// window.
void DetachFromDisplay(Window* top) {
  if (top->display != kNoDisplayWindow) CurrentDisplay().Destroy(top->display);
  top->display = kNoDisplayWindow;
}

void MovedByDisplay(Window* top, POINT p) {
  g_moved_by_display = true;
  // Going through SetWindowPos gives the window the same messages as a move by the program. The
  // sends return before it does, so the flag can be cleared right after.
  SetWindowPos(top->hwnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  g_moved_by_display = false;
}

// With wParam FALSE the message carries a single RECT: the window rectangle goes in and the client
// rectangle comes back in the same coordinates. A window at (100,100) whose handler answers
// (104,123)-(296,196) gets the clientRect (4,23)-(196,96).
void CalcClientRectAtCreation(Window* w) {
  RECT r = w->windowRect;
  SendToWindow(w->hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  if (FindWindowRecord(w->hwnd) == nullptr) return;
  // A frame larger than the window would give a negative size; the client area becomes empty
  // instead.
  r.right = std::max(r.left, r.right);
  r.bottom = std::max(r.top, r.bottom);
  w->clientRect = OffsetBack(r, w->windowRect.left, w->windowRect.top);
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead || w == DesktopWindowRecord()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Showing a visible window or hiding a hidden one is no change. With those flags dropped, the
  // steps below can read them as a real transition.
  if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) flags &= ~SWP_HIDEWINDOW;
  WINDOWPOS pos{hwnd, after, x, y, std::max(cx, 0), std::max(cy, 0), flags};
  // The unused fields are filled with the current values, so the handler sees real numbers and
  // new_rect can be built from pos without looking at the flags again.
  if (flags & SWP_NOMOVE) {
    pos.x = w->windowRect.left;
    pos.y = w->windowRect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = Width(w->windowRect);
    pos.cy = Height(w->windowRect);
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendToWindow(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if ((w = FindWindowRecord(hwnd)) == nullptr || w->dead) return FALSE;
    // The handler may edit the structure, and its flags, rectangle and insert-after handle are
    // what count from here on.
    flags = pos.flags;
  }

  RECT old_rect = w->windowRect;
  RECT old_client = w->clientRect;
  RECT new_rect{pos.x, pos.y, SaturatingAdd(pos.x, std::max(pos.cx, 0)), SaturatingAdd(pos.y, std::max(pos.cy, 0))};
  bool moved = new_rect.left != old_rect.left || new_rect.top != old_rect.top;
  bool sized = Width(new_rect) != Width(old_rect) || Height(new_rect) != Height(old_rect);
  bool was_visible = IsReallyVisible(w);

  // Stored before WM_NCCALCSIZE, so a handler that asks for the window rectangle gets the new one.
  w->windowRect = new_rect;
  if (sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = new_rect;
    params.rgrc[1] = old_rect;
    // clientRect is relative to the window, while the message wants all three rectangles in the
    // same coordinates as the window rectangle. An old window at (10,10) with its client at (4,23)
    // passes (14,33).
    params.rgrc[2] = Offset(old_client, old_rect.left, old_rect.top);
    params.lppos = &pos;
    SendToWindow(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if ((w = FindWindowRecord(hwnd)) == nullptr || w->dead) return FALSE;
    RECT c = params.rgrc[0];
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    w->clientRect = OffsetBack(c, new_rect.left, new_rect.top);
  }
  bool client_moved = moved || old_client.left != w->clientRect.left || old_client.top != w->clientRect.top;
  bool client_sized = Width(old_client) != Width(w->clientRect) || Height(old_client) != Height(w->clientRect);

  // Uses the handle from pos, not the argument, because the WM_WINDOWPOSCHANGING handler may have
  // chosen another place.
  if (!(flags & SWP_NOZORDER) && w->parent != nullptr) MoveInZOrder(w, pos.hwndInsertAfter);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  bool now_visible = IsReallyVisible(w);

  if (IsTopLevel(w)) {
    // The store is resized before the display window moves or is shown, so that it already fits
    // the new rectangle.
    if (sized) ResizeStore(w);
    if ((moved || sized) && !g_moved_by_display) CurrentDisplay().Move(w->display, new_rect);
    if (flags & SWP_SHOWWINDOW) {
      // A minimized window counts as visible but stays off the display until ShowWindow restores
      // it.
      if (w->iconic) {
        CurrentDisplay().Show(w->display, false, false);
      } else {
        // Menus and tooltips are shown without activation whatever the flags say.
        ShowOnDisplay(w, !(flags & SWP_NOACTIVATE) && KindOf(w) == DisplayWindowKind::kNormal);
      }
    }
    if (flags & SWP_HIDEWINDOW) CurrentDisplay().Show(w->display, false, false);
  }
  // Moving a child also moves what it keeps in its store: the DCs of it and its children.
  if ((moved || sized || (flags & SWP_FRAMECHANGED)) && !IsTopLevel(w)) RetargetWindowDCs(TopLevelOf(w));
  else if (flags & SWP_FRAMECHANGED) RetargetWindowDCs(w);

  // Repaint what changed: the parent where a child was or is, the window where it shows.
  if (!(flags & SWP_NOREDRAW)) {
    if (!IsTopLevel(w) && (was_visible || now_visible) &&
        (moved || sized || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))) {
      // The rectangles are already in the parent's client coordinates. A child going from x 0..50
      // to 30..80 invalidates both, so the uncovered strip 0..30 is repainted as well.
      if (was_visible) InvalidateInParent(w, old_rect);
      if (now_visible) InvalidateInParent(w, new_rect);
    }
    // A plain move is not listed here: a top-level window keeps its store's contents, and a moved
    // child is redrawn through its parent's RDW_ALLCHILDREN.
    if (now_visible && ((flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || sized)) {
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (now_visible || was_visible) {
      // What a child uncovers belongs to its parent, so erasing starts there.
      Window* erase_from = IsTopLevel(w) ? w : w->parent;
      EraseNow(erase_from);
    }
  }

  if ((w = FindWindowRecord(hwnd)) == nullptr || w->dead) return FALSE;
  pos.flags = flags;
  if (!client_sized) pos.flags |= kSwpNoClientSize;
  if (!client_moved) pos.flags |= kSwpNoClientMove;
  // Read back from the record, since a handler run by the repaint may have moved the window again
  // through a nested call.
  pos.x = w->windowRect.left;
  pos.y = w->windowRect.top;
  pos.cx = Width(w->windowRect);
  pos.cy = Height(w->windowRect);
  SendToWindow(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));

  // Activation comes last, once the window has its face: what the activated window does at
  // once (a control that takes the focus paints itself, and may read its parent's face) then
  // finds the window erased.
  if ((w = FindWindowRecord(hwnd)) == nullptr || w->dead) return FALSE;
  if (IsTopLevel(w) && !(w->style & WS_CHILD)) {
    // This also runs for a window that was visible before, which is how ShowWindow activates one
    // without showing it anew.
    if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && IsReallyVisible(w)) ActivateShownWindow(w, true);
    // Hiding the active window moves activation on, unless the caller said not to: a modal
    // loop hides its dialog first and hands activation back to the owner once it has
    // enabled it again, and nothing else may take it in between.
    if ((flags & SWP_HIDEWINDOW) && !(flags & SWP_NOACTIVATE)) DeactivateHiddenWindow(w);
  }
  return FindWindowRecord(hwnd) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window's own WS_VISIBLE bit was set before the call, not whether the call
// succeeded.
BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead || w == DesktopWindowRecord()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool child = (w->style & WS_CHILD) != 0;
  UINT base = SWP_NOSIZE | SWP_NOMOVE;
  switch (cmd) {
    case SW_HIDE:
      if (!was_visible) return FALSE;
      SendToWindow(hwnd, WM_SHOWWINDOW, FALSE, 0);
      // SWP_NOACTIVATE holds back the hand-over inside SetWindowPos; it follows below, and only if
      // this window is still the active one.
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, base | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
      // SW_HIDE, unlike a bare SWP_HIDEWINDOW, activates another window.
      if ((w = FindWindowRecord(hwnd)) != nullptr && IsTopLevel(w) && GetActiveWindow() == hwnd) {
        DeactivateHiddenWindow(w);
      }
      return was_visible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE: {
      if (!was_visible) SendToWindow(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if ((w = FindWindowRecord(hwnd)) == nullptr) return was_visible;
      bool newly = !w->iconic;
      w->iconic = true;
      // A minimized window keeps WS_VISIBLE and its rectangles; only its display window is hidden.
      // WM_SIZE goes out just on the change, so minimizing twice sends it once.
      w->style |= WS_MINIMIZE | WS_VISIBLE;
      if (IsTopLevel(w)) CurrentDisplay().Show(w->display, false, false);
      if (newly) SendToWindow(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      if ((w = FindWindowRecord(hwnd)) != nullptr && IsTopLevel(w)) {
        if (cmd == SW_SHOWMINIMIZED) ActivateShownWindow(w, true);
        else DeactivateHiddenWindow(w);
      }
      return was_visible;
    }
    default:
      break;
  }
  bool activate = !child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE;
  // SW_SHOW and SW_SHOWNA leave a minimized window minimized; the other commands that get here
  // restore it.
  bool restore = w->iconic && cmd != SW_SHOW && cmd != SW_SHOWNA;
  if (!was_visible) SendToWindow(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if ((w = FindWindowRecord(hwnd)) == nullptr) return was_visible;
  if (restore) {
    w->iconic = false;
    w->style &= ~static_cast<DWORD>(WS_MINIMIZE);
    // Shown directly, because a minimized window normally still has WS_VISIBLE and SetWindowPos
    // would drop SWP_SHOWWINDOW as no change.
    if (IsTopLevel(w)) ShowOnDisplay(w, activate);
    SendToWindow(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(Width(w->clientRect), Height(w->clientRect)));
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASENOW);
  }
  if ((w = FindWindowRecord(hwnd)) == nullptr) return was_visible;
  // A visible window that is not to be activated needs nothing more. For one that is, SWP_NOZORDER
  // makes the call below serve activation alone.
  if (!was_visible || activate) {
    UINT flags = base | (was_visible ? 0 : SWP_SHOWWINDOW) | (activate ? 0 : SWP_NOACTIVATE);
    if (was_visible) flags |= SWP_NOZORDER;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  }
  return was_visible;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w == DesktopWindowRecord()) {
    SIZE s = CurrentDisplay().ScreenSize();
    *rect = RECT{0, 0, s.cx, s.cy};
    return TRUE;
  }
  *rect = ScreenRectOf(w);
  return TRUE;
}

// The result starts at (0,0), so only the size of clientRect matters, not its offset in the
// window.
BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w == DesktopWindowRecord()) return GetWindowRect(hwnd, rect);
  *rect = RECT{0, 0, Width(w->clientRect), Height(w->clientRect)};
  return TRUE;
}

// Goes from a wanted client rectangle to the window rectangle around it. With a border of 4 and a
// caption of 19, (0,0)-(200,100) becomes (-4,-23)-(204,104).
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (rect == nullptr) return FALSE;
  FrameMetrics m = FrameMetricsFor(style, exStyle);
  rect->left = SaturatingSub(rect->left, m.border);
  rect->right = SaturatingAdd(rect->right, m.border);
  rect->top = SaturatingSub(rect->top, m.border + m.caption);
  rect->bottom = SaturatingAdd(rect->bottom, m.border);
  return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

// A child with WS_VISIBLE set still reports FALSE while one of its ancestors is hidden.
BOOL WINAPI IsWindowVisible(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w != nullptr && IsReallyVisible(w) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w != nullptr && w->iconic ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  return w != nullptr && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

}  // extern "C"
