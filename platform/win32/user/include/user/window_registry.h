// The window manager's own records: window classes, windows and their tree, keyed by handle.
// Every function of the window layer finds its window here; a handle that is not (or no
// longer) here is refused.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "geometry/region.h"

namespace tallix::win32 {

struct WindowClass {
  ATOM atom = 0;
  std::string name;  // as registered; looked up without regard to ASCII case
  std::string menuName;
  WNDCLASSEXA wc{};  // lpszClassName/lpszMenuName point into the strings above
  std::vector<unsigned char> classExtra;
  bool system = false;  // registered by the platform (buttons, dialogs), shared by all modules
};

struct Window {
  HWND hwnd = nullptr;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  Window* parent = nullptr;  // the desktop for top-level windows; null only for the desktop
  HWND owner = nullptr;
  std::vector<Window*> children;  // z-order: front first
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;  // a child's control ID (hMenu at creation)
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;
  std::map<std::string, HANDLE> props;
  std::string text;

  RECT windowRect{};  // in the parent's client coordinates (screen for top-level windows)
  RECT clientRect{};  // in window coordinates (origin at the window's top-left corner)

  bool created = false;     // WM_NCCREATE answered; destruction sends WM_DESTROY
  bool destroying = false;  // DestroyWindow is under way (WM_DESTROY sent or being sent)
  bool dead = false;        // WM_NCDESTROY sent: nothing more is delivered
  bool iconic = false;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;

  // Painting state, in client coordinates.
  Region update;
  bool erasePending = false;
  bool framePending = false;  // WM_NCPAINT owed
  bool internalPaint = false;
  bool inPaint = false;      // between BeginPaint and EndPaint
  int paintDepth = 0;
  RECT paintRect{};          // the area of the open paint pass
  bool paintBegan = false;   // BeginPaint was called while WM_PAINT was being handled
  bool eraseFailed = false;  // WM_ERASEBKGND answered 0: the next paint pass must erase

  // Top-level windows: the pixels of the whole window, the display's window, and what changed.
  // The pixels are black until drawn; they come from calloc, for which the system hands over
  // large blocks as zero pages that take no memory until they are drawn on (a dialog is made
  // at its template's size and usually resized before its first paint).
  struct FreeDeleter {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  DisplayWindowId display = kNoDisplayWindow;
  std::unique_ptr<std::uint32_t[], FreeDeleter> pixels;
  int surfaceWidth = 0;
  int surfaceHeight = 0;
  bool storeShown = false;  // shown since the store was made (its pages then taken at once)
  Region dirty;  // window coordinates, not yet presented
  HWND lastFocus = nullptr;  // the child that had the focus when the window was deactivated
};

// Largest number of windows alive at once, as Windows' default per-process quota.
constexpr std::size_t kWindowQuota = 10000;

Window* FindWindowRecord(HWND hwnd);  // null for an unknown or destroyed handle
Window* DesktopWindowRecord();
bool IsTopLevel(const Window* w);  // a direct child of the desktop
Window* TopLevelOf(Window* w);     // itself for a top-level window; null for the desktop
std::size_t LiveWindowCount();

// Registration of a new window record (handle assigned) and its removal.
Window* NewWindowRecord();
void DeleteWindowRecord(Window* w);

WindowClass* FindWindowClass(LPCSTR name_or_atom, HINSTANCE instance);
// For the platform's own classes (button, static, dialog...): registers a class visible to
// every module. Returns its atom, 0 if the name is taken.
ATOM RegisterSystemClass(const WNDCLASSEXA& wc);

// Geometry helpers.
RECT ScreenRectOf(const Window* w);        // the outer rectangle in screen coordinates
POINT ClientOriginOnScreen(const Window* w);
// Where `w`'s window rectangle lies in the pixels of its top-level window.
RECT RectInTopLevel(const Window* w);

// Visibility: the window and all its ancestors have WS_VISIBLE (and no ancestor is iconic).
bool IsReallyVisible(const Window* w);

}  // namespace tallix::win32
