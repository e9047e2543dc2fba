// What the window core's default processing needs from the menu and dialog code, which sits
// above it. They install these at start-up (a static initialiser in their own sources is
// enough); an unset hook simply means the feature is absent.
#pragma once

#include <windows.h>

namespace tallix::win32 {

struct UserHooks {
  // Opens `hwnd`'s system menu (Alt+Space, SC_KEYMENU with ' ', SC_MOUSEMENU from a click on
  // the caption's icon) at `screen_point`, runs it to completion and sends the chosen command
  // to `hwnd` as WM_SYSCOMMAND. `hwnd` is a top-level window.
  void (*track_system_menu)(HWND hwnd, POINT screen_point) = nullptr;

  // Called for every window just before WM_NCDESTROY reaches it, so per-window state kept
  // elsewhere (a system menu copy, dialog manager data) can be released.
  void (*window_destroying)(HWND hwnd) = nullptr;
};

UserHooks& GetUserHooks();

}  // namespace tallix::win32
