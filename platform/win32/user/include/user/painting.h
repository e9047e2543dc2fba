// Update regions, the erase and paint cycle, window device contexts and presenting a top-level
// window's pixels to the display.
#pragma once

#include <windows.h>

#include "user/window_registry.h"

namespace tallix::win32 {

// The first window, parents before children and front to back, that has something to paint
// and lies within `filter` (null: any).
HWND FindWindowNeedingPaint(HWND filter);
// Sends WM_PAINT; a procedure that neither began painting nor validated gets its update region
// validated here, so that a careless handler cannot make the queue paint forever.
LRESULT DispatchPaint(HWND hwnd);
// Sends the owed WM_NCPAINT and WM_ERASEBKGND to `w` and its visible descendants, parents
// first, without waiting for WM_PAINT (what Windows does when a window is shown or uncovered).
void EraseNow(Window* w);
// The display lost a part (window coordinates) of a top-level window.
void ExposeTopLevel(Window* top, const RECT& rect);
// Marks part of a top-level window's pixels (window coordinates) as changed.
void MarkDirty(Window* top, const RECT& rect);
// Hands every changed part of every shown top-level window to the display.
void PresentAllWindows();
// Points the outstanding DCs of `top`'s windows at their current place (after a move, a resize
// or a new pixel store).
void RetargetWindowDCs(Window* top);
// The window is going away: its DCs are closed.
void ForgetWindowDCs(Window* w);
// Where a window's client area (or whole window) lies in its top-level's pixels, and what of
// it is visible through its ancestors' client areas.
void WindowDCGeometry(const Window* w, bool wholeWindow, POINT* origin, RECT* clip);

}  // namespace tallix::win32
