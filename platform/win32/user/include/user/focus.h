// Keyboard focus and the active top-level window, as the rest of the window layer changes
// them: when windows are shown, hidden, clicked or destroyed.
#pragma once

#include <windows.h>

#include "user/window_registry.h"

namespace tallix::win32 {

// Focus and activation parts of ForgetWindowInInput.
void ForgetWindowInFocus(Window* w);
// A top-level window was shown or hidden: activation follows.
void ActivateShownWindow(Window* top, bool activate);
void DeactivateHiddenWindow(Window* top);
// Activates `top` (a top-level window), `how` one of WA_ACTIVE, WA_CLICKACTIVE.
void ActivateTopLevel(Window* top, WPARAM how);

}  // namespace tallix::win32
