// Input from the display turned into window messages: pointer, buttons, keys, exposure and
// close requests; plus the state that input depends on (capture, tracking). Focus and
// activation are focus.h's.
#pragma once

#include <windows.h>

#include "user/window_registry.h"

namespace tallix::win32 {

// Polls the current display and queues (or handles) what it reported.
void ProcessDisplayEvents();
POINT CursorPosition();
// A key message left the queue (read, or dropped with its window): GetKeyState follows it.
void KeyMessageRead(const MSG& msg);

// The deepest window under `screen_point` that takes input: visible, enabled, not answering
// HTTRANSPARENT. `*hit` receives its WM_NCHITTEST answer. Null when none (or the top-level
// window there is disabled).
Window* InputTargetAt(POINT screen_point, LRESULT* hit);
// The deepest visible window under the point; disabled children are passed over when
// `skip_disabled` (as WindowFromPoint does).
Window* WindowAt(POINT screen_point, bool skip_disabled);

// Forget a window in focus, capture, activation and tracking state (it is being destroyed).
void ForgetWindowInInput(Window* w);

// Runs the move loop of a window being dragged by its caption (SC_MOVE from the mouse):
// follows the pointer until the left button is released.
void RunMoveLoop(HWND hwnd);
// The move loop of SC_MOVE from the window menu: arrow keys and the pointer move the window,
// Enter or a click keeps the place, Escape or the right button puts it back.
void RunKeyboardMoveLoop(HWND hwnd);

}  // namespace tallix::win32
