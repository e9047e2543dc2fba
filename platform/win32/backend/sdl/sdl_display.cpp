// What SDL2 on X11 does, as seen on Xvfb without a window manager: SDL's own hit-test dragging
// does nothing there and swallows the clicks, and SDL's global mouse state goes stale during a
// drag, so the pointer is read with XQueryPointer on every pass of a move loop and the window
// moved with SDL_SetWindowPosition (a window manager's move request is used when there is one).
// Showing a tooltip or popup-menu window takes the keyboard focus from its owner; focus is
// given straight back, and the focus events this causes are never reported.
#include "backend/sdl/sdl_display.h"

#include "kernel/fresh_pages.h"

#include "backend/sdl/desktop_scale.h"
#include "backend/sdl/pixel_repeat.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace tallix::win32 {
namespace {

int VirtualKeyOf(const SDL_Keysym& key) {
  SDL_Keycode k = key.sym;
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD1 + (k - SDLK_KP_1);
  struct Pair {
    SDL_Keycode sdl;
    int vk;
  };
  static const Pair kKeys[] = {
      {SDLK_RETURN, VK_RETURN},     {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_BACKSPACE, VK_BACK},
      {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},     {SDLK_LSHIFT, VK_SHIFT},
      {SDLK_RSHIFT, VK_SHIFT},      {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},
      {SDLK_LALT, VK_MENU},         {SDLK_RALT, VK_MENU},       {SDLK_LEFT, VK_LEFT},
      {SDLK_RIGHT, VK_RIGHT},       {SDLK_UP, VK_UP},           {SDLK_DOWN, VK_DOWN},
      {SDLK_HOME, VK_HOME},         {SDLK_END, VK_END},         {SDLK_PAGEUP, VK_PRIOR},
      {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_INSERT, VK_INSERT},   {SDLK_DELETE, VK_DELETE},
      {SDLK_KP_0, VK_NUMPAD0},      {SDLK_KP_ENTER, VK_RETURN}, {SDLK_CAPSLOCK, VK_CAPITAL},
      {SDLK_SEMICOLON, VK_OEM_1},   {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_COMMA, VK_OEM_COMMA},
      {SDLK_MINUS, VK_OEM_MINUS},   {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},
      {SDLK_BACKQUOTE, VK_OEM_3},   {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5},
      {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},    {SDLK_APPLICATION, VK_APPS},
  };
  for (const Pair& p : kKeys) {
    if (p.sdl == k) return p.vk;
  }
  return 0;
}

SDL_SystemCursor SystemCursorFor(PointerShape shape) {
  switch (shape) {
    case PointerShape::kIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case PointerShape::kWait: return SDL_SYSTEM_CURSOR_WAIT;
    case PointerShape::kCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case PointerShape::kSizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case PointerShape::kSizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case PointerShape::kSizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case PointerShape::kSizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case PointerShape::kSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case PointerShape::kNo: return SDL_SYSTEM_CURSOR_NO;
    case PointerShape::kHand: return SDL_SYSTEM_CURSOR_HAND;
    case PointerShape::kAppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// A window that went away between a request and the server's answer (a popup closed as the
// pointer left it, say) is no reason to end the program, which Xlib's default handler does.
XErrorHandler g_previous_x_error_handler = nullptr;
int IgnoreVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return g_previous_x_error_handler != nullptr ? g_previous_x_error_handler(display, error) : 0;
}

// Division rounding toward minus infinity: a window partly left of the screen has negative
// device coordinates, and they must map to the picture pixel that holds them.
int FloorDiv(int value, int divisor) {
  const int q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

::Window X11WindowOf(SDL_Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (w == nullptr || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open() {
  // Only X11: this display reads the pointer and moves windows through Xlib, so SDL must not
  // pick another driver, not even when SDL_VIDEODRIVER asks for one (Wayland desktops reach
  // us through XWayland).
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  // SIGINT and SIGTERM keep their default meaning: SDL would turn them into an event that a
  // Windows program has no message for, and the process could not be stopped.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
  // Window surfaces stay plain X images. An accelerated surface makes SDL rebuild the X
  // window for OpenGL at its first drawing: the window that was shown and given the keyboard
  // is destroyed, its replacement has no focus, and keys typed meanwhile are lost. It also
  // starts the GL driver's threads for every window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return nullptr;
  // A busy server may turn a new client away for a moment; a few tries, further apart each
  // time, before giving up. A display without a server fails every try, so the whole wait
  // stays under half a second.
  constexpr int kPausesMs[] = {25, 50, 100, 200};
  for (int pause : kPausesMs) {
    if (std::unique_ptr<SdlDisplay> display = TryOpen()) return display;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
  }
  return TryOpen();
}

std::unique_ptr<SdlDisplay> SdlDisplay::TryOpen() {
  // SDL opens the X input method, whose compose table for the locale (thousands of lines,
  // read a character at a time) costs about a quarter of the start-up. Keys come to us as
  // virtual keys and are never composed, so the table it reads is an empty one. The
  // variable is put back at once: programs that the launcher starts inherit the environment.
  const char* composeFile = std::getenv("XCOMPOSEFILE");
  const std::string savedComposeFile = composeFile != nullptr ? composeFile : "";
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (composeFile != nullptr) {
    setenv("XCOMPOSEFILE", savedComposeFile.c_str(), 1);
  } else {
    unsetenv("XCOMPOSEFILE");
  }
  if (!videoStarted) return nullptr;
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (g_previous_x_error_handler == nullptr) g_previous_x_error_handler = XSetErrorHandler(IgnoreVanishedWindows);
  std::unique_ptr<SdlDisplay> display(new SdlDisplay());
  display->xDisplay_ = x;
  display->scale_ = DesktopScaleFrom(DesktopScaleSourcesOfEnvironment(XResourceManagerString(x)));
  return display;
}

SdlDisplay::~SdlDisplay() {
  for (auto& [id, w] : windows_) SDL_DestroyWindow(w.sdl);
  for (auto& [id, c] : cursors_) SDL_FreeCursor(c);
  if (xDisplay_ != nullptr) XCloseDisplay(xDisplay_);
  // SDL's video stays up until the process ends: quitting it unloads the X libraries it
  // opened, and what they still hold would then look leaked.
}

SdlDisplay::Window* SdlDisplay::Find(DisplayWindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

DisplayWindowId SdlDisplay::IdOfSdl(unsigned int sdl_id) const {
  for (const auto& [id, w] : windows_) {
    if (SDL_GetWindowID(w.sdl) == sdl_id) return id;
  }
  return kNoDisplayWindow;
}

unsigned long SdlDisplay::NativeWindow(DisplayWindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? 0 : X11WindowOf(it->second.sdl);
}

DisplayWindowId SdlDisplay::Create(const DisplayWindowDesc& desc) {
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  switch (desc.kind) {
    case DisplayWindowKind::kTooltip: flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP; break;
    case DisplayWindowKind::kPopupMenu: flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP; break;
    case DisplayWindowKind::kNormal: if (desc.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP; break;
  }
  const int s = scale_;
  int w = std::max<int>(1, desc.screenRect.right - desc.screenRect.left) * s;
  int h = std::max<int>(1, desc.screenRect.bottom - desc.screenRect.top) * s;
  SDL_Window* sdl =
      SDL_CreateWindow(desc.titleUtf8.c_str(), desc.screenRect.left * s, desc.screenRect.top * s, w, h, flags);
  if (sdl == nullptr) return kNoDisplayWindow;
  DisplayWindowId id = nextId_++;
  windows_[id] = Window{sdl, desc, false};
  return id;
}

void SdlDisplay::Destroy(DisplayWindowId id) {
  Window* w = Find(id);
  if (w == nullptr) return;
  SDL_DestroyWindow(w->sdl);
  windows_.erase(id);
  if (keyboardOwner_ == id) keyboardOwner_ = kNoDisplayWindow;
}

void SdlDisplay::PlaceOnScreen(const Window& w) {
  SDL_SetWindowPosition(w.sdl, w.desc.screenRect.left * scale_, w.desc.screenRect.top * scale_);
}

POINT SdlDisplay::ToPicture(const Window* w, int local_x, int local_y) const {
  // Relative to the window where it really is: a window manager may have put it between two
  // picture pixels, and the pixel under the pointer is still the one the window shows there.
  int wx = 0, wy = 0;
  if (w != nullptr) SDL_GetWindowPosition(w->sdl, &wx, &wy);
  return POINT{FloorDiv(wx, scale_) + FloorDiv(local_x, scale_), FloorDiv(wy, scale_) + FloorDiv(local_y, scale_)};
}

void SdlDisplay::RestoreFocusAfterPopup(const Window& popup) {
  DisplayWindowId owner = popup.desc.owner != kNoDisplayWindow ? popup.desc.owner : keyboardOwner_;
  Window* o = Find(owner);
  if (o == nullptr || !o->shown) return;
  SDL_SetWindowInputFocus(o->sdl);
}

void SdlDisplay::Show(DisplayWindowId id, bool shown, bool activate) {
  Window* w = Find(id);
  if (w == nullptr) return;
  w->shown = shown;
  const bool passive = w->desc.kind != DisplayWindowKind::kNormal || !activate;
  // Without a window manager SDL gives every window it shows the keyboard, and the focus
  // round trip that follows makes SDL release and re-press the keys still held (the Alt of
  // Alt+Space, say), which ends a menu as it opens. Windows that must not take the keyboard
  // are therefore mapped and unmapped on the X server directly.
  const ::Window xw = passive ? X11WindowOf(w->sdl) : 0;
  if (!shown) {
    if (xw != 0 && xDisplay_ != nullptr) {
      XUnmapWindow(xDisplay_, xw);
      XFlush(xDisplay_);
    } else {
      SDL_HideWindow(w->sdl);
    }
    if (keyboardOwner_ == id) keyboardOwner_ = kNoDisplayWindow;
    return;
  }
  if (xw != 0 && xDisplay_ != nullptr) {
    PlaceOnScreen(*w);
    XMapRaised(xDisplay_, xw);
    // SDL draws through its own connection: the map must be done before its next drawing
    // request arrives, or the server drops what is drawn into the still unmapped window.
    XSync(xDisplay_, False);
    SDL_UpdateWindowSurface(w->sdl);
    return;
  }
  SDL_ShowWindow(w->sdl);
  // Without a window manager nobody places a newly mapped window: put it where it belongs.
  PlaceOnScreen(*w);
  if (w->desc.kind != DisplayWindowKind::kNormal || !activate) {
    RestoreFocusAfterPopup(*w);
    return;
  }
  SDL_RaiseWindow(w->sdl);
  SDL_SetWindowInputFocus(w->sdl);
  keyboardOwner_ = id;
}

void SdlDisplay::Move(DisplayWindowId id, const RECT& r) {
  Window* w = Find(id);
  if (w == nullptr) return;
  int width = std::max<int>(1, r.right - r.left), height = std::max<int>(1, r.bottom - r.top);
  const bool resized = width != w->desc.screenRect.right - w->desc.screenRect.left ||
                       height != w->desc.screenRect.bottom - w->desc.screenRect.top;
  const bool moved = r.left != w->desc.screenRect.left || r.top != w->desc.screenRect.top;
  w->desc.screenRect = r;
  if (resized) SDL_SetWindowSize(w->sdl, width * scale_, height * scale_);
  if (moved) PlaceOnScreen(*w);
}

void SdlDisplay::SetTitle(DisplayWindowId id, const std::string& title) {
  if (Window* w = Find(id)) SDL_SetWindowTitle(w->sdl, title.c_str());
}

void SdlDisplay::SetIcon(DisplayWindowId id, const DisplayIcon& icon, bool big) {
  Window* w = Find(id);
  if (w == nullptr || icon.width <= 0 || icon.height <= 0) return;
  if (!big && w->desc.titleUtf8.empty()) return;  // a small icon alone is not worth a window icon
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.argb.data()), icon.width,
                                                      icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return;
  SDL_SetWindowIcon(w->sdl, s);
  SDL_FreeSurface(s);
}

void SdlDisplay::Present(DisplayWindowId id, const PixelSurface& pixels, const RECT* rects, int count) {
  Window* w = Find(id);
  if (w == nullptr || pixels.pixels == nullptr || count <= 0) return;
  SDL_Surface* target = SDL_GetWindowSurface(w->sdl);
  if (target == nullptr) return;
  if (target->pixels != w->preparedPixels && !SDL_MUSTLOCK(target)) {
    // A new screen surface is about to be written whole (its first present fills it).
    TakeFreshPages(target->pixels, static_cast<std::size_t>(target->pitch) * target->h);
    w->preparedPixels = target->pixels;
  }
  const int s = scale_;
  std::vector<SDL_Rect> done;
  if (target->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target)) {
    // The screen holds pixels as the window layer does: they are written straight in, each
    // repeated to the scale, and only where something changed.
    const RepeatTarget into{static_cast<std::uint32_t*>(target->pixels), target->w, target->h, target->pitch / 4};
    for (int i = 0; i < count; ++i) {
      const RECT r = RepeatPixels(pixels, rects[i], s, into);
      if (r.right > r.left && r.bottom > r.top) done.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
  } else {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels, pixels.width, pixels.height, 32,
                                                             pixels.stride * 4, SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    for (int i = 0; i < count; ++i) {
      SDL_Rect r{rects[i].left, rects[i].top, rects[i].right - rects[i].left, rects[i].bottom - rects[i].top};
      SDL_Rect bounds{0, 0, std::min(pixels.width, target->w / s), std::min(pixels.height, target->h / s)};
      SDL_Rect clipped;
      if (!SDL_IntersectRect(&r, &bounds, &clipped)) continue;
      SDL_Rect dst{clipped.x * s, clipped.y * s, clipped.w * s, clipped.h * s};
      if (s == 1) {
        SDL_BlitSurface(source, &clipped, target, &dst);
      } else {
        SDL_BlitScaled(source, &clipped, target, &dst);
      }
      done.push_back(SDL_Rect{clipped.x * s, clipped.y * s, clipped.w * s, clipped.h * s});
    }
    SDL_FreeSurface(source);
  }
  if (!done.empty()) SDL_UpdateWindowSurfaceRects(w->sdl, done.data(), static_cast<int>(done.size()));
}

void SdlDisplay::PollEvents(std::vector<DisplayEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    DisplayEvent d;
    switch (e.type) {
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        DisplayWindowId id = IdOfSdl(e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID);
        const Window* w = Find(id);
        if (e.type == SDL_MOUSEMOTION) {
          d.type = DisplayEvent::Type::kMouseMove;
          d.point = ToPicture(w, e.motion.x, e.motion.y);
        } else {
          d.type = DisplayEvent::Type::kMouseButton;
          d.point = ToPicture(w, e.button.x, e.button.y);
          d.down = e.type == SDL_MOUSEBUTTONDOWN;
          d.button = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::kRight
                     : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::kMiddle
                                                            : MouseButton::kLeft;
          // A press or release moves nothing, but say where it happened first.
          DisplayEvent move;
          move.type = DisplayEvent::Type::kMouseMove;
          move.point = d.point;
          out.push_back(move);
        }
        d.window = id;
        out.push_back(d);
        break;
      }
      case SDL_MOUSEWHEEL: {
        d.type = DisplayEvent::Type::kMouseWheel;
        QueryPointer(&d.point, nullptr);
        d.wheelDelta = e.wheel.y * WHEEL_DELTA;
        out.push_back(d);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        d.type = DisplayEvent::Type::kKey;
        d.virtualKey = VirtualKeyOf(e.key.keysym);
        d.down = e.type == SDL_KEYDOWN;
        if (d.virtualKey != 0) out.push_back(d);
        break;
      case SDL_WINDOWEVENT: {
        d.window = IdOfSdl(e.window.windowID);
        Window* w = Find(d.window);
        if (w == nullptr) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
            d.type = DisplayEvent::Type::kExpose;
            d.rect = RECT{0, 0, w->desc.screenRect.right - w->desc.screenRect.left,
                          w->desc.screenRect.bottom - w->desc.screenRect.top};
            out.push_back(d);
            break;
          case SDL_WINDOWEVENT_CLOSE:
            d.type = DisplayEvent::Type::kCloseRequest;
            out.push_back(d);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Popups never report focus: they only hold it until it is given back.
            if (w->desc.kind != DisplayWindowKind::kNormal) {
              RestoreFocusAfterPopup(*w);
              break;
            }
            if (d.window == keyboardOwner_) break;  // it had it already (a popup took it briefly)
            keyboardOwner_ = d.window;
            d.type = DisplayEvent::Type::kFocusIn;
            out.push_back(d);
            break;
          case SDL_WINDOWEVENT_MOVED:
            d.point = POINT{FloorDiv(e.window.data1, scale_), FloorDiv(e.window.data2, scale_)};
            if (d.point.x == w->desc.screenRect.left && d.point.y == w->desc.screenRect.top) break;
            d.type = DisplayEvent::Type::kWindowMoved;
            {
              int width = w->desc.screenRect.right - w->desc.screenRect.left;
              int height = w->desc.screenRect.bottom - w->desc.screenRect.top;
              w->desc.screenRect = RECT{d.point.x, d.point.y, d.point.x + width, d.point.y + height};
            }
            out.push_back(d);
            break;
          default:
            break;
        }
        break;
      }
      default:
        break;
    }
  }
}

void SdlDisplay::WaitEvents(int timeout_ms) {
  SDL_WaitEventTimeout(nullptr, timeout_ms < 0 ? 1000 : std::max(timeout_ms, 1));
}

bool SdlDisplay::QueryPointer(POINT* p, bool* left_down) {
  POINT device{};
  if (!QueryDevicePointer(&device, left_down)) return false;
  if (p != nullptr) *p = POINT{FloorDiv(device.x, scale_), FloorDiv(device.y, scale_)};
  return true;
}

bool SdlDisplay::QueryDevicePointer(POINT* p, bool* left_down) {
  ::Window root = DefaultRootWindow(xDisplay_), root_return, child_return;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(xDisplay_, root, &root_return, &child_return, &root_x, &root_y, &win_x, &win_y, &mask)) {
    return false;
  }
  if (p != nullptr) *p = POINT{root_x, root_y};
  if (left_down != nullptr) *left_down = (mask & Button1Mask) != 0;
  return true;
}

// SDL grabs the pointer for the window that has the keyboard. When the pointer is outside
// that window, the grab makes the server report the pointer entering it, and SDL's handling
// of that crossing drops the grab again at once; yet SDL keeps the grab's picture of the
// pointer: over our window, at the outside point. Nothing corrects it when the capture ends.
// The pointer's next entry is then taken for no motion at all (no hover, no tooltip), and the
// next press, judged by the stale point, is reported outside every window, so it is lost.
// A capture is therefore asked of SDL only while the pointer is over the window it would
// grab. Outside it nothing is lost that the grab would have kept: as on Windows, a window
// that captures the mouse without a button down hears nothing from other programs' windows,
// and a press starts the server's own grab, which holds until the release.
void SdlDisplay::Capture(DisplayWindowId, bool captured) {
  if (captured && !PointerOverKeyboardWindow()) return;
  SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

bool SdlDisplay::PointerOverKeyboardWindow() {
  SDL_Window* keyboard = SDL_GetKeyboardFocus();
  POINT p{};  // compared with SDL's window, in device pixels
  if (keyboard == nullptr || !QueryDevicePointer(&p, nullptr)) return false;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(keyboard, &x, &y);
  SDL_GetWindowSize(keyboard, &w, &h);
  return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
}

void SdlDisplay::SetPointerShape(PointerShape shape) {
  if (shape == PointerShape::kHidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_ShowCursor(SDL_ENABLE);
  SDL_Cursor*& c = cursors_[shape];
  if (c == nullptr) c = SDL_CreateSystemCursor(SystemCursorFor(shape));
  if (c != nullptr) SDL_SetCursor(c);
}

void SdlDisplay::WarpPointer(POINT p) {
  // To the middle of the picture pixel's square, which divides back to it.
  SDL_WarpMouseGlobal(p.x * scale_ + scale_ / 2, p.y * scale_ + scale_ / 2);
}

std::uint32_t SdlDisplay::NowMs() { return SDL_GetTicks(); }

SIZE SdlDisplay::ScreenSize() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return SIZE{1024 / scale_, 768 / scale_};
  return SIZE{mode.w / scale_, mode.h / scale_};
}

bool SdlDisplay::WindowManagerRunning() {
  if (hasWindowManager_ >= 0) return hasWindowManager_ == 1;
  Atom check = XInternAtom(xDisplay_, "_NET_SUPPORTING_WM_CHECK", True);
  hasWindowManager_ = 0;
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(xDisplay_, DefaultRootWindow(xDisplay_), check, 0, 1, False, XA_WINDOW, &type, &format,
                         &items, &after, &data) == Success &&
      data != nullptr) {
    hasWindowManager_ = items > 0 ? 1 : 0;
  }
  if (data != nullptr) XFree(data);
  return hasWindowManager_ == 1;
}

bool SdlDisplay::BeginSystemMove(DisplayWindowId id) {
  Window* w = Find(id);
  if (w == nullptr || !WindowManagerRunning()) return false;
  ::Window xw = X11WindowOf(w->sdl);
  Atom move_resize = XInternAtom(xDisplay_, "_NET_WM_MOVERESIZE", False);
  if (xw == 0 || move_resize == None) return false;
  POINT p{};  // the window manager speaks in device pixels
  QueryDevicePointer(&p, nullptr);
  // The window manager takes over the pointer and wants it free first. The grab that the
  // press started belongs to SDL's connection, which received the press, not to ours.
  SDL_CaptureMouse(SDL_FALSE);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w->sdl, &info) && info.subsystem == SDL_SYSWM_X11) {
    XUngrabPointer(info.info.x11.display, CurrentTime);
    XFlush(info.info.x11.display);
  }
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xw;
  ev.xclient.message_type = move_resize;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = p.x;
  ev.xclient.data.l[1] = p.y;
  ev.xclient.data.l[2] = 8;  // _NET_WM_MOVERESIZE_MOVE
  ev.xclient.data.l[3] = Button1;
  ev.xclient.data.l[4] = 1;  // a normal application
  XSendEvent(xDisplay_, DefaultRootWindow(xDisplay_), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  // The release of the button goes to the window manager, and SDL, which saw the press, would
  // then take the next press for a repeat and drop it: the first click after a move would be
  // lost. SDL is told of a release now.
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(w->sdl, &wx, &wy);
  XEvent release{};
  release.xbutton.type = ButtonRelease;
  release.xbutton.display = xDisplay_;
  release.xbutton.window = xw;
  release.xbutton.root = DefaultRootWindow(xDisplay_);
  release.xbutton.time = CurrentTime;
  release.xbutton.x = p.x - wx;
  release.xbutton.y = p.y - wy;
  release.xbutton.x_root = p.x;
  release.xbutton.y_root = p.y;
  release.xbutton.state = Button1Mask;
  release.xbutton.button = Button1;
  release.xbutton.same_screen = True;
  XSendEvent(xDisplay_, xw, False, ButtonReleaseMask, &release);
  XFlush(xDisplay_);
  return true;
}

}  // namespace tallix::win32
