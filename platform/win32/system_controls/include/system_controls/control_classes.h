// The window procedures of the system's control classes ("Button", "Static" and
// "tooltips_class32"), for the unit that registers them.
#pragma once

#include <windows.h>

namespace tallix::win32 {

LRESULT CALLBACK ButtonWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TooltipWndProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace tallix::win32
