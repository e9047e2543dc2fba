// The children of a window in z-order, as the dialog functions walk them (GetNextDlgTabItem,
// GetNextDlgGroupItem, the dialog manager's default-button rule).
#pragma once

#include <windows.h>

#include <vector>

namespace tallix::win32 {

// Bounded, so that a broken sibling chain can never loop forever.
std::vector<HWND> ChildWindows(HWND parent);

}  // namespace tallix::win32
