// The headless display knows display window ids and pixels only, as any display does. These
// find what it holds for a window by the window's handle, through the window layer's records.
// Link tallix_win32_internal.
#pragma once

#include <windows.h>

#include "backend/headless/headless_display.h"
#include "user/painting.h"
#include "user/window_registry.h"

namespace tallix::testing {

// The display window of `hwnd`'s top-level window; kNoDisplayWindow before it was first shown.
inline win32::DisplayWindowId DisplayWindowOf(HWND hwnd) {
  win32::Window* top = win32::TopLevelOf(win32::FindWindowRecord(hwnd));
  return top == nullptr ? win32::kNoDisplayWindow : top->display;
}

// The top-level window to which the display gave the keyboard, or null.
inline HWND KeyboardFocusWindow() {
  const win32::DisplayWindowId focus = win32::HeadlessDisplay::Instance().KeyboardFocus();
  if (focus == win32::kNoDisplayWindow) return nullptr;
  for (win32::Window* top : win32::DesktopWindowRecord()->children) {
    if (top->display == focus) return top->hwnd;
  }
  return nullptr;
}

// Pixels of a window as the display shows them: its client area, or the whole window. Pending
// painting is presented first. Empty for a hidden or unknown window.
inline win32::HeadlessImage WindowPixels(HWND hwnd, bool client_only) {
  win32::PresentAllWindows();
  win32::Window* w = win32::FindWindowRecord(hwnd);
  if (win32::TopLevelOf(w) == nullptr) return {};
  POINT origin;
  RECT clip;
  win32::WindowDCGeometry(w, !client_only, &origin, &clip);
  const RECT& size = client_only ? w->clientRect : w->windowRect;
  const RECT area{origin.x, origin.y, origin.x + win32::Width(size), origin.y + win32::Height(size)};
  return win32::HeadlessDisplay::Instance().Pixels(DisplayWindowOf(hwnd), area);
}

}  // namespace tallix::testing
