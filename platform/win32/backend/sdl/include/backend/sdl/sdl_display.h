// Real windows on an X11 desktop through SDL2: every top-level window is a borderless SDL
// window whose pixels are copied from the window layer's store; popups (tooltips, menus) are
// SDL tooltip and popup-menu windows that never keep the keyboard focus. On a high-resolution
// desktop every window is shown at the desktop's whole scale, each pixel repeated, and the
// display speaks to the window layer only in the picture's pixels: positions and sizes are
// multiplied on the way out, the pointer and the screen divided on the way in.
#pragma once

#include <map>
#include <memory>

#include "backend/backend.h"

struct SDL_Window;
struct SDL_Cursor;
struct _XDisplay;

namespace tallix::win32 {

class SdlDisplay final : public DisplayBackend {
 public:
  // The display that DISPLAY names. A connection the server turns away is tried again for
  // under half a second; null when none can be opened (DISPLAY not set, no X server, no SDL video).
  static std::unique_ptr<SdlDisplay> Open();
  ~SdlDisplay() override;

  DisplayWindowId Create(const DisplayWindowDesc& desc) override;
  void Destroy(DisplayWindowId id) override;
  void Show(DisplayWindowId id, bool shown, bool activate) override;
  void Move(DisplayWindowId id, const RECT& screenRect) override;
  void SetTitle(DisplayWindowId id, const std::string& titleUtf8) override;
  void SetIcon(DisplayWindowId id, const DisplayIcon& icon, bool big) override;
  void Present(DisplayWindowId id, const PixelSurface& pixels, const RECT* rects, int count) override;
  void PollEvents(std::vector<DisplayEvent>& out) override;
  void WaitEvents(int timeout_ms) override;
  bool QueryPointer(POINT* screen_point, bool* left_button_down) override;
  void Capture(DisplayWindowId id, bool captured) override;
  void SetPointerShape(PointerShape shape) override;
  void WarpPointer(POINT screen_point) override;
  std::uint32_t NowMs() override;
  SIZE ScreenSize() override;
  bool BeginSystemMove(DisplayWindowId id) override;

  // The X11 window of a display window (for tests that read the screen), 0 if unknown.
  unsigned long NativeWindow(DisplayWindowId id) const;
  // Device pixels per picture pixel, each way (desktop_scale.h).
  int Scale() const { return scale_; }

 private:
  struct Window {
    SDL_Window* sdl = nullptr;
    DisplayWindowDesc desc;
    bool shown = false;
    const void* preparedPixels = nullptr;  // the screen surface whose pages were taken at once
  };
  SdlDisplay() = default;
  static std::unique_ptr<SdlDisplay> TryOpen();
  Window* Find(DisplayWindowId id);
  DisplayWindowId IdOfSdl(unsigned int sdl_window_id) const;
  void RestoreFocusAfterPopup(const Window& popup);
  bool WindowManagerRunning();
  bool PointerOverKeyboardWindow();
  bool QueryDevicePointer(POINT* device_point, bool* left_button_down);
  // A point `local` device pixels into `w` (or into the screen when null), in picture pixels.
  POINT ToPicture(const Window* w, int local_x, int local_y) const;
  void PlaceOnScreen(const Window& w);

  std::map<DisplayWindowId, Window> windows_;
  DisplayWindowId nextId_ = 1;
  DisplayWindowId keyboardOwner_ = kNoDisplayWindow;  // the normal window that has the keyboard
  _XDisplay* xDisplay_ = nullptr;
  std::map<PointerShape, SDL_Cursor*> cursors_;
  int hasWindowManager_ = -1;  // unknown until asked
  int scale_ = 1;
};

}  // namespace tallix::win32
