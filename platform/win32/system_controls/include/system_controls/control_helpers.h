// What every system control does the same way: tell its parent, pick its font and colours,
// and keep a C++ state object per window.
#pragma once

#include <windows.h>

#include <map>
#include <memory>

namespace tallix::win32 {

// WM_COMMAND to the parent with the control's ID and `code`, as every control notifies.
void NotifyParent(HWND control, WORD code);

// The colour query that a control sends its parent before painting (WM_CTLCOLORBTN,
// WM_CTLCOLORSTATIC ...). A parent that does not answer gets the system's default.
HBRUSH QueryControlColor(HWND control, HDC dc, UINT message);

// What DefWindowProc answers to WM_CTLCOLOR*: the 3-D face and the window text colour.
HBRUSH DefaultControlColor(HDC dc, UINT message);

// The font a control draws with: the one it was given with WM_SETFONT, or the system's.
HFONT ControlFontOr(HFONT font);

// One state object per window of a control class, created on WM_NCCREATE and dropped on
// WM_NCDESTROY. A subclassing procedure may outlive neither.
template <typename State>
class PerWindowState {
 public:
  State* Find(HWND hwnd) {
    auto it = states_.find(hwnd);
    return it == states_.end() ? nullptr : it->second.get();
  }
  State* Create(HWND hwnd) {
    auto& slot = states_[hwnd];
    slot = std::make_unique<State>();
    return slot.get();
  }
  void Drop(HWND hwnd) { states_.erase(hwnd); }
  // The window's state, made when WM_NCCREATE arrives. Null for a message that comes before
  // it, which the window procedure leaves to DefWindowProcA.
  State* ForMessage(HWND hwnd, UINT msg) {
    if (State* found = Find(hwnd)) return found;
    return msg == WM_NCCREATE ? Create(hwnd) : nullptr;
  }

 private:
  std::map<HWND, std::unique_ptr<State>> states_;
};

// Whether (x, y) in client coordinates lies in the window's client area.
bool ClientContains(HWND hwnd, POINT client);

}  // namespace tallix::win32
