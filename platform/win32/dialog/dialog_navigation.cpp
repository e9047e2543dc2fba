// The dialog manager's part of moving among controls: the default-button rule as the focus
// moves, and the items by ID. Tab stops and groups are the window layer's (control_navigation).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog/dialog_manager.h"
#include "user/control_navigation.h"

namespace tallix::win32 {
namespace {

UINT DlgCode(HWND hwnd) { return static_cast<UINT>(SendMessageA(hwnd, WM_GETDLGCODE, 0, 0)); }

void SetButtonStyle(HWND button, DWORD type) {
  SendMessageA(button, BM_SETSTYLE, type, TRUE);
}

}  // namespace

// Starts with the window itself and returns the nearest one that has a dialog record, so a control
// in a nested dialog finds the inner dialog. GetParent gives the owner of a popup, so the walk can
// pass from a popup to its owner; the depth limit bounds it.
HWND EnclosingDialog(HWND hwnd) {
  for (int depth = 0; hwnd != nullptr && depth < 1000; ++depth) {
    if (FindDialog(hwnd) != nullptr) return hwnd;
    hwnd = GetParent(hwnd);
  }
  return nullptr;
}

// Changes only how buttons look, not defId, so the default ID can take the look back once focus
// leaves the push buttons.
void DialogControlFocused(HWND dialog, HWND control) {
  DialogInfo* info = FindDialog(dialog);
  if (info == nullptr || control == nullptr) return;
  const UINT code = DlgCode(control);
  const std::vector<HWND> children = ChildWindows(dialog);
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    // The focused push button is the one Enter presses, so it alone looks default.
    for (HWND child : children) {
      if (child != control && (DlgCode(child) & DLGC_DEFPUSHBUTTON)) SetButtonStyle(child, BS_PUSHBUTTON);
    }
    if (code & DLGC_UNDEFPUSHBUTTON) SetButtonStyle(control, BS_DEFPUSHBUTTON);
    return;
  }
  // Focus is on something other than a push button, so the look returns to the default ID. With
  // defId 1, moving from button 2 to an edit field makes button 2 plain and button 1 default
  // again.
  HWND defButton = info->defId != 0 ? GetDlgItem(dialog, static_cast<int>(info->defId)) : nullptr;
  for (HWND child : children) {
    if (child != defButton && (DlgCode(child) & DLGC_DEFPUSHBUTTON)) SetButtonStyle(child, BS_PUSHBUTTON);
  }
  if (defButton != nullptr && (DlgCode(defButton) & DLGC_UNDEFPUSHBUTTON)) {
    SetButtonStyle(defButton, BS_DEFPUSHBUTTON);
  }
}

void DialogSetFocus(HWND dialog, HWND control) {
  if (control == nullptr) return;
  const UINT code = DlgCode(control);
  // Selects the whole text (0 to -1), so typing replaces what an edit field held.
  if (code & DLGC_HASSETSEL) SendMessageA(control, 0x00B1 /* EM_SETSEL */, 0, -1);
  SetFocus(control);
  DialogControlFocused(dialog, control);
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  // A missing control and a control that answers 0 look the same to the caller.
  return item != nullptr ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item != nullptr && SetWindowTextA(item, lpString);
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (item == nullptr) {
    // Leaves the caller with an empty string, not an uninitialized buffer, when the control does
    // not exist.
    if (lpString != nullptr && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, lpString, cchMax));
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  // The longest text, "-2147483648", takes 12 bytes with its terminator.
  char text[16];
  if (bSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
  } else {
    std::snprintf(text, sizeof text, "%u", uValue);
  }
  return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Starts as failure and turns TRUE only at the end, so the caller can tell a real 0 from text
  // that is no number.
  if (lpTranslated) *lpTranslated = FALSE;
  char text[64];
  if (GetDlgItemTextA(hDlg, nIDDlgItem, text, sizeof text) == 0) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  char* end = nullptr;
  errno = 0;
  const long long value = bSigned ? std::strtoll(p, &end, 10) : static_cast<long long>(std::strtoull(p, &end, 10));
  while (end && *end == ' ') ++end;
  // Rejects text without digits, text with anything but blanks after the number ("12 " passes,
  // "12a" does not) and values too large for 64 bits.
  if (end == p || (end && *end != '\0') || errno == ERANGE) return 0;
  // strtoull accepts a minus sign and wraps the value: "-18446744073709551615" would come out as
  // 1, inside the range, so the sign is tested separately.
  if (bSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > UINT32_MAX || *p == '-')) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return static_cast<UINT>(value);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (item == nullptr) return FALSE;
  SendMessageA(item, BM_SETCHECK, uCheck, 0);
  // TRUE means the control exists; the answer to BM_SETCHECK is not looked at.
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  // A missing control reads as 0, the same as an unchecked button.
  return static_cast<UINT>(SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

}  // extern "C"
