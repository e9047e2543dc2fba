// Position, size, z-order and visibility of windows, and keeping a top-level window's pixel
// store and display window in step with them.
#pragma once

#include <windows.h>

#include "user/window_registry.h"

namespace tallix::win32 {

// Windows' internal WM_WINDOWPOSCHANGED flags: the client area did not move / change size.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// Gives a new top-level window its pixel store. Its display window comes at the first show:
// a program may make thousands of top-level windows that never show (a hidden tooltip for
// every button), and a display window costs the display a real window each.
void GiveTopLevelItsStore(Window* top);
void DetachFromDisplay(Window* top);
// Shows the top-level window on the display, making its display window first if it has none.
void ShowOnDisplay(Window* top, bool activate);
// The icon's pixels for the display, from its colour bitmap and mask.
bool IconPixels(HICON icon, DisplayIcon* out);
// The display moved the window itself (a window manager's drag).
void MovedByDisplay(Window* top, POINT new_top_left);
// Recomputes the client rectangle through WM_NCCALCSIZE (wParam FALSE), as at creation.
void CalcClientRectAtCreation(Window* w);

}  // namespace tallix::win32
