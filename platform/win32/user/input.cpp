// Pointer and keyboard input: which window a display event is for, and the messages it makes.
// Mouse messages go to the capture window, else to the window under the pointer after asking
// it WM_NCHITTEST; keys go to the focus window, else to the active window as system keys.
#include "user/input.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "user/focus.h"
#include "user/message_queue.h"
#include "user/painting.h"
#include "user/window_position.h"

namespace tallix::win32 {
namespace {

struct InputState {
  POINT cursor{};
  BYTE keys[256] = {};  // bit 7 down, bit 0 toggled; as the display reported them
  // The keyboard's keys as the thread has read them from its queue (GetKeyState): the state
  // at the key message being handled, not at the latest report. Keys typed quickly arrive
  // together, and Shift must still count for the F10 or the letter pressed under it.
  BYTE keysRead[256] = {};
  HWND capture = nullptr;
  // Double-click detection: the last press.
  HWND lastClickWindow = nullptr;
  UINT lastClickMessage = 0;
  std::uint32_t lastClickTime = 0;
  POINT lastClickPoint{};
  // _TrackMouseEvent
  HWND tracking = nullptr;
  bool trackingNonclient = false;
  bool inMoveLoop = false;
  bool pointerReadByLoop = false;  // a drag loop reads the pointer itself
  bool altCombined = false;  // another key went down while Alt was held
};

InputState& state() {
  static InputState s;
  return s;
}

HWND Handle(Window* w) { return w == nullptr ? nullptr : w->hwnd; }

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Window* DeepestAt(Window* parent, POINT p, bool skip_disabled, const std::vector<HWND>& skip) {
  for (Window* c : parent->children) {
    if (!(c->style & WS_VISIBLE) || c->dead) continue;
    if (std::find(skip.begin(), skip.end(), c->hwnd) != skip.end()) continue;
    if (!Contains(ScreenRectOf(c), p)) continue;
    if (skip_disabled && (c->style & WS_DISABLED) && !IsTopLevel(c)) continue;
    RECT client = Offset(c->clientRect, ScreenRectOf(c).left, ScreenRectOf(c).top);
    if (!c->iconic && Contains(client, p)) {
      Window* deeper = DeepestAt(c, p, skip_disabled, skip);
      if (deeper != nullptr) return deeper;
    }
    return c;
  }
  return nullptr;
}

WPARAM MouseKeyFlags() {
  const BYTE* k = state().keys;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// Index 0 down, 1 up, 2 double click, for each button.
UINT ButtonMessage(MouseButton b, int kind, bool client) {
  static const UINT kClient[3][3] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                     {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                     {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
  static const UINT kNonClient[3][3] = {{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK},
                                        {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK},
                                        {WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK}};
  return (client ? kClient : kNonClient)[static_cast<int>(b)][kind];
}

int ButtonKey(MouseButton b) {
  switch (b) {
    case MouseButton::kLeft: return VK_LBUTTON;
    case MouseButton::kRight: return VK_RBUTTON;
    default: return VK_MBUTTON;
  }
}

// The leave half of _TrackMouseEvent: checked whenever the pointer's window may have changed.
void CheckMouseLeave(HWND under, LRESULT hit) {
  InputState& s = state();
  if (s.tracking == nullptr) return;
  bool still_in = under == s.tracking && ((hit == HTCLIENT) != s.trackingNonclient);
  if (still_in) return;
  HWND left = s.tracking;
  bool nonclient = s.trackingNonclient;
  s.tracking = nullptr;
  PostMessageA(left, nonclient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

void QueueMouse(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  QueueInputMessage(MSG{hwnd, msg, wp, lp, NowMs(), state().cursor});
}

// Asks the window (and then its parents) whether a press on an inactive window activates it.
LRESULT AskMouseActivate(Window* target, Window* top, LRESULT hit, UINT msg) {
  return SendToWindow(target->hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->hwnd),
                      MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
}

void HandleMouse(const DisplayEvent& e) {
  InputState& s = state();
  s.cursor = e.point;
  int kind = 0;  // 0 move, 1 down, 2 up, 3 wheel
  if (e.type == DisplayEvent::Type::kMouseButton) {
    kind = e.down ? 1 : 2;
    BYTE& k = s.keys[ButtonKey(e.button)];
    k = e.down ? static_cast<BYTE>((k ^ 1) | 0x80) : static_cast<BYTE>(k & ~0x80);
  } else if (e.type == DisplayEvent::Type::kMouseWheel) {
    kind = 3;
  }
  if (s.pointerReadByLoop) return;

  Window* cap = FindWindowRecord(s.capture);
  if (cap != nullptr && cap->dead) cap = nullptr;
  LRESULT hit = HTCLIENT;
  Window* target = cap;
  Window* under = InputTargetAt(e.point, &hit);
  CheckMouseLeave(Handle(under), hit);
  if (target == nullptr) {
    target = under;
    if (target == nullptr) {
      // Over a disabled window (or nothing of ours): tell a disabled one why nothing happens.
      Window* disabled = WindowAt(e.point, false);
      if (disabled != nullptr && kind == 1) {
        SendToWindow(disabled->hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(disabled->hwnd),
                     MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(WM_LBUTTONDOWN)));
      }
      return;
    }
  } else {
    hit = HTCLIENT;
  }
  HWND hwnd = target->hwnd;
  bool client = hit == HTCLIENT;
  UINT msg = WM_MOUSEMOVE;
  if (kind == 1 || kind == 2) msg = ButtonMessage(e.button, kind - 1, client);
  if (kind == 3) msg = WM_MOUSEWHEEL;
  else if (kind == 0) msg = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;

  if (cap == nullptr) {
    SendToWindow(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(kind == 3 ? WM_MOUSEMOVE : msg)));
    target = FindWindowRecord(hwnd);
    if (target == nullptr) return;
  }

  if (kind == 1) {
    Window* top = TopLevelOf(target);
    if (top != nullptr && top->hwnd != GetActiveWindow() && !(top->exStyle & WS_EX_NOACTIVATE)) {
      LRESULT ma = AskMouseActivate(target, top, hit, msg);
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) ActivateTopLevel(top, WA_CLICKACTIVE);
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return;
      target = FindWindowRecord(hwnd);
      if (target == nullptr) return;
    }
    // Double clicks: same button, same window, soon enough and near enough.
    bool wants = !client || (target->cls != nullptr && (target->cls->wc.style & CS_DBLCLKS));
    std::uint32_t now = NowMs();
    bool near = std::abs(e.point.x - s.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                std::abs(e.point.y - s.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (wants && s.lastClickWindow == hwnd && s.lastClickMessage == msg && near &&
        now - s.lastClickTime <= GetDoubleClickTime()) {
      msg = ButtonMessage(e.button, 2, client);
      s.lastClickWindow = nullptr;  // a third press starts over
    } else {
      s.lastClickWindow = hwnd;
      s.lastClickMessage = msg;
      s.lastClickTime = now;
      s.lastClickPoint = e.point;
    }
  }

  if (kind == 3) {
    // The wheel goes to the focus window, screen coordinates.
    HWND focus = GetFocus();
    QueueMouse(focus != nullptr ? focus : hwnd, WM_MOUSEWHEEL,
               MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(e.wheelDelta)),
               PointParam(e.point));
    return;
  }
  if (client) {
    POINT p = e.point;
    POINT origin = ClientOriginOnScreen(target);
    p.x -= origin.x;
    p.y -= origin.y;
    QueueMouse(hwnd, msg, MouseKeyFlags(), PointParam(p));
  } else {
    QueueMouse(hwnd, msg, static_cast<WPARAM>(hit), PointParam(e.point));
  }
}

// One key going down or up in a key state table; a side's key (left Shift) moves the key
// both sides share. Returns whether the key was down before.
bool ApplyKeyTransition(BYTE* keys, int vk, bool down) {
  BYTE& k = keys[vk];
  const bool was_down = (k & 0x80) != 0;
  k = down ? static_cast<BYTE>((was_down ? k : (k ^ 1)) | 0x80) : static_cast<BYTE>(k & ~0x80);
  for (int side : {VK_LSHIFT, VK_RSHIFT}) if (vk == side) keys[VK_SHIFT] = k;
  for (int side : {VK_LCONTROL, VK_RCONTROL}) if (vk == side) keys[VK_CONTROL] = k;
  for (int side : {VK_LMENU, VK_RMENU}) if (vk == side) keys[VK_MENU] = k;
  return was_down;
}

bool IsMouseButtonKey(int vk) { return vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || vk == 5 || vk == 6; }

void HandleKey(const DisplayEvent& e) {
  InputState& s = state();
  int vk = e.virtualKey & 0xFF;
  const bool was_down = ApplyKeyTransition(s.keys, vk, e.down);

  bool alt = (s.keys[VK_MENU] & 0x80) != 0;
  bool control = (s.keys[VK_CONTROL] & 0x80) != 0;
  bool is_alt_key = vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
  if (is_alt_key && e.down && !was_down) s.altCombined = false;
  if (!is_alt_key && e.down && alt) s.altCombined = true;
  HWND target = GetFocus();
  bool sys = (alt && !control) || vk == VK_F10 || (is_alt_key && !control);
  // Alt released after it served a combination is an ordinary key release; alone it is a
  // system key (the one that would open the menu).
  if (is_alt_key && !e.down && s.altCombined) sys = false;
  if (target == nullptr) {
    target = GetActiveWindow();
    sys = true;  // no focus: the active window gets system keys
  }
  if (target == nullptr) {
    ApplyKeyTransition(s.keysRead, vk, e.down);  // no message will carry it
    return;
  }
  UINT msg = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = 1;  // repeat count
  if (alt) lp |= 1L << 29;
  if (was_down) lp |= 1L << 30;
  if (!e.down) lp |= static_cast<LPARAM>(1u << 31) | (1L << 30);
  QueueInputMessage(MSG{target, msg, static_cast<WPARAM>(vk), static_cast<LPARAM>(static_cast<DWORD>(lp)),
                        NowMs(), s.cursor});
}

Window* TopLevelForDisplay(DisplayWindowId id) {
  if (id == kNoDisplayWindow) return nullptr;  // the windows never shown have that id too
  for (Window* t : DesktopWindowRecord()->children) {
    if (t->display == id) return t;
  }
  return nullptr;
}

void HandleDisplayEvent(const DisplayEvent& e) {
  switch (e.type) {
    case DisplayEvent::Type::kMouseMove:
    case DisplayEvent::Type::kMouseButton:
    case DisplayEvent::Type::kMouseWheel:
      HandleMouse(e);
      break;
    case DisplayEvent::Type::kKey:
      HandleKey(e);
      break;
    case DisplayEvent::Type::kExpose:
      if (Window* t = TopLevelForDisplay(e.window)) ExposeTopLevel(t, e.rect);
      break;
    case DisplayEvent::Type::kCloseRequest:
      if (Window* t = TopLevelForDisplay(e.window)) PostMessageA(t->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case DisplayEvent::Type::kFocusIn:
      if (Window* t = TopLevelForDisplay(e.window)) {
        if (t->hwnd != GetActiveWindow() && !(t->style & WS_DISABLED)) ActivateTopLevel(t, WA_ACTIVE);
      }
      break;
    case DisplayEvent::Type::kFocusOut:
      break;  // losing the display's focus to another program is not modelled
    case DisplayEvent::Type::kWindowMoved:
      if (Window* t = TopLevelForDisplay(e.window)) MovedByDisplay(t, e.point);
      break;
  }
}

}  // namespace

void ProcessDisplayEvents() {
  std::vector<DisplayEvent> events;
  CurrentDisplay().PollEvents(events);
  for (const DisplayEvent& e : events) HandleDisplayEvent(e);
}

POINT CursorPosition() { return state().cursor; }

void KeyMessageRead(const MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!down && msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) return;
  ApplyKeyTransition(state().keysRead, static_cast<int>(msg.wParam & 0xFF), down);
}

Window* WindowAt(POINT p, bool skip_disabled) {
  return DeepestAt(DesktopWindowRecord(), p, skip_disabled, {});
}

Window* InputTargetAt(POINT p, LRESULT* hit) {
  std::vector<HWND> transparent;
  for (int guard = 0; guard < 64; ++guard) {
    Window* w = DeepestAt(DesktopWindowRecord(), p, true, transparent);
    if (w == nullptr) return nullptr;
    Window* top = TopLevelOf(w);
    if (top != nullptr && (top->style & WS_DISABLED)) return nullptr;
    HWND h = w->hwnd;
    LRESULT r = SendToWindow(h, WM_NCHITTEST, 0, PointParam(p));
    if (FindWindowRecord(h) == nullptr) return nullptr;
    if (r != HTTRANSPARENT) {
      *hit = r;
      return FindWindowRecord(h);
    }
    transparent.push_back(h);
  }
  return nullptr;
}

void ForgetWindowInInput(Window* w) {
  InputState& s = state();
  if (s.capture == w->hwnd) {
    s.capture = nullptr;
    CurrentDisplay().Capture(kNoDisplayWindow, false);
  }
  if (s.tracking == w->hwnd) s.tracking = nullptr;
  if (s.lastClickWindow == w->hwnd) s.lastClickWindow = nullptr;
  ForgetWindowInFocus(w);
}

namespace {

// One step of a move loop: the window hears WM_MOVING, goes where it was asked (or where
// WM_MOVING changed that to), and paints what the move uncovered before the loop waits again.
void MoveTopLevelTo(HWND top_hwnd, RECT want) {
  RECT now{};
  GetWindowRect(top_hwnd, &now);
  if (want.left == now.left && want.top == now.top) return;
  SendToWindow(top_hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&want));
  SetWindowPos(top_hwnd, nullptr, want.left, want.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateWindow(top_hwnd);
}

// Where the pointer waits while the keyboard moves a window: the middle of the caption, or of
// the window when it has none.
POINT KeyboardMoveAnchor(const Window* top) {
  const RECT& r = top->windowRect;
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if ((top->style & WS_CAPTION) == WS_CAPTION) {
    p.y = r.top + std::max(0, static_cast<int>(top->clientRect.top)) / 2;
  }
  return p;
}

}  // namespace

void RunKeyboardMoveLoop(HWND hwnd) {
  InputState& s = state();
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || s.inMoveLoop) return;
  Window* top = TopLevelOf(w);
  if (top == nullptr || top->iconic) return;
  const HWND top_hwnd = top->hwnd;
  const RECT start = top->windowRect;
  // The distance one arrow key moves the window.
  constexpr int kStep = 8;

  SendToWindow(top_hwnd, WM_ENTERSIZEMOVE, 0, 0);
  if (FindWindowRecord(top_hwnd) == nullptr) return;
  SetCapture(top_hwnd);
  s.inMoveLoop = true;
  POINT last = KeyboardMoveAnchor(top);
  SetCursorPos(last.x, last.y);
  SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));

  // Input belongs to the loop until Enter or a click keeps the new place, or Escape or the
  // right button puts the window back; anything else in the queue is dispatched as usual.
  bool cancelled = false;
  bool quit = false;
  int quitCode = 0;
  for (bool done = false; !done;) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      WaitForInput();
      continue;
    }
    if (FindWindowRecord(top_hwnd) == nullptr || GetCapture() != top_hwnd) break;
    int dx = 0, dy = 0;
    switch (msg.message) {
      case WM_QUIT:
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        done = true;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        switch (msg.wParam) {
          case VK_LEFT: dx = -kStep; break;
          case VK_RIGHT: dx = kStep; break;
          case VK_UP: dy = -kStep; break;
          case VK_DOWN: dy = kStep; break;
          case VK_RETURN: done = true; break;
          case VK_ESCAPE: done = cancelled = true; break;
          default: break;
        }
        break;
      case WM_MOUSEMOVE:
        dx = msg.pt.x - last.x;
        dy = msg.pt.y - last.y;
        last = msg.pt;
        break;
      case WM_LBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
        done = true;
        break;
      case WM_RBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        done = cancelled = true;
        break;
      default:
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) break;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) break;
        if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) break;
        DispatchMessageA(&msg);
        break;
    }
    if ((dx != 0 || dy != 0) && FindWindowRecord(top_hwnd) != nullptr) {
      RECT now{};
      GetWindowRect(top_hwnd, &now);
      MoveTopLevelTo(top_hwnd, Offset(now, dx, dy));
      if (msg.message != WM_MOUSEMOVE) {
        // The pointer rides along with the window, as it does under the mouse.
        last = POINT{last.x + dx, last.y + dy};
        SetCursorPos(last.x, last.y);
      }
    }
  }
  s.inMoveLoop = false;
  if (cancelled && FindWindowRecord(top_hwnd) != nullptr) MoveTopLevelTo(top_hwnd, start);
  if (GetCapture() == top_hwnd) ReleaseCapture();
  if (FindWindowRecord(top_hwnd) != nullptr) SendToWindow(top_hwnd, WM_EXITSIZEMOVE, 0, 0);
  if (quit) PostQuitMessage(quitCode);
}

void RunMoveLoop(HWND hwnd) {
  InputState& s = state();
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || s.inMoveLoop) return;
  Window* top = TopLevelOf(w);
  if (top == nullptr) return;
  HWND top_hwnd = top->hwnd;
  if (top->display != kNoDisplayWindow && CurrentDisplay().BeginSystemMove(top->display)) {
    // The window manager moves the window and keeps the release of the button: for us the
    // button is up now, or the next move would look like a drag with the button held.
    s.keys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
    return;
  }

  POINT start_pointer = s.cursor;
  bool left = (s.keys[VK_LBUTTON] & 0x80) != 0;
  CurrentDisplay().QueryPointer(&start_pointer, &left);
  RECT start = top->windowRect;
  SendToWindow(top_hwnd, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(top_hwnd);
  s.inMoveLoop = true;
  s.pointerReadByLoop = true;
  while (left) {
    ProcessDisplayEvents();
    POINT p = s.cursor;
    bool down = (s.keys[VK_LBUTTON] & 0x80) != 0;
    if (CurrentDisplay().QueryPointer(&p, &down)) {
      s.cursor = p;
    }
    if (FindWindowRecord(top_hwnd) == nullptr || GetCapture() != top_hwnd) break;
    MoveTopLevelTo(top_hwnd, Offset(start, SaturatingSub(p.x, start_pointer.x), SaturatingSub(p.y, start_pointer.y)));
    if (!down) break;
    // A short wait: without a window manager the display reports no motion during a drag,
    // so the pointer is read again on every pass.
    PresentAllWindows();
    CurrentDisplay().WaitEvents(10);
  }
  s.inMoveLoop = false;
  s.pointerReadByLoop = false;
  s.keys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
  if (GetCapture() == top_hwnd) ReleaseCapture();
  if (FindWindowRecord(top_hwnd) != nullptr) SendToWindow(top_hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HWND WINAPI SetCapture(HWND hwnd) {
  InputState& s = state();
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead) return nullptr;
  HWND old = s.capture;
  if (old == hwnd) return old;
  s.capture = hwnd;
  Window* top = TopLevelOf(w);
  CurrentDisplay().Capture(top != nullptr ? top->display : kNoDisplayWindow, true);
  if (old != nullptr) SendToWindow(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL WINAPI ReleaseCapture(void) {
  InputState& s = state();
  HWND old = s.capture;
  if (old == nullptr) return TRUE;
  s.capture = nullptr;
  CurrentDisplay().Capture(kNoDisplayWindow, false);
  SendToWindow(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture(void) { return state().capture; }

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  InputState& s = state();
  if (tme == nullptr || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (tme->dwFlags & TME_QUERY) {
    tme->dwFlags = s.tracking != nullptr ? (TME_LEAVE | (s.trackingNonclient ? TME_NONCLIENT : 0)) : 0;
    tme->hwndTrack = s.tracking;
    tme->dwHoverTime = 0;
    return TRUE;
  }
  Window* w = FindWindowRecord(tme->hwndTrack);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!(tme->dwFlags & TME_LEAVE)) return TRUE;  // hover tracking is not provided
  bool nonclient = (tme->dwFlags & TME_NONCLIENT) != 0;
  if (tme->dwFlags & TME_CANCEL) {
    if (s.tracking == tme->hwndTrack && s.trackingNonclient == nonclient) s.tracking = nullptr;
    return TRUE;
  }
  // The pointer must be in the part asked for now; if it is not, the leave is immediate.
  LRESULT hit = HTNOWHERE;
  Window* under = InputTargetAt(s.cursor, &hit);
  if (s.tracking != nullptr && s.tracking != tme->hwndTrack) CheckMouseLeave(nullptr, HTNOWHERE);
  s.tracking = tme->hwndTrack;
  s.trackingNonclient = nonclient;
  HWND under_hwnd = under != nullptr ? under->hwnd : nullptr;
  if (GetCapture() == tme->hwndTrack && under_hwnd == nullptr) under_hwnd = nullptr;
  CheckMouseLeave(under_hwnd, hit);
  return TRUE;
}

BOOL WINAPI _TrackMouseEvent(LPTRACKMOUSEEVENT tme) { return TrackMouseEvent(tme); }

SHORT WINAPI GetKeyState(int vk) {
  // Mouse buttons are kept as reported: the move loops read and release them without messages.
  const InputState& s = state();
  BYTE k = IsMouseButtonKey(vk & 0xFF) ? s.keys[vk & 0xFF] : s.keysRead[vk & 0xFF];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

SHORT WINAPI GetAsyncKeyState(int vk) { return static_cast<SHORT>((state().keys[vk & 0xFF] & 0x80) ? 0x8000 : 0); }

BOOL WINAPI GetCursorPos(LPPOINT p) {
  if (p == nullptr) return FALSE;
  *p = state().cursor;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
  state().cursor = POINT{x, y};
  CurrentDisplay().WarpPointer(POINT{x, y});
  return TRUE;
}

HWND WINAPI WindowFromPoint(POINT p) {
  Window* w = WindowAt(p, true);
  if (w == nullptr) return nullptr;
  Window* top = TopLevelOf(w);
  if (top != nullptr && (top->style & WS_DISABLED)) return nullptr;
  return w->hwnd;
}

HWND WINAPI ChildWindowFromPointEx(HWND parent, POINT p, UINT flags) {
  Window* w = FindWindowRecord(parent);
  if (w == nullptr) return nullptr;
  RECT client{0, 0, Width(w->clientRect), Height(w->clientRect)};
  if (!Contains(client, p)) return nullptr;
  POINT origin = ClientOriginOnScreen(w);
  POINT screen{SaturatingAdd(p.x, origin.x), SaturatingAdd(p.y, origin.y)};
  for (Window* c : w->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    if (Contains(ScreenRectOf(c), screen)) return c->hwnd;
  }
  return parent;
}

HWND WINAPI ChildWindowFromPoint(HWND parent, POINT p) { return ChildWindowFromPointEx(parent, p, CWP_ALL); }

}  // extern "C"
