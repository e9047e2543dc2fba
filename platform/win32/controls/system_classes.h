// The window classes the system provides to every program: "Button", "Static",
// "tooltips_class32", the dialog class "#32770" and the menu popup "#32768".
#pragma once

#include <windows.h>

namespace tallix::win32 {

// Registers the classes (once) and installs what the window core's default processing needs
// from dialogs and menus. Every entry point that creates such a window calls it; the window
// core calls it before it looks up a class by name.
void EnsureSystemClasses();

// The procedures of the classes, for code that needs to tell its own windows apart.
LRESULT CALLBACK ButtonWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TooltipWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MenuPopupWndProc(HWND, UINT, WPARAM, LPARAM);

constexpr const char kDialogClassName[] = "#32770";
constexpr const char kMenuClassName[] = "#32768";

}  // namespace tallix::win32
