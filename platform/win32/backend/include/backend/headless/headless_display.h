// The in-memory display: one pixel store per display window, input injected by the caller,
// a virtual clock, and callbacks that run when a message loop has nothing to do (which is how a
// test drives a modal loop it cannot return from: DialogBox, MessageBox, a window move). Like
// any display it knows display window ids and pixels, nothing of the windows above it; tests
// find a window's id by its handle through the window layer (tests/support).
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend/backend.h"

namespace tallix::win32 {

// A copy of pixels read back from the display, 0x00RRGGBB.
struct HeadlessImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class HeadlessDisplay final : public DisplayBackend {
 public:
  // The process's headless display (the default current display).
  static HeadlessDisplay& Instance();

  // --- Test API -------------------------------------------------------------------------
  // Forgets injected input, idle callbacks and stalls; screen back to 1024x768, clock kept.
  void Reset();
  void SetScreenSize(int width, int height);

  // Input, in screen coordinates. It is queued like a real display's and reaches windows when
  // a message loop (GetMessage/PeekMessage) next looks at the display.
  void MoveMouse(int x, int y);
  void PressButton(MouseButton button = MouseButton::kLeft);
  void ReleaseButton(MouseButton button = MouseButton::kLeft);
  void Click(int x, int y, MouseButton button = MouseButton::kLeft);  // move, press, release
  void Wheel(int delta);
  void KeyDown(int virtualKey);
  void KeyUp(int virtualKey);
  void PressKey(int virtualKey);  // down then up
  // The display lost `rect` (window coordinates) of a window, as when another window uncovered
  // it; the window layer repaints it.
  void Expose(DisplayWindowId window, const RECT& rect);
  void RequestClose(DisplayWindowId window);
  POINT pointer() const { return pointer_; }
  PointerShape CurrentPointerShape() const { return pointerShape_; }

  // Virtual time. Timers, double-click times and tooltip delays all follow it.
  void AdvanceClock(std::uint32_t ms) { nowMs_ += ms; }

  // Runs `callback` the next time a message loop waits for input with nothing to do; callbacks
  // run one per wait, in order. When a loop waits with no callback left it jumps the clock to
  // its next timer; when there is no timer either the loop would wait forever, so the display
  // reports a stall (see SetStallHandler) instead of hanging.
  void WhenIdle(std::function<void()> callback) { idle_.push_back(std::move(callback)); }
  std::size_t PendingIdleCallbacks() const { return idle_.size(); }
  // Called on a stall; the default prints a message and ends the process with EXIT_FAILURE
  // (a program without a display has nothing to wait for). A handler may post
  // a message (or inject input) to let the loop go on.
  void SetStallHandler(std::function<void()> handler) { stallHandler_ = std::move(handler); }
  int StallCount() const { return stallCount_; }

  // Pixels of `area` (window coordinates, clipped to the window) as last presented to this
  // display. Empty for a hidden or unknown window.
  HeadlessImage Pixels(DisplayWindowId window, const RECT& area) const;

  // What the display knows about its windows (for tests of the display link itself).
  bool IsShown(DisplayWindowId window) const;
  RECT DisplayRect(DisplayWindowId window) const;
  std::string Title(DisplayWindowId window) const;
  const DisplayIcon* Icon(DisplayWindowId window, bool big) const;
  DisplayWindowId KeyboardFocus() const { return focus_; }  // kNoDisplayWindow when none
  std::size_t WindowCount() const { return windows_.size(); }
  std::size_t PresentCount() const { return presentCount_; }

  // --- DisplayBackend -------------------------------------------------------------------
  DisplayWindowId Create(const DisplayWindowDesc& desc) override;
  void Destroy(DisplayWindowId id) override;
  void Show(DisplayWindowId id, bool shown, bool activate) override;
  void Move(DisplayWindowId id, const RECT& screenRect) override;
  void SetTitle(DisplayWindowId id, const std::string& titleUtf8) override;
  void SetIcon(DisplayWindowId id, const DisplayIcon& icon, bool big) override;
  void Present(DisplayWindowId id, const PixelSurface& pixels, const RECT* rects,
               int count) override;
  void PollEvents(std::vector<DisplayEvent>& out) override;
  void WaitEvents(int timeout_ms) override;
  bool QueryPointer(POINT* screen_point, bool* left_button_down) override;
  void Capture(DisplayWindowId, bool) override {}
  void SetPointerShape(PointerShape shape) override { pointerShape_ = shape; }
  void WarpPointer(POINT screen_point) override;
  std::uint32_t NowMs() override { return nowMs_; }
  SIZE ScreenSize() override { return screen_; }

 private:
  struct DisplayedWindow {
    DisplayWindowDesc desc;
    bool shown = false;
    std::vector<std::uint32_t> pixels;  // width x height of desc.screenRect
    DisplayIcon bigIcon, smallIcon;
  };
  HeadlessDisplay() = default;
  const DisplayedWindow* Find(DisplayWindowId window) const;

  std::map<DisplayWindowId, DisplayedWindow> windows_;
  DisplayWindowId nextId_ = 1;
  DisplayWindowId focus_ = kNoDisplayWindow;
  std::deque<DisplayEvent> events_;
  std::deque<std::function<void()>> idle_;
  std::function<void()> stallHandler_;
  int stallCount_ = 0;
  POINT pointer_{};
  PointerShape pointerShape_ = PointerShape::kArrow;
  bool leftDown_ = false;
  std::uint32_t nowMs_ = 1000;
  SIZE screen_{1024, 768};
  std::size_t presentCount_ = 0;
};

}  // namespace tallix::win32
