// Position, size, z-order and visibility of windows, and keeping a top-level window's pixel
// store and display window in step with them.
#pragma once

#include <windows.h>

#include "user/window_registry.h"

namespace tallix::win32 {

// Windows' internal WM_WINDOWPOSCHANGED flags: the client area did not move / change size.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// Creates the display window and pixel store of a new top-level window (hidden).
void AttachToDisplay(Window* top);
void DetachFromDisplay(Window* top);
// The display moved the window itself (a window manager's drag).
void MovedByDisplay(Window* top, POINT new_top_left);
// Recomputes the client rectangle through WM_NCCALCSIZE (wParam FALSE), as at creation.
void CalcClientRectAtCreation(Window* w);

}  // namespace tallix::win32
