// Window and class records, handles, and the geometry every other part of the layer shares.
#include "user/window_registry.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>


namespace tallix::win32 {
namespace {

// Keeps the records of all windows and window classes of the process in one Registry, and answers
// questions about handles, visibility and coordinates from them. The map owns each window record,
// so a raw pointer holds until DeleteWindowRecord, and code that runs handlers in between looks
// the handle up again. The desktop is a record inside the Registry and the root of the window
// tree; the geometry and visibility functions climb the parent pointers towards it. Class
// functions find a class by name or atom and work on its stored WNDCLASSEXA.
struct Registry {
  std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
  std::uintptr_t nextHandle = 0x10020;
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  // The index of a name is its message number less 0xC000, so entries must keep their order and
  // stay in the list.
  std::vector<std::string> registeredMessages;
  Window desktop;

  Registry() {
    // Lies below the first value of nextHandle, so no other window gets it. The desktop is not in
    // the map, and LiveWindowCount therefore leaves it out.
    desktop.hwnd = reinterpret_cast<HWND>(std::uintptr_t{0x10010});
    desktop.style = WS_VISIBLE | WS_CLIPCHILDREN;
    desktop.created = true;
  }
};

Registry& registry() {
  static Registry* r = new Registry();  // outlives static destructors of other files
  return *r;
}

// Folds case for ASCII only, so "Button" equals "BUTTON". Bytes from 0x80 up must match exactly,
// which keeps the comparison of non-ASCII text independent of the C locale.
bool EqualsNoCase(const std::string& a, const char* b) {
  std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 0x80 && y < 0x80) {
      if (std::tolower(x) != std::tolower(y)) return false;
    } else if (x != y) {
      return false;
    }
  }
  return true;
}

// Checks the description, then stores a copy that owns its strings. Returns the new atom, or 0
// with the last error set.
ATOM AddClass(const WNDCLASSEXA& wc, bool system) {
  if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr || wc.cbClsExtra < 0 ||
      wc.cbWndExtra < 0 || wc.cbClsExtra > 40000 || wc.cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The IS_INTRESOURCE test must come first: an atom passed as a name is a small number in a
  // pointer and cannot be read through.
  if (IS_INTRESOURCE(wc.lpszClassName) || wc.lpszClassName[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names clash without regard to case or instance, and system classes count too.
  if (FindWindowClass(wc.lpszClassName, wc.hInstance) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_unique<WindowClass>();
  cls->atom = registry().nextAtom++;
  cls->name = wc.lpszClassName;
  cls->wc = wc;
  cls->wc.cbSize = sizeof(WNDCLASSEXA);
  if (wc.lpszMenuName != nullptr && !IS_INTRESOURCE(wc.lpszMenuName)) {
    cls->menuName = wc.lpszMenuName;
    // The stored structure points at the record's own strings, so the caller may release its
    // buffers after registering. The record lives on the heap and does not move when the vector
    // grows, so these pointers hold.
    cls->wc.lpszMenuName = cls->menuName.c_str();
  }
  cls->wc.lpszClassName = cls->name.c_str();
  cls->classExtra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
  cls->system = system;
  // Read before the move, which leaves cls empty.
  ATOM atom = cls->atom;
  registry().classes.push_back(std::move(cls));
  return atom;
}

// Widens the older structure so both registration calls share AddClass. It has no small icon, so
// hIconSm stays null from the initialization.
WNDCLASSEXA FromPlain(const WNDCLASSA& w) {
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  ex.style = w.style;
  ex.lpfnWndProc = w.lpfnWndProc;
  ex.cbClsExtra = w.cbClsExtra;
  ex.cbWndExtra = w.cbWndExtra;
  ex.hInstance = w.hInstance;
  ex.hIcon = w.hIcon;
  ex.hCursor = w.hCursor;
  ex.hbrBackground = w.hbrBackground;
  ex.lpszMenuName = w.lpszMenuName;
  ex.lpszClassName = w.lpszClassName;
  return ex;
}

}  // namespace

// Gives null for a null, unknown or deleted handle. Handles count upwards and are not handed out
// again, so an old one does not find a newer window.
Window* FindWindowRecord(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  if (hwnd == registry().desktop.hwnd) return &registry().desktop;
  auto it = registry().windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == registry().windows.end() ? nullptr : it->second.get();
}

Window* DesktopWindowRecord() { return &registry().desktop; }
// Decided by the parent alone, not by WS_POPUP or WS_CHILD.
bool IsTopLevel(const Window* w) { return w != nullptr && w->parent == &registry().desktop; }
std::size_t LiveWindowCount() { return registry().windows.size(); }

// A top-level window is its own answer, and so is a window without a parent; the desktop and null
// give null.
Window* TopLevelOf(Window* w) {
  if (w == nullptr || w == &registry().desktop) return nullptr;
  while (w->parent != nullptr && w->parent != &registry().desktop) w = w->parent;
  return w;
}

// Hands out 0x10020, 0x10022 and so on. Only the handle is filled in here; class, parent and
// rectangles are up to the caller.
Window* NewWindowRecord() {
  Registry& r = registry();
  auto w = std::make_unique<Window>();
  w->hwnd = reinterpret_cast<HWND>(r.nextHandle);
  r.nextHandle += 2;
  Window* raw = w.get();
  r.windows.emplace(reinterpret_cast<std::uintptr_t>(raw->hwnd), std::move(w));
  return raw;
}

// Frees the record, so no children list or local variable may use the pointer afterwards.
void DeleteWindowRecord(Window* w) { registry().windows.erase(reinterpret_cast<std::uintptr_t>(w->hwnd)); }

WindowClass* FindWindowClass(LPCSTR name, HINSTANCE) {
  // One module per process: a class name means the same class whatever instance asks.
  if (name == nullptr) return nullptr;
  for (auto& cls : registry().classes) {
    // A value that fits in 16 bits is an atom and is compared as a number; anything else is read
    // as a string.
    if (IS_INTRESOURCE(name) ? cls->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                             : EqualsNoCase(cls->name, name)) {
      return cls.get();
    }
  }
  return nullptr;
}

// The system mark makes UnregisterClassA refuse to remove the class.
ATOM RegisterSystemClass(const WNDCLASSEXA& wc) { return AddClass(wc, true); }

// Works with ClientOriginOnScreen, each calling the other one level up until a top-level window
// ends the climb. With that window at (100,100) and its client at (4,23), a child at
// (10,10)-(60,30) is on screen at (114,133)-(164,153).
RECT ScreenRectOf(const Window* w) {
  if (w->parent == nullptr || IsTopLevel(w)) return w->windowRect;
  POINT o = ClientOriginOnScreen(w->parent);
  return Offset(w->windowRect, o.x, o.y);
}

POINT ClientOriginOnScreen(const Window* w) {
  RECT r = ScreenRectOf(w);
  return {SaturatingAdd(r.left, w->clientRect.left), SaturatingAdd(r.top, w->clientRect.top)};
}

// Relative to the corner of the top-level window's frame, not of its client area, which matches a
// pixel store sized from windowRect. The child at (114,133) in a window at (100,100) gives
// (14,33).
RECT RectInTopLevel(const Window* w) {
  const Window* top = w;
  while (top->parent != nullptr && !IsTopLevel(top)) top = top->parent;
  RECT s = ScreenRectOf(w);
  RECT t = ScreenRectOf(top);
  return OffsetBack(s, t.left, t.top);
}

// Needs WS_VISIBLE on the window and each ancestor below the desktop. A chain that ends without
// reaching the desktop counts as not visible.
bool IsReallyVisible(const Window* w) {
  for (; w != nullptr && w != &registry().desktop; w = w->parent) {
    if (!(w->style & WS_VISIBLE)) return false;
  }
  return w != nullptr;
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
  if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AddClass(*wc, false);
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AddClass(FromPlain(*wc), false);
}

// Refuses while a window in the desktop's tree uses the class, since the record is freed here and
// those windows hold a pointer to it. System classes are reported as not existing.
BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE instance) {
  WindowClass* cls = FindWindowClass(name, instance);
  if (cls == nullptr || cls->system) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (Window* top : DesktopWindowRecord()->children) {
    // A class with windows cannot go; checking the whole tree is cheap enough at this scale.
    std::vector<Window*> stack{top};
    while (!stack.empty()) {
      Window* w = stack.back();
      stack.pop_back();
      if (w->cls == cls) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
      }
      stack.insert(stack.end(), w->children.begin(), w->children.end());
    }
  }
  auto& all = registry().classes;
  all.erase(std::remove_if(all.begin(), all.end(), [&](auto& c) { return c.get() == cls; }), all.end());
  return TRUE;
}

// The name pointers in the copy lead to the class record's strings and hold only until the class
// is unregistered. Success returns the atom, which serves as a nonzero BOOL.
BOOL WINAPI GetClassInfoExA(HINSTANCE instance, LPCSTR name, LPWNDCLASSEXA out) {
  WindowClass* cls = FindWindowClass(name, instance);
  if (cls == nullptr || out == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *out = cls->wc;
  return cls->atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA out) {
  WNDCLASSEXA ex;
  BOOL ok = GetClassInfoExA(instance, name, &ex);
  if (!ok || out == nullptr) return FALSE;
  out->style = ex.style;
  out->lpfnWndProc = ex.lpfnWndProc;
  out->cbClsExtra = ex.cbClsExtra;
  out->cbWndExtra = ex.cbWndExtra;
  out->hInstance = ex.hInstance;
  out->hIcon = ex.hIcon;
  out->hCursor = ex.hCursor;
  out->hbrBackground = ex.hbrBackground;
  out->lpszMenuName = ex.lpszMenuName;
  out->lpszClassName = ex.lpszClassName;
  return ok;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int max_count) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->cls == nullptr || buffer == nullptr || max_count <= 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // One place is kept for the terminator: "Button" into a buffer of 4 gives "But" and returns 3. A
  // buffer of 1 gets an empty string and returns 0.
  int n = std::min<int>(static_cast<int>(w->cls->name.size()), max_count - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->cls == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const WNDCLASSEXA& wc = w->cls->wc;
  if (index >= 0) {
    // A non-negative index is a byte offset into the extra class memory, and the whole value must
    // fit. With 16 extra bytes and 8-byte values, offset 8 is accepted and 9 is not.
    if (static_cast<std::size_t>(index) + sizeof(ULONG_PTR) > w->cls->classExtra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR v;
    // Copied bytewise because the offset need not be aligned for a ULONG_PTR.
    std::memcpy(&v, w->cls->classExtra.data() + index, sizeof v);
    return v;
  }
  switch (index) {
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(wc.lpszMenuName);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(wc.hbrBackground);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(wc.hCursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(wc.hIcon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(wc.hIconSm);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(wc.hInstance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(wc.lpfnWndProc);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(wc.cbWndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(wc.cbClsExtra);
    case GCL_STYLE: return wc.style;
    case GCW_ATOM: return w->cls->atom;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

// Changes the shared class record, so later reads through other windows of the class see the new
// value. Returns the previous one.
ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->cls == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Read before the write overwrites it. This call also sets the last error for an offset out of
  // range, so the check below can simply return 0.
  ULONG_PTR old = GetClassLongPtrA(hwnd, index);
  WNDCLASSEXA& wc = w->cls->wc;
  if (index >= 0) {
    if (static_cast<std::size_t>(index) + sizeof(ULONG_PTR) > w->cls->classExtra.size()) return 0;
    std::memcpy(w->cls->classExtra.data() + index, &value, sizeof value);
    return old;
  }
  // Fewer entries can be written than read: the atom, the extra sizes, the menu name and the
  // module are rejected with ERROR_INVALID_INDEX.
  switch (index) {
    case GCLP_HBRBACKGROUND: wc.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: wc.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: wc.hIcon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: wc.hIconSm = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: wc.lpfnWndProc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: wc.style = static_cast<UINT>(value); break;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}

// Keeps the low 32 bits only, so pointer-sized values on a 64-bit build need the LongPtr form.
DWORD WINAPI GetClassLongA(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtrA(hwnd, index)); }
DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, value));
}

// The same name, in any ASCII case, gives the same number for the life of the process: the first
// gets 0xC000, the second 0xC001.
UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
  if (name == nullptr || name[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& names = registry().registeredMessages;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualsNoCase(names[i], name)) return static_cast<UINT>(0xC000 + i);
  }
  // At most 0x3FFF names fit, which makes 0xFFFE the last number handed out; after that new names
  // get 0, while known ones are still found above.
  if (names.size() >= 0x3FFF) return 0;
  names.emplace_back(name);
  return static_cast<UINT>(0xC000 + names.size() - 1);
}

HWND WINAPI GetDesktopWindow(void) { return DesktopWindowRecord()->hwnd; }

}  // extern "C"
