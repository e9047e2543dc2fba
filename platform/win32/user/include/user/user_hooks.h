// What the window core needs from the layers above it (the system's classes, menus and
// dialogs), which it must not call directly. The top of the platform (system_classes/)
// installs these before main runs; the build links that unit whole into every program, so
// its initialiser cannot be dropped. An unset hook simply means the feature is absent.
#pragma once

#include <windows.h>

namespace tallix::win32 {

struct UserHooks {
  // Registers the system's own window classes ("Button", "Static", the dialog and menu
  // classes...) if that has not happened yet. Called before a class is looked up by name.
  void (*registerSystemClasses)() = nullptr;

  // Opens `hwnd`'s system menu (Alt+Space, SC_KEYMENU with ' ', SC_MOUSEMENU from a click on
  // the caption's icon) at `screen_point`, runs it to completion and sends the chosen command
  // to `hwnd` as WM_SYSCOMMAND. `hwnd` is a top-level window.
  void (*trackSystemMenu)(HWND hwnd, POINT screen_point) = nullptr;

  // Called for every window just before WM_NCDESTROY reaches it, so per-window state kept
  // elsewhere (a system menu copy, dialog manager data) can be released.
  void (*windowDestroying)(HWND hwnd) = nullptr;
};

UserHooks& GetUserHooks();

}  // namespace tallix::win32
