// The seam between the window layer and a display. Everything above it works on in-memory
// pixels; a display only shows top-level windows' pixels, moves them, and reports input, all in
// screen coordinates. One display is current for the process; the default is the headless one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdi/surface_dc.h"

namespace tallix::win32 {

using DisplayWindowId = std::uint64_t;
constexpr DisplayWindowId kNoDisplayWindow = 0;

// How a top-level window behaves on the display: popups float above their owner and must not
// take the keyboard focus from it.
enum class DisplayWindowKind { kNormal, kTooltip, kPopupMenu };

struct DisplayWindowDesc {
  RECT screenRect{};           // outer rectangle, screen coordinates
  DisplayWindowKind kind = DisplayWindowKind::kNormal;
  DisplayWindowId owner = kNoDisplayWindow;
  std::string titleUtf8;
  bool topmost = false;
};

enum class MouseButton { kLeft, kRight, kMiddle };

// The pointer's shapes a display shows as the host's own: the system cursors of the window
// layer, by what they look like. kHidden shows none. (Not "CursorShape": X11 defines that.)
enum class PointerShape {
  kHidden,
  kArrow,
  kIBeam,
  kWait,
  kCross,
  kSizeNWSE,
  kSizeNESW,
  kSizeWE,
  kSizeNS,
  kSizeAll,
  kNo,
  kHand,
  kAppStarting,
};

// What a display reports. Coordinates are always screen coordinates.
struct DisplayEvent {
  enum class Type {
    kMouseMove,     // point
    kMouseButton,   // point, button, down
    kMouseWheel,    // point, wheelDelta (multiples of WHEEL_DELTA)
    kKey,           // virtualKey, down, (scan code and repeat are not modelled)
    kExpose,        // window, rect (window coordinates): pixels lost, repaint them
    kCloseRequest,  // window: the user asked the display to close it
    kFocusIn,       // window: the display gave this window the keyboard
    kFocusOut,      // window
    kWindowMoved,   // window, point (new top-left, screen): the display moved it
  };
  Type type = Type::kMouseMove;
  DisplayWindowId window = kNoDisplayWindow;
  POINT point{};
  RECT rect{};
  MouseButton button = MouseButton::kLeft;
  bool down = false;
  int virtualKey = 0;
  int wheelDelta = 0;
};

// Icon pixels as 0xAARRGGBB, rows packed.
struct DisplayIcon {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  virtual DisplayWindowId Create(const DisplayWindowDesc& desc) = 0;
  virtual void Destroy(DisplayWindowId id) = 0;
  // `activate` false: show without taking the keyboard focus (popups, SW_SHOWNOACTIVATE).
  virtual void Show(DisplayWindowId id, bool shown, bool activate) = 0;
  virtual void Move(DisplayWindowId id, const RECT& screenRect) = 0;
  virtual void SetTitle(DisplayWindowId id, const std::string& titleUtf8) = 0;
  virtual void SetIcon(DisplayWindowId id, const DisplayIcon& icon, bool big) = 0;
  // Copies `rects` (window coordinates) of the window's pixels to the display.
  virtual void Present(DisplayWindowId id, const PixelSurface& pixels, const RECT* rects,
                       int count) = 0;
  // Appends what happened since the last call; never blocks.
  virtual void PollEvents(std::vector<DisplayEvent>& out) = 0;
  // Blocks until an event may be there or `timeout_ms` passed (negative: no limit). A display
  // without real input (headless) uses this moment to let a test act on an idle loop.
  virtual void WaitEvents(int timeout_ms) = 0;
  // The pointer as the display sees it now, read directly (a drag without a window manager
  // reports no motion events). Returns false when unknown.
  virtual bool QueryPointer(POINT* screen_point, bool* left_button_down) = 0;
  virtual void Capture(DisplayWindowId id, bool captured) = 0;
  virtual void SetPointerShape(PointerShape shape) = 0;
  virtual void WarpPointer(POINT screen_point) = 0;
  // Milliseconds since an arbitrary start; the clock of messages and timers.
  virtual std::uint32_t NowMs() = 0;
  virtual SIZE ScreenSize() = 0;
  // Whether the display moves windows itself when asked (a window manager's move request).
  // When false, the window layer moves windows by following the pointer.
  virtual bool BeginSystemMove(DisplayWindowId /*id*/) { return false; }
};

// The current display. Never null: the headless display until someone installs another.
DisplayBackend& CurrentDisplay();
// Installs `display` (owned by the caller, outliving its use); nullptr restores the headless one.
// Only valid while no top-level window exists.
void SetCurrentDisplay(DisplayBackend* display);

}  // namespace tallix::win32
