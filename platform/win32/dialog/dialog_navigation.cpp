// Moving among a dialog's controls: tab stops, groups, and the items by ID. Controls are the
// dialog's children in z-order, which is their creation order.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog/dialog_manager.h"

namespace tallix::win32 {
namespace {

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  // Bounded, so that a broken sibling chain can never loop forever.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr && children.size() < 100000;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// By the control's own styles: a dialog is still hidden while WM_INITDIALOG chooses the focus.
bool CanTakeFocus(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

UINT DlgCode(HWND hwnd) { return static_cast<UINT>(SendMessageA(hwnd, WM_GETDLGCODE, 0, 0)); }

// The control of `dialog` that stands for `hwnd`: itself, or its ancestor that is a direct
// child of the dialog (a focused part of a composite control).
HWND DirectChild(HWND dialog, HWND hwnd) {
  while (hwnd != nullptr && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  return hwnd;
}

int IndexOf(const std::vector<HWND>& list, HWND hwnd) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == hwnd) return static_cast<int>(i);
  }
  return -1;
}

void SetButtonStyle(HWND button, DWORD type) {
  SendMessageA(button, BM_SETSTYLE, type, TRUE);
}

}  // namespace

HWND EnclosingDialog(HWND hwnd) {
  for (int depth = 0; hwnd != nullptr && depth < 1000; ++depth) {
    if (FindDialog(hwnd) != nullptr) return hwnd;
    hwnd = GetParent(hwnd);
  }
  return nullptr;
}

void DialogControlFocused(HWND dialog, HWND control) {
  DialogInfo* info = FindDialog(dialog);
  if (info == nullptr || control == nullptr) return;
  const UINT code = DlgCode(control);
  const std::vector<HWND> children = ChildrenOf(dialog);
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    // The focused push button is the one Enter presses, so it alone looks default.
    for (HWND child : children) {
      if (child != control && (DlgCode(child) & DLGC_DEFPUSHBUTTON)) SetButtonStyle(child, BS_PUSHBUTTON);
    }
    if (code & DLGC_UNDEFPUSHBUTTON) SetButtonStyle(control, BS_DEFPUSHBUTTON);
    return;
  }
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
  if (code & DLGC_HASSETSEL) SendMessageA(control, 0x00B1 /* EM_SETSEL */, 0, -1);
  SetFocus(control);
  DialogControlFocused(dialog, control);
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return nullptr;
  const std::vector<HWND> children = ChildrenOf(hDlg);
  if (children.empty()) return nullptr;
  const int n = static_cast<int>(children.size());
  const int step = bPrevious ? -1 : 1;
  int start = IndexOf(children, DirectChild(hDlg, hCtl));
  if (start < 0) start = bPrevious ? 0 : n - 1;  // from "before the first" / "after the last"
  for (int k = 1; k <= n; ++k) {
    HWND candidate = children[static_cast<size_t>(((start + step * k) % n + n) % n)];
    if ((StyleOf(candidate) & WS_TABSTOP) && CanTakeFocus(candidate)) return candidate;
  }
  return hCtl;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return nullptr;
  const std::vector<HWND> children = ChildrenOf(hDlg);
  if (children.empty()) return nullptr;
  int at = IndexOf(children, DirectChild(hDlg, hCtl));
  if (at < 0) at = 0;
  // The group runs from the nearest WS_GROUP control at or before `at` up to the next one.
  int first = at;
  while (first > 0 && !(StyleOf(children[static_cast<size_t>(first)]) & WS_GROUP)) --first;
  int end = at + 1;
  const int n = static_cast<int>(children.size());
  while (end < n && !(StyleOf(children[static_cast<size_t>(end)]) & WS_GROUP)) ++end;
  const int size = end - first;
  const int step = bPrevious ? -1 : 1;
  for (int k = 1; k < size; ++k) {
    const int index = first + (((at - first) + step * k) % size + size) % size;
    HWND candidate = children[static_cast<size_t>(index)];
    if (CanTakeFocus(candidate)) return candidate;
  }
  return children[static_cast<size_t>(at)];
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item != nullptr ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item != nullptr && SetWindowTextA(item, lpString);
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (item == nullptr) {
    if (lpString != nullptr && cchMax > 0) lpString[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, lpString, cchMax));
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  char text[16];
  if (bSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
  } else {
    std::snprintf(text, sizeof text, "%u", uValue);
  }
  return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  if (lpTranslated) *lpTranslated = FALSE;
  char text[64];
  if (GetDlgItemTextA(hDlg, nIDDlgItem, text, sizeof text) == 0) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  char* end = nullptr;
  errno = 0;
  const long long value = bSigned ? std::strtoll(p, &end, 10) : static_cast<long long>(std::strtoull(p, &end, 10));
  while (end && *end == ' ') ++end;
  if (end == p || (end && *end != '\0') || errno == ERANGE) return 0;
  if (bSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > UINT32_MAX || *p == '-')) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  return static_cast<UINT>(value);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (item == nullptr) return FALSE;
  SendMessageA(item, BM_SETCHECK, uCheck, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return static_cast<UINT>(SendDlgItemMessageA(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

}  // extern "C"
