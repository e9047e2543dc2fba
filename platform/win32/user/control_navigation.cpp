// Moving among a window's controls: tab stops and groups. Controls are the window's children
// in z-order, which is their creation order. The dialog manager uses these for Tab and the
// arrows, and a button for its radio group, each without knowing the other.
#include "user/control_navigation.h"

namespace tallix::win32 {

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  // Bounded, so that a broken sibling chain can never loop forever.
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr && children.size() < 100000;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

// By the control's own styles: a dialog is still hidden while WM_INITDIALOG chooses the focus.
bool CanTakeFocus(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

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

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) return nullptr;
  const std::vector<HWND> children = ChildWindows(hDlg);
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
  const std::vector<HWND> children = ChildWindows(hDlg);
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

}  // extern "C"
