/*
 * Carries the exchange between a control and its parent, plus the fallbacks used when the parent
 * gives no answer. QueryControlColor asks the parent first, and with no parent or a null reply it
 * uses DefaultControlColor, so painting code gets a brush either way.
 */
#include "system_controls/control_helpers.h"

namespace tallix::win32 {

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

HBRUSH DefaultControlColor(HDC dc, UINT message) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

// Sends `message` synchronously, so text and background colours the parent sets on `dc` are in
// place on return. The brush belongs to the parent or the system, and the caller must not delete
// it.
HBRUSH QueryControlColor(HWND control, HDC dc, UINT message) {
  HWND parent = GetParent(control);
  HBRUSH brush = nullptr;
  if (parent != nullptr) {
    brush = reinterpret_cast<HBRUSH>(
        SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  }
  return brush != nullptr ? brush : DefaultControlColor(dc, message);
}

HFONT ControlFontOr(HFONT font) {
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool ClientContains(HWND hwnd, POINT client) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  return PtInRect(&rect, client) != FALSE;
}

}  // namespace tallix::win32
