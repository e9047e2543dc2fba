#include "preview.h"

#include <windows.h>

#include "host.h"
#include "launcher_dlg.h"

namespace tallix::check {
namespace {

// The launcher's control IDs: the exit button is the OK button, configured button n is 10000 + n.
constexpr int kFirstButtonId = 10000;

class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

class MemoryDc {
 public:
  explicit MemoryDc(HDC like) : dc_(CreateCompatibleDC(like)) {}
  ~MemoryDc() {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

class Bitmap {
 public:
  explicit Bitmap(HBITMAP bitmap) : bitmap_(bitmap) {}
  ~Bitmap() {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  HBITMAP get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// Everything the window has to do now, painting included, as the launcher's loop would do it.
void Settle() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Pixels of the client area as the window shows them, from (x, y): copied from its own device
// context into a bitmap, then read out as a device-independent bitmap.
bool CaptureArea(HWND hwnd, int x, int y, int width, int height, FacePicture* picture) {
  if (width <= 0 || height <= 0) return false;
  WindowDc window(hwnd);
  MemoryDc memory(window.get());
  Bitmap bitmap(CreateCompatibleBitmap(window.get(), width, height));
  if (window.get() == nullptr || memory.get() == nullptr || bitmap.get() == nullptr) return false;
  HGDIOBJ previous = SelectObject(memory.get(), bitmap.get());
  const BOOL copied = BitBlt(memory.get(), 0, 0, width, height, window.get(), x, y, SRCCOPY);
  SelectObject(memory.get(), previous);
  if (!copied) return false;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  picture->width = width;
  picture->height = height;
  picture->pixels.assign(static_cast<size_t>(width) * height, 0);
  if (GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), picture->pixels.data(), &info,
                DIB_RGB_COLORS) != height) {
    return false;
  }
  for (std::uint32_t& p : picture->pixels) p &= 0xFFFFFF;
  return true;
}

bool CaptureClient(HWND hwnd, FacePicture* picture) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return CaptureArea(hwnd, 0, 0, client.right - client.left, client.bottom - client.top, picture);
}

// A point of the button, in its client coordinates, where the pointer reaches the button itself
// and not a sibling lying above it; false when there is none.
bool PointOnButton(HWND button, POINT* client) {
  RECT rect{};
  GetClientRect(button, &rect);
  const int width = rect.right, height = rect.bottom;
  if (width <= 0 || height <= 0) return false;
  const int step = width * height > 64 * 64 ? 4 : 1;
  for (int y = height / 2; y < height + height / 2; y += step) {
    for (int x = width / 2; x < width + width / 2; x += step) {
      POINT p{x % width, y % height};
      POINT screen = p;
      ClientToScreen(button, &screen);
      if (WindowFromPoint(screen) == button) {
        *client = p;
        return true;
      }
    }
  }
  return false;
}

int ControlId(int button) { return button == kExitButton ? IDOK : kFirstButtonId + button; }

std::string ButtonName(int button) { return button == kExitButton ? "exit" : "button" + std::to_string(button); }

// A file in the folder of --preview-states.
std::string InFolder(const std::string& folder, const std::string& name) {
  const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
  return folder + (separated ? "" : "/") + name;
}

bool Save(const FacePicture& picture, const std::string& path, Phrase* why) {
  std::string error;
  if (host::WritePng(path, picture.width, picture.height, picture.pixels.data(), &error)) return true;
  *why = Compose({"cannot write {0}: {1}", "无法写入 {0}：{1}"}, {Same(path), Same(error)});
  return false;
}

const Phrase kNotReadBack = {"the launcher's face could not be read back", "无法读取启动器窗口的画面"};

}  // namespace

LauncherFace::LauncherFace(const DiscLocation& disc) : launcher_(std::make_unique<CLauncherDlg>(disc)) {
  host::BeginUnseenWindows();
  made_ = launcher_->Create(CLauncherDlg::IDD) != FALSE;
  host::EndUnseenWindows();
  if (!made_) return;
  POINT pointer{};
  pointerKnown_ = GetCursorPos(&pointer) != FALSE;
  pointerX_ = pointer.x;
  pointerY_ = pointer.y;
  // Away from every button, so that the face shows them all in their normal state.
  RECT outer{};
  GetWindowRect(launcher_->GetSafeHwnd(), &outer);
  SetCursorPos(outer.left - 1, outer.top - 1);
  Settle();
}

LauncherFace::~LauncherFace() {
  if (!made_) return;
  launcher_->DestroyWindow();
  Settle();
  if (pointerKnown_) SetCursorPos(pointerX_, pointerY_);
}

bool LauncherFace::made() const { return made_; }

std::vector<int> LauncherFace::Buttons() const {
  std::vector<int> buttons;
  if (!made_) return buttons;
  const HWND dialog = launcher_->GetSafeHwnd();
  if (GetDlgItem(dialog, IDOK) != nullptr) buttons.push_back(kExitButton);
  for (int n = 1; n <= kMaxLauncherButtons; ++n) {
    if (GetDlgItem(dialog, kFirstButtonId + n) == nullptr) break;
    buttons.push_back(n);
  }
  return buttons;
}

bool LauncherFace::CaptureNormal(FacePicture* picture) const {
  return made_ && CaptureClient(launcher_->GetSafeHwnd(), picture);
}

bool LauncherFace::CaptureArea(int x, int y, int width, int height, FacePicture* picture) const {
  if (!made_) return false;
  RECT client{};
  GetClientRect(launcher_->GetSafeHwnd(), &client);
  if (x < 0 || y < 0 || width > client.right - x || height > client.bottom - y) return false;
  return check::CaptureArea(launcher_->GetSafeHwnd(), x, y, width, height, picture);
}

bool LauncherFace::ClientRect(RECT* rect) const { return made_ && GetClientRect(launcher_->GetSafeHwnd(), rect) != FALSE; }

bool LauncherFace::ButtonRect(int button, RECT* rect) const {
  if (!made_ || button < 0) return false;
  const HWND dialog = launcher_->GetSafeHwnd();
  const HWND hwnd = GetDlgItem(dialog, ControlId(button));
  if (hwnd == nullptr) return false;
  GetWindowRect(hwnd, rect);
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  MapWindowPoints(nullptr, dialog, corners, 2);
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return true;
}

LauncherFace::StateCapture LauncherFace::CaptureButtonStates(int button, FacePicture* hovered,
                                                             FacePicture* pressed) const {
  if (!made_ || button < 0) return StateCapture::kUnreachable;
  const HWND dialog = launcher_->GetSafeHwnd();
  const HWND hwnd = GetDlgItem(dialog, ControlId(button));
  POINT client{};
  // A button that the pointer cannot reach shows no other state.
  if (hwnd == nullptr || !PointOnButton(hwnd, &client)) return StateCapture::kUnreachable;
  POINT screen = client;
  ClientToScreen(hwnd, &screen);
  // The pointer arrives as it does on the screen: the system moves it, and the window under it
  // hears of the move.
  SetCursorPos(screen.x, screen.y);
  SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
  Settle();
  bool captured = CaptureClient(dialog, hovered);
  if (captured && pressed != nullptr) {
    // Held down: the state the system's button logic gives a press, without the release that
    // would open the target.
    SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
    Settle();
    captured = CaptureClient(dialog, pressed);
    SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
  }
  SendMessageA(hwnd, WM_MOUSELEAVE, 0, 0);
  RECT outer{};
  GetWindowRect(dialog, &outer);
  SetCursorPos(outer.left - 1, outer.top - 1);
  Settle();
  return captured ? StateCapture::kCaptured : StateCapture::kFailed;
}

bool WritePreviews(const DiscLocation& disc, const PreviewRequest& request, Phrase* why) {
  if (!request.statesFolder.empty() && !host::MakeFolder(request.statesFolder)) {
    *why = Compose({"cannot make the folder {0}", "无法创建文件夹 {0}"}, {Same(request.statesFolder)});
    return false;
  }
  const LauncherFace face(disc);
  if (!face.made()) {
    *why = {"the launcher's window could not be made", "无法创建启动器窗口"};
    return false;
  }
  FacePicture normal;
  if (!face.CaptureNormal(&normal)) {
    *why = kNotReadBack;
    return false;
  }
  if (!request.facePng.empty() && !Save(normal, request.facePng, why)) return false;
  if (request.statesFolder.empty()) return true;
  if (!Save(normal, InFolder(request.statesFolder, "normal.png"), why)) return false;
  for (const int button : face.Buttons()) {
    FacePicture hovered, pressed;
    switch (face.CaptureButtonStates(button, &hovered, &pressed)) {
      case LauncherFace::StateCapture::kUnreachable:
        continue;
      case LauncherFace::StateCapture::kFailed:
        *why = kNotReadBack;
        return false;
      case LauncherFace::StateCapture::kCaptured:
        break;
    }
    if (!Save(hovered, InFolder(request.statesFolder, ButtonName(button) + "-hover.png"), why) ||
        !Save(pressed, InFolder(request.statesFolder, ButtonName(button) + "-pressed.png"), why)) {
      return false;
    }
  }
  return true;
}

}  // namespace tallix::check
