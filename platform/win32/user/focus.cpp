// Keyboard focus, the active top-level window and enabling. The orders of messages follow
// Windows: the old window hears WM_NCACTIVATE and WM_ACTIVATE(WA_INACTIVE) before the new one
// hears them, and WM_KILLFOCUS reaches the old focus just before WM_SETFOCUS reaches the new.
#include <vector>

#include "user/focus.h"
#include "user/message_queue.h"
#include "user/window_position.h"

namespace tallix::win32 {
namespace {

struct FocusState {
  HWND focus = nullptr;
  HWND active = nullptr;
};

FocusState& state() {
  static FocusState s;
  return s;
}

bool IsWithin(HWND hwnd, HWND ancestor) {
  return hwnd != nullptr && (hwnd == ancestor || IsChild(ancestor, hwnd));
}

// Another top-level window to activate when `gone` stops being active: its owner if it can
// take it, else the frontmost visible, enabled one.
Window* Successor(Window* gone) {
  Window* owner = FindWindowRecord(gone->owner);
  if (owner != nullptr && IsTopLevel(owner) && !owner->dead && (owner->style & WS_VISIBLE) &&
      !(owner->style & WS_DISABLED)) {
    return owner;
  }
  for (Window* t : DesktopWindowRecord()->children) {
    if (t != gone && !t->dead && !t->destroying && (t->style & WS_VISIBLE) &&
        !(t->style & WS_DISABLED) && !(t->exStyle & WS_EX_NOACTIVATE) && !(t->style & WS_CHILD)) {
      return t;
    }
  }
  return nullptr;
}

}  // namespace

void ActivateTopLevel(Window* top, WPARAM how) {
  FocusState& s = state();
  HWND new_active = top != nullptr ? top->hwnd : nullptr;
  HWND old_active = s.active;
  if (new_active == old_active) return;
  if (Window* old = FindWindowRecord(old_active); old != nullptr && !old->dead) {
    if (IsWithin(s.focus, old_active)) old->lastFocus = s.focus;
    SendToWindow(old_active, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(new_active));
    SendToWindow(old_active, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old_active) ? 1 : 0),
                 reinterpret_cast<LPARAM>(new_active));
  }
  if (s.active != old_active) return;  // someone activated another window meanwhile
  s.active = new_active;
  if (top == nullptr) {
    if (s.focus != nullptr) SetFocus(nullptr);
    return;
  }
  // Bring it to the front of the other top-level windows.
  auto& tops = DesktopWindowRecord()->children;
  for (auto it = tops.begin(); it != tops.end(); ++it) {
    if (*it == top) {
      tops.erase(it);
      break;
    }
  }
  auto pos = tops.begin();
  if (!(top->exStyle & WS_EX_TOPMOST)) {
    while (pos != tops.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
  }
  tops.insert(pos, top);
  // The display raises it and gives it the keyboard too, so that what is seen on top is what
  // input finds on top.
  if (IsReallyVisible(top) && !top->iconic) ShowOnDisplay(top, true);
  if (old_active == nullptr) SendToWindow(new_active, WM_ACTIVATEAPP, TRUE, 0);
  SendToWindow(new_active, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old_active));
  SendToWindow(new_active, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(new_active) ? 1 : 0),
               reinterpret_cast<LPARAM>(old_active));
  // The old focus cannot stay inside a window that is no longer active.
  if (s.active == new_active && s.focus != nullptr && !IsWithin(s.focus, new_active)) SetFocus(nullptr);
}

void ActivateShownWindow(Window* top, bool activate) {
  if (!activate || (top->exStyle & WS_EX_NOACTIVATE) || (top->style & WS_CHILD)) return;
  ActivateTopLevel(top, WA_ACTIVE);
}

void DeactivateHiddenWindow(Window* top) {
  if (state().active != top->hwnd) return;
  ActivateTopLevel(Successor(top), WA_ACTIVE);
}

void ForgetWindowInFocus(Window* w) {
  FocusState& s = state();
  if (s.focus == w->hwnd) s.focus = nullptr;
  if (s.active == w->hwnd) {
    s.active = nullptr;
    Window* next = Successor(w);
    if (next != nullptr) ActivateTopLevel(next, WA_ACTIVE);
  }
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HWND WINAPI GetFocus(void) { return state().focus; }
HWND WINAPI GetActiveWindow(void) { return state().active; }
HWND WINAPI GetForegroundWindow(void) { return state().active; }

HWND WINAPI SetFocus(HWND hwnd) {
  FocusState& s = state();
  HWND old = s.focus;
  if (hwnd == nullptr) {
    if (old == nullptr) return nullptr;
    s.focus = nullptr;
    SendToWindow(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead || w == DesktopWindowRecord()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (hwnd == old) return old;
  // A window inside a disabled or minimised top-level window cannot take the keyboard.
  Window* top = TopLevelOf(w);
  for (Window* a = w; a != nullptr && a != DesktopWindowRecord(); a = a->parent) {
    if ((a->style & WS_DISABLED) || a->iconic) return nullptr;
  }
  if (top != nullptr && top->hwnd != s.active) {
    ActivateTopLevel(top, WA_ACTIVE);
    if (FindWindowRecord(hwnd) == nullptr || s.focus == hwnd) return old;
    old = s.focus;
  }
  s.focus = hwnd;
  if (old != nullptr) SendToWindow(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (s.focus == hwnd) SendToWindow(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
  HWND old = state().active;
  Window* w = FindWindowRecord(hwnd);
  if (hwnd == nullptr) {
    ActivateTopLevel(nullptr, WA_INACTIVE);
    return old;
  }
  if (w == nullptr || w->dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Window* top = TopLevelOf(w);
  if (top == nullptr || (top->style & WS_DISABLED)) return nullptr;
  ActivateTopLevel(top, WA_ACTIVE);
  return old;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == hwnd; }

BOOL WINAPI BringWindowToTop(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->parent == nullptr) return FALSE;
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (!!enable == !was_disabled) return was_disabled;
  if (!enable) {
    SendToWindow(hwnd, WM_CANCELMODE, 0, 0);
    w = FindWindowRecord(hwnd);
    if (w == nullptr) return was_disabled;
    w->style |= WS_DISABLED;
    // Only the disabled window itself gives up the focus. A focused control inside it keeps
    // it until activation moves on, so that the window can remember it on WM_ACTIVATE and
    // give it back when it is enabled and active again (an owner under a modal dialog).
    if (state().focus == hwnd) SetFocus(nullptr);
    if (GetCapture() != nullptr && IsWithin(GetCapture(), hwnd)) ReleaseCapture();
  } else {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
  }
  SendToWindow(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

}  // extern "C"
