// Running a popup menu: a top-level popup window of the display and a loop of its own that
// owns the keyboard and the mouse until an item is chosen or the menu is dismissed.
#pragma once

#include <windows.h>

namespace tallix::win32 {

struct MenuTrackRequest {
  HMENU menu = nullptr;
  HWND owner = nullptr;     // receives the notifications and the command
  POINT anchor{};           // screen point the menu aligns to
  UINT flags = 0;           // TPM_* alignment and button flags
  bool systemMenu = false;  // notifications say so; the command is a WM_SYSCOMMAND
  bool selectFirst = false; // opened from the keyboard: the first item starts highlighted
};

// Returns the chosen command ID, or 0 when the menu was dismissed.
UINT TrackMenu(const MenuTrackRequest& request);

// The system menu of `hwnd` at `screenPoint`; a choice is posted as WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd, POINT screenPoint);

// The class of the popup window, registered with the system's classes.
constexpr const char kMenuClassName[] = "#32768";
LRESULT CALLBACK MenuPopupWndProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace tallix::win32
