// Creating and destroying windows, with Windows' message order. Creation: WM_GETMINMAXINFO
// (resizable and overlapped windows), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
// WM_MOVE, then showing if WS_VISIBLE was asked for. Destruction: owned windows first, the
// window hidden, WM_DESTROY to the window and then its children (parents first), WM_NCDESTROY
// to the children and then the window (children first).
#include <algorithm>
#include <vector>

#include "user/focus.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/user_hooks.h"
#include "user/window_position.h"

namespace tallix::win32 {
namespace {

// Creates windows and takes them down again, sending messages at each stage. CreateWindowExA
// builds the record, links it into its parent's list and then runs the creation messages, any of
// which can refuse or destroy the window. DestroyWindow handles owned windows, hiding, focus and
// capture, and then makes two passes over the tree, one for WM_DESTROY and one for WM_NCDESTROY
// and the release of records. As handlers can free records, the code keeps handles across sends
// and looks the record up again afterwards. The `destroying` and `dead` flags keep a window from
// being taken down twice.
int g_default_position_counter = 0;

void NotifyParents(Window* child, UINT event) {
  if (child->exStyle & WS_EX_NOPARENTNOTIFY) return;
  WPARAM wp = MAKEWPARAM(event, static_cast<WORD>(child->id));
  LPARAM lp = reinterpret_cast<LPARAM>(child->hwnd);
  for (Window* p = child->parent; p != nullptr && p != DesktopWindowRecord(); p = p->parent) {
    // Everything needed after the send is copied first, because the handler may destroy this
    // parent.
    HWND h = p->hwnd;
    DWORD ex = p->exStyle;
    bool top = IsTopLevel(p);
    SendToWindow(h, WM_PARENTNOTIFY, wp, lp);
    // The notice climbs to the top-level window and no further. An ancestor with
    // WS_EX_NOPARENTNOTIFY still receives it but does not pass it on.
    if (top || (ex & WS_EX_NOPARENTNOTIFY) || FindWindowRecord(h) == nullptr) break;
  }
}

// Marks the whole subtree, so that a handler calling DestroyWindow on any part of it gets TRUE at
// once and does not start a second teardown.
void MarkDestroying(Window* w) {
  w->destroying = true;
  for (Window* c : w->children) MarkDestroying(c);
}

void SendDestroyParentsFirst(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead) return;
  SendDuringDestruction(w, WM_DESTROY, 0, 0);
  if ((w = FindWindowRecord(hwnd)) == nullptr) return;
  // Handles are copied because a handler may change the child list during the walk; a child that
  // has gone by its turn is skipped by the lookup at the top.
  std::vector<HWND> children;
  for (Window* c : w->children) children.push_back(c->hwnd);
  for (HWND c : children) SendDestroyParentsFirst(c);
}

void FinishChildrenFirst(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead) return;
  // Taken from the back: a child removes itself from the list, and the last one goes cheaply.
  while (!w->children.empty()) {
    HWND c = w->children.back()->hwnd;
    FinishChildrenFirst(c);
    if ((w = FindWindowRecord(hwnd)) == nullptr) return;
    // A child that returned early, for instance because it was already dead, is still in the list.
    // Dropping it here makes sure the loop moves on.
    if (!w->children.empty() && w->children.back()->hwnd == c) w->children.pop_back();
  }
  if (GetUserHooks().windowDestroying != nullptr) GetUserHooks().windowDestroying(hwnd);
  if ((w = FindWindowRecord(hwnd)) == nullptr) return;
  w->destroying = true;
  w->dead = true;  // from here on, messages sent to it answer 0
  SendDuringDestruction(w, WM_NCDESTROY, 0, 0);
  if ((w = FindWindowRecord(hwnd)) == nullptr) return;
  // References held elsewhere are dropped while the record still exists; it is deleted last, and
  // `w` must not be used after that.
  ForgetWindowInInput(w);
  ForgetWindowDCs(w);
  ForgetMessagesFor(hwnd);
  if (IsTopLevel(w)) DetachFromDisplay(w);
  if (w->parent != nullptr) {
    auto& siblings = w->parent->children;
    auto it = std::find(siblings.rbegin(), siblings.rend(), w);
    // Turns the reverse iterator into a forward one for the same element: base() points one past
    // it, so the iterator is advanced first. The search runs from the back because the caller
    // takes children from there.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
  }
  DeleteWindowRecord(w);
}

}  // namespace

UserHooks& GetUserHooks() {
  // Built on the first call, so static initialisers in other sources can install their hooks
  // whatever order they run in.
  static UserHooks hooks;
  return hooks;
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR class_name, LPCSTR window_name, DWORD style,
                            int x, int y, int width, int height, HWND parent_hwnd, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  // The system's own classes (button, static, dialog...) exist from the start.
  if (GetUserHooks().registerSystemClasses != nullptr) GetUserHooks().registerSystemClasses();
  WindowClass* cls = FindWindowClass(class_name, instance);
  if (cls == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (LiveWindowCount() >= kWindowQuota) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return nullptr;
  }
  Window* parent = DesktopWindowRecord();
  HWND owner = nullptr;
  if (style & WS_CHILD) {
    // A child needs a living parent, while for other windows the same argument names the owner.
    parent = FindWindowRecord(parent_hwnd);
    if (parent == nullptr || parent->dead) {
      SetLastError(parent_hwnd == nullptr ? ERROR_TLW_WITH_WSCHILD : ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  } else if (parent_hwnd != nullptr && parent_hwnd != HWND_MESSAGE) {
    Window* o = FindWindowRecord(parent_hwnd);
    if (o == nullptr || o->dead) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    Window* top = TopLevelOf(o);
    owner = top != nullptr ? top->hwnd : nullptr;  // a top-level window is owned by a top-level window
  }
  // Overlapped windows always have a caption, as on Windows.
  if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  bool top_level = parent == DesktopWindowRecord();
  if (x == CW_USEDEFAULT) {
    if (top_level && !(style & WS_POPUP)) {
      // Successive windows are staggered by 26 pixels: 0, 26, 52 and so on up to 234, and the
      // eleventh starts at 0 again. A default x replaces y as well.
      int step = 26 * (g_default_position_counter++ % 10);
      x = step;
      y = step;
    } else {
      x = 0;
      y = 0;
    }
  }
  if (width == CW_USEDEFAULT) {
    if (top_level && !(style & WS_POPUP)) {
      SIZE screen = CurrentDisplay().ScreenSize();
      // A default width replaces the height too: an 800 by 600 screen gives 600 by 450.
      width = screen.cx * 3 / 4;
      height = screen.cy * 3 / 4;
    } else {
      width = 0;
      height = 0;
    }
  }
  // Negative sizes become 0, so the window rectangle can't be inverted.
  width = std::max(width, 0);
  height = std::max(height, 0);

  Window* w = NewWindowRecord();
  HWND hwnd = w->hwnd;
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // The window starts hidden and in its normal state whatever was asked for; the end of this
  // function applies visibility and minimizing from `style`.
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->parent = parent;
  w->owner = owner;
  w->instance = instance;
  // For a child window the menu argument carries its id.
  w->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
  w->extra.assign(static_cast<std::size_t>(cls->wc.cbWndExtra), 0);
  w->iconBig = nullptr;
  if (top_level) {
    auto& tops = parent->children;
    // Topmost windows stay at the front of the list. A normal window goes behind the last of them,
    // a topmost one in front of all.
    auto pos = tops.begin();
    if (!(exStyle & WS_EX_TOPMOST)) {
      while (pos != tops.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
    }
    tops.insert(pos, w);
  } else {
    parent->children.push_back(w);  // later children lie below earlier ones, as on Windows
  }

  CREATESTRUCTA cs{param, instance, menu, parent_hwnd, height, width, y, x,
                   static_cast<LONG>(style), window_name, class_name, exStyle};
  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    SIZE screen = CurrentDisplay().ScreenSize();
    MINMAXINFO mmi{};
    // The default maximized window reaches 4 pixels past each screen edge: on a width of 800 it is
    // 808 wide and starts at -4.
    mmi.ptMaxSize = POINT{screen.cx + 8, screen.cy + 8};
    mmi.ptMaxPosition = POINT{-4, -4};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendToWindow(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if ((w = FindWindowRecord(hwnd)) == nullptr) return nullptr;
    if (style & WS_THICKFRAME) {
      // The handler may set a maximum below the minimum, and std::clamp requires ordered bounds.
      // The minimum then wins: limits of 112 and 50 give a width of 112.
      cs.cx = std::clamp<int>(cs.cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
      cs.cy = std::clamp<int>(cs.cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    }
  }
  // Set before WM_NCCREATE, so changes a handler makes to the size or position in `cs` from here
  // on have no effect on the window.
  w->windowRect = RECT{cs.x, cs.y, SaturatingAdd(cs.x, cs.cx), SaturatingAdd(cs.y, cs.cy)};
  if (top_level) GiveTopLevelItsStore(w);

  if (!SendToWindow(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (FindWindowRecord(hwnd) != nullptr) {
      // A refused WM_NCCREATE skips WM_DESTROY: the window only gets WM_NCDESTROY and is released.
      MarkDestroying(FindWindowRecord(hwnd));
      FinishChildrenFirst(hwnd);
    }
    return nullptr;
  }
  if ((w = FindWindowRecord(hwnd)) == nullptr) return nullptr;
  w->created = true;
  CalcClientRectAtCreation(w);
  if ((w = FindWindowRecord(hwnd)) == nullptr) return nullptr;
  if (SendToWindow(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // After WM_NCCREATE has succeeded, a refusal takes the full route, with WM_DESTROY as well.
    DestroyWindow(hwnd);
    return nullptr;
  }
  if ((w = FindWindowRecord(hwnd)) == nullptr || w->destroying) return nullptr;
  SendToWindow(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(w->clientRect), Height(w->clientRect)));
  if ((w = FindWindowRecord(hwnd)) == nullptr) return nullptr;
  // The client rectangle is relative to the window, so the two offsets add up: a window at 100
  // with its client area at 4 reports 104. Both are read again here because the WM_SIZE handler
  // may have moved the window.
  SendToWindow(hwnd, WM_MOVE, 0,
               MAKELPARAM(static_cast<WORD>(w->windowRect.left + w->clientRect.left),
                          static_cast<WORD>(w->windowRect.top + w->clientRect.top)));
  if ((w = FindWindowRecord(hwnd)) == nullptr) return nullptr;
  if (!top_level) NotifyParents(w, WM_CREATE);
  if (FindWindowRecord(hwnd) == nullptr) return nullptr;
  if (style & WS_VISIBLE) {
    if (style & WS_MINIMIZE) ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else ShowWindow(hwnd, SW_SHOW);
  } else if (style & WS_MINIMIZE) {
    // Hidden and minimized: only the state is recorded, and the window is not shown.
    if ((w = FindWindowRecord(hwnd)) != nullptr) {
      w->iconic = true;
      w->style |= WS_MINIMIZE;
    }
  }
  return FindWindowRecord(hwnd) != nullptr ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w == DesktopWindowRecord()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->destroying || w->dead) return TRUE;  // already on its way
  w->destroying = true;
  if (!IsTopLevel(w)) NotifyParents(w, WM_DESTROY);

  // Owned windows go first (their owner's destruction takes them along).
  std::vector<HWND> owned;
  // Handles are collected first, since destroying a window changes the desktop's list. Windows
  // owned by these in turn are handled by the recursive call.
  for (Window* t : DesktopWindowRecord()->children) {
    if (t->owner == hwnd) owned.push_back(t->hwnd);
  }
  for (HWND o : owned) DestroyWindow(o);

  if ((w = FindWindowRecord(hwnd)) == nullptr) return TRUE;
  if (w->style & WS_VISIBLE) {
    w->destroying = false;  // hiding still needs its messages
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((w = FindWindowRecord(hwnd)) == nullptr) return TRUE;
    w->destroying = true;
  }
  if (IsTopLevel(w) && GetActiveWindow() == hwnd) DeactivateHiddenWindow(w);
  HWND focus = GetFocus();
  // The tests for focus and capture use IsChild, so they must run while the children are still
  // linked to this window.
  if (focus != nullptr && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(nullptr);
  HWND capture = GetCapture();
  if (capture != nullptr && (capture == hwnd || IsChild(hwnd, capture))) ReleaseCapture();

  if ((w = FindWindowRecord(hwnd)) == nullptr) return TRUE;
  // Marks the subtree only now, after hiding, which needs the flag cleared. All of it must be
  // marked before the first WM_DESTROY goes out.
  MarkDestroying(w);
  SendDestroyParentsFirst(hwnd);
  FinishChildrenFirst(hwnd);
  return TRUE;
}

}  // extern "C"
