// The system's button class. A press captures the mouse; the button shows pressed exactly
// while the pointer is over it; releasing over it clicks (BN_CLICKED to the parent). The space
// bar presses on key down and clicks on key up. Painting is in button_paint.cpp.
#include "system_controls/button_state.h"
#include "system_controls/control_classes.h"
#include "system_controls/control_helpers.h"

namespace tallix::win32 {
namespace {

PerWindowState<ButtonState>& States() {
  static PerWindowState<ButtonState> states;
  return states;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// Draws now, as Windows does for state changes (not through WM_PAINT).
void PaintNow(HWND hwnd, const ButtonState& state, UINT action) {
  if (!IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) return;
  PaintButton(hwnd, dc, state, action);
  ReleaseDC(hwnd, dc);
}

void SetPushed(HWND hwnd, ButtonState& state, bool pushed) {
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  const DWORD style = StyleOf(hwnd);
  if (style & BS_NOTIFY) NotifyParent(hwnd, pushed ? BN_HILITE : BN_UNHILITE);
  PaintNow(hwnd, state, ODA_SELECT);
}

// What a click does to the button itself before the parent hears of it.
void ApplyClick(HWND hwnd, ButtonState& state) {
  const DWORD type = ButtonType(StyleOf(hwnd));
  if (type == BS_AUTOCHECKBOX) {
    state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (type == BS_AUTO3STATE) {
    state.check = (state.check + 1) % 3;
  } else if (type == BS_AUTORADIOBUTTON) {
    state.check = BST_CHECKED;
    // The other automatic radio buttons of the group are cleared.
    HWND parent = GetParent(hwnd);
    for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other != nullptr && other != hwnd;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
      if (ButtonType(StyleOf(other)) == BS_AUTORADIOBUTTON) SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  } else {
    return;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Ends a press. Only a release while the button still shows pressed is a click.
void EndPress(HWND hwnd, ButtonState& state, bool click) {
  const bool wasPushed = state.pushed;
  const bool byMouse = state.trackingMouse;
  state.trackingMouse = false;
  state.trackingSpace = false;
  SetPushed(hwnd, state, false);
  if (byMouse && GetCapture() == hwnd) ReleaseCapture();
  if (click && wasPushed && IsWindow(hwnd)) {
    ApplyClick(hwnd, state);
    NotifyParent(hwnd, BN_CLICKED);
  }
}

void BeginMousePress(HWND hwnd, ButtonState& state) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus may have run code that destroyed us.
  if (!IsWindow(hwnd) || States().Find(hwnd) != &state) return;
  state.trackingMouse = true;
  SetCapture(hwnd);
  SetPushed(hwnd, state, true);
}

UINT DlgCodeFor(DWORD style) {
  switch (ButtonType(style)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  ButtonState* state = States().ForMessage(hwnd, msg);
  if (state == nullptr) return DefWindowProcA(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCDESTROY: {
      LRESULT result = DefWindowProcA(hwnd, msg, wp, lp);
      States().Drop(hwnd);
      return result;
    }
    case WM_GETDLGCODE:
      return DlgCodeFor(StyleOf(hwnd));

    case WM_ERASEBKGND:
      // An owner-drawn button erases with the brush its parent gives for it; the parent is
      // asked again when the face is painted. Every other face is painted whole in WM_PAINT,
      // and erasing first would only flicker.
      if (ButtonType(StyleOf(hwnd)) == BS_OWNERDRAW && wp != 0) {
        HDC dc = reinterpret_cast<HDC>(wp);
        HBRUSH brush = QueryControlColor(hwnd, dc, WM_CTLCOLORBTN);
        if (!IsWindow(hwnd)) return 1;
        RECT rect;
        GetClientRect(hwnd, &rect);
        FillRect(dc, &rect, brush);
      }
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc != nullptr) PaintButton(hwnd, dc, *state, ODA_DRAWENTIRE);
      EndPaint(hwnd, &ps);
      return 0;
    }

    case WM_LBUTTONDBLCLK: {
      const DWORD style = StyleOf(hwnd);
      const DWORD type = ButtonType(style);
      // Owner-drawn and radio buttons report a double click instead of a second press, and so
      // does any button with BS_NOTIFY.
      if ((style & BS_NOTIFY) || type == BS_OWNERDRAW || type == BS_USERBUTTON || IsRadioType(type)) {
        NotifyParent(hwnd, BN_DOUBLECLICKED);
        return 0;
      }
      BeginMousePress(hwnd, *state);
      return 0;
    }
    case WM_LBUTTONDOWN:
      BeginMousePress(hwnd, *state);
      return 0;
    case WM_MOUSEMOVE:
      if (state->trackingMouse && GetCapture() == hwnd) {
        SetPushed(hwnd, *state, ClientContains(hwnd, {static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))}));
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->trackingMouse) {
        const bool inside =
            ClientContains(hwnd, {static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))});
        EndPress(hwnd, *state, inside);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Someone else took the mouse: the press ends without a click.
      if (state->trackingMouse && reinterpret_cast<HWND>(lp) != hwnd) {
        state->trackingMouse = false;
        SetPushed(hwnd, *state, false);
      }
      return 0;
    case WM_CANCELMODE:
      if (state->trackingMouse || state->trackingSpace) EndPress(hwnd, *state, false);
      return 0;

    case WM_KEYDOWN:
      if (wp == VK_SPACE && !state->trackingMouse && !state->trackingSpace) {
        state->trackingSpace = true;
        SetPushed(hwnd, *state, true);
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_KEYUP:
      if (wp == VK_SPACE && state->trackingSpace) {
        EndPress(hwnd, *state, true);
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_CHAR:
      // The space's character would only beep.
      if (wp == ' ') return 0;
      return DefWindowProcA(hwnd, msg, wp, lp);

    case WM_SETFOCUS:
      state->focused = true;
      PaintNow(hwnd, *state, ODA_FOCUS);
      if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      // A dialog parent moves the default-button look to or away from us; any other parent
      // leaves the message to DefWindowProc, which ignores it.
      SendMessageA(GetParent(hwnd), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hwnd), TRUE);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      if (state->trackingMouse || state->trackingSpace) EndPress(hwnd, *state, false);
      if (IsWindow(hwnd)) {
        PaintNow(hwnd, *state, ODA_FOCUS);
        if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      }
      return 0;
    case WM_ENABLE:
    case WM_SETTEXT: {
      LRESULT result = msg == WM_SETTEXT ? DefWindowProcA(hwnd, msg, wp, lp) : 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return msg == WM_SETTEXT ? result : 0;
    }
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);

    case BM_GETCHECK:
      return state->check;
    case BM_SETCHECK: {
      const DWORD type = ButtonType(StyleOf(hwnd));
      // Push buttons have no check state to set.
      if (!IsCheckType(type) && !IsRadioType(type)) return 0;
      UINT check = static_cast<UINT>(wp) & 3;
      if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
      if (check != state->check) {
        state->check = check;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    case BM_GETSTATE:
      return state->AsBmState();
    case BM_SETSTATE:
      SetPushed(hwnd, *state, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      // Only the type changes; the other style bits (BS_NOTIFY, alignment ...) stay.
      const DWORD style = StyleOf(hwnd);
      const DWORD updated = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wp) & BS_TYPEMASK);
      if (updated != style) SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(updated));
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      // As the user's click: the button itself sees the press and release, the parent the click.
      if (IsWindowEnabled(hwnd)) {
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      }
      return 0;
    case BM_GETIMAGE:
      return reinterpret_cast<LRESULT>(state->image);
    case BM_SETIMAGE: {
      HANDLE previous = state->image;
      state->image = reinterpret_cast<HANDLE>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace tallix::win32
