// What a window holds and how it relates to others: its long values and extra bytes, text,
// properties, parent, owner and siblings, and conversions between coordinate systems.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "user/message_queue.h"
#include "user/window_registry.h"

namespace tallix::win32 {
namespace {

// Implements the calls that read and change a window's record, its place in the window tree and
// points relative to it. Many of them resolve the handle through Live, which refuses the desktop
// and sets the last error; those that must accept the desktop look the record up directly. For
// window longs, an index of zero or more goes to the extra bytes and a negative one to the named
// fields. Text is not touched here but requested by message from the window's procedure. A handler
// may destroy the window, so a record pointer must be looked up again after a send.
Window* Live(HWND hwnd) {
  // A window in its WM_NCDESTROY still has its data (a subclass takes its old procedure back).
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w == DesktopWindowRecord()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return w;
}

template <typename T>
bool ReadExtra(const Window* w, int index, T* out) {
  // The sign is tested before the cast, which would turn a negative index into a huge one. With 12
  // extra bytes, an 8-byte value fits at index 4 (4 + 8 = 12) but not at 5.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  // Copied bytewise because the index need not be aligned for T.
  std::memcpy(out, w->extra.data() + index, sizeof(T));
  return true;
}

template <typename T>
bool WriteExtra(Window* w, int index, T value) {
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  std::memcpy(w->extra.data() + index, &value, sizeof(T));
  return true;
}

LONG_PTR GetLong(Window* w, int index) {
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // One index serves two relations: the owner for a top-level window, the parent for a child.
      return reinterpret_cast<LONG_PTR>(IsTopLevel(w) ? w->owner : w->parent->hwnd);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    // Goes through LONG so that the value is sign-extended: a style with the top bit set, such as
    // WS_POPUP, comes back negative.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

LONG_PTR SetLong(Window* w, int index, LONG_PTR value) {
  // Kept apart because `w` may no longer be valid once a message has been sent.
  HWND hwnd = w->hwnd;
  LONG_PTR old = GetLong(w, index);
  switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_ID: w->id = value; break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_HWNDPARENT:
      // For a child nothing changes and the present parent is returned; SetParent is what moves a
      // child.
      if (IsTopLevel(w)) w->owner = reinterpret_cast<HWND>(value);
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      // The handler gets a pointer to `ss` and may alter styleNew; what it leaves there is stored,
      // not the value passed in.
      SendToWindow(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      // The handler may have destroyed the window, and then there is no record left to write to.
      if ((w = FindWindowRecord(hwnd)) == nullptr) return old;
      (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
      SendToWindow(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      break;
    }
    // GetLong has already set the error for this index.
    default: return 0;
  }
  return old;
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
  Window* w = Live(hwnd);
  if (w == nullptr) return 0;
  if (index >= 0) {
    LONG_PTR v = 0;
    return ReadExtra(w, index, &v) ? v : 0;
  }
  return GetLong(w, index);
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Live(hwnd);
  if (w == nullptr) return 0;
  if (index >= 0) {
    LONG_PTR old = 0;
    if (!ReadExtra(w, index, &old)) return 0;
    // Same index and size as the read that just succeeded, so the write can't fail its range
    // check.
    WriteExtra(w, index, value);
    return old;
  }
  return SetLong(w, index, value);
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
  Window* w = Live(hwnd);
  if (w == nullptr) return 0;
  if (index >= 0) {
    LONG v = 0;
    return ReadExtra(w, index, &v) ? v : 0;
  }
  return static_cast<LONG>(GetLong(w, index));
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
  Window* w = Live(hwnd);
  if (w == nullptr) return 0;
  if (index >= 0) {
    LONG old = 0;
    // Reading first supplies the old value and also rejects a bad index before anything is
    // written.
    if (!ReadExtra(w, index, &old)) return 0;
    WriteExtra(w, index, value);
    return old;
  }
  // A procedure does not fit in 32 bits on a 64-bit system; Windows refuses this there too.
  if (index == GWLP_WNDPROC && sizeof(LONG_PTR) > sizeof(LONG)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<LONG>(SetLong(w, index, value));
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (Live(hwnd) == nullptr) return FALSE;
  // Sent as a message, so a window procedure or subclass can handle or refuse the text.
  return SendToWindow(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int max_count) {
  if (buffer == nullptr || max_count <= 0) return 0;
  // Terminated before the handle is checked, so a failed call leaves an empty string and not old
  // buffer contents.
  buffer[0] = '\0';
  if (Live(hwnd) == nullptr) return 0;
  return static_cast<int>(SendToWindow(hwnd, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                       reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
  if (Live(hwnd) == nullptr) return 0;
  return static_cast<int>(SendToWindow(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// An atom-style name (a number in the low word) and a string name share one map; the atom
// gets a '#' form no string name produced by the application would collide with by accident.
// Built with append, not "#" + to_string(...): GCC 12 at -O2 reports a false -Wrestrict there.
static std::string PropertyKey(LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return name;
  // The number 7 passed as a name becomes the key "#7".
  std::string key(1, '#');
  key.append(std::to_string(reinterpret_cast<ULONG_PTR>(name)));
  return key;
}

BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* w = Live(hwnd);
  if (w == nullptr || name == nullptr) return FALSE;
  const std::string key = PropertyKey(name);
  // Setting a name that exists replaces its handle; the old one is not returned, so a caller that
  // still needs it must fetch it first.
  w->props[key] = data;
  return TRUE;
}

HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) {
  Window* w = Live(hwnd);
  if (w == nullptr || name == nullptr) return nullptr;
  const std::string key = PropertyKey(name);
  auto it = w->props.find(key);
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropA(HWND hwnd, LPCSTR name) {
  Window* w = Live(hwnd);
  if (w == nullptr || name == nullptr) return nullptr;
  const std::string key = PropertyKey(name);
  auto it = w->props.find(key);
  if (it == w->props.end()) return nullptr;
  // Taken before the erase, which invalidates the iterator. The handle itself is only handed back,
  // not released.
  HANDLE h = it->second;
  w->props.erase(it);
  return h;
}

BOOL WINAPI IsWindow(HWND hwnd) {
  // True until the handle is gone, that is also during WM_NCDESTROY, as on Windows.
  return FindWindowRecord(hwnd) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  // Looks at the window's own style only; a disabled parent makes no difference here.
  return w != nullptr && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || parent == nullptr) return FALSE;
  // Climbs one level at a time, with `w` one step below `p`, and stops once `w` is top-level. So
  // owners are not followed, a window is not its own child, and top-level windows don't count as
  // children of the desktop.
  for (Window* p = w->parent; p != nullptr && !IsTopLevel(w); w = p, p = p->parent) {
    if (p->hwnd == parent) return TRUE;
  }
  return FALSE;
}

HWND WINAPI GetParent(HWND hwnd) {
  Window* w = Live(hwnd);
  if (w == nullptr) return nullptr;
  if (!IsTopLevel(w)) return w->parent->hwnd;
  // Only a popup reports its owner; an overlapped window gives null even if it has one.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Live(hwnd);
  if (w == nullptr) return nullptr;
  switch (flags) {
    // Unlike GetParent, this gives the actual parent in the tree and does not consider the owner.
    case GA_PARENT: return w->parent != nullptr ? w->parent->hwnd : nullptr;
    case GA_ROOT: return TopLevelOf(w)->hwnd;
    case GA_ROOTOWNER: {
      Window* top = TopLevelOf(w);
      // SetLong stores any value as the owner, so owners can form a ring; the limit ends the walk
      // in that case.
      for (int guard = 0; guard < 1000; ++guard) {
        Window* owner = FindWindowRecord(top->owner);
        if (owner == nullptr) break;
        top = owner;
      }
      return top->hwnd;
    }
    default: return nullptr;
  }
}

HWND WINAPI SetParent(HWND child, HWND new_parent) {
  Window* w = Live(child);
  if (w == nullptr) return nullptr;
  Window* p = new_parent == nullptr ? DesktopWindowRecord() : FindWindowRecord(new_parent);
  // A window can't go below itself or one of its descendants, as that would close a loop in the
  // tree and the walks up the parents would not end.
  if (p == nullptr || p == w || IsChild(child, new_parent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Moving windows between top-level stores is not supported: only children change parent.
  if (IsTopLevel(w) || p == DesktopWindowRecord()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Read before the move, since it is both the return value and the area to repaint.
  HWND old = w->parent->hwnd;
  auto& siblings = w->parent->children;
  // Relies on each child being in its parent's list: erasing at the end position would be
  // undefined.
  siblings.erase(std::find(siblings.begin(), siblings.end(), w));
  w->parent = p;
  // The front of the list is the top of the order, so the child arrives above its new siblings.
  p->children.insert(p->children.begin(), w);
  // The old parent must repaint the place the child left, and the child must draw itself, frame
  // included, in its new one.
  RedrawWindow(old, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return old;
}

HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w->dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->hwnd;
  if (cmd == GW_OWNER) return w->owner;
  // A window without a parent has no siblings to search.
  if (w->parent == nullptr) return nullptr;
  const auto& siblings = w->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return siblings.front()->hwnd;
    case GW_HWNDLAST: return siblings.back()->hwnd;
    // The list runs from top to bottom, so the next window is the one below.
    case GW_HWNDNEXT: return (it + 1) == siblings.end() ? nullptr : (*(it + 1))->hwnd;
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : (*(it - 1))->hwnd;
    case GW_ENABLEDPOPUP: return nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND WINAPI GetTopWindow(HWND hwnd) { return GetWindow(hwnd == nullptr ? GetDesktopWindow() : hwnd, GW_CHILD); }

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp) {
  Window* w = FindWindowRecord(parent == nullptr ? GetDesktopWindow() : parent);
  if (w == nullptr || proc == nullptr) return FALSE;
  // Collected first: the callback may create or destroy windows.
  std::vector<HWND> all;
  // Filled in reverse so that the topmost child is popped first, and each window comes before its
  // descendants. For A with children A1 and A2, followed by B, the order is A, A1, A2, B.
  std::vector<Window*> stack(w->children.rbegin(), w->children.rend());
  while (!stack.empty()) {
    Window* c = stack.back();
    stack.pop_back();
    all.push_back(c->hwnd);
    // A null parent asks for the top-level windows alone, so their children are not added.
    if (parent != nullptr) stack.insert(stack.end(), c->children.rbegin(), c->children.rend());
  }
  for (HWND h : all) {
    // An earlier callback may have destroyed this window, so it is checked again just before its
    // turn. A callback that returns 0 ends the enumeration.
    if (IsWindow(h) && !proc(h, lp)) return FALSE;
  }
  return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  Window* w = Live(dialog);
  if (w == nullptr) return nullptr;
  // Searches direct children only, from the top down, so the upper one wins if two share an id.
  for (Window* c : w->children) {
    if (static_cast<int>(c->id) == id && !c->dead) return c->hwnd;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
  Window* w = Live(hwnd);
  if (w == nullptr || IsTopLevel(w)) return 0;
  return static_cast<int>(w->id);
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT p) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || p == nullptr) return FALSE;
  // Client coordinates of the desktop are taken as screen coordinates, so the point stays as it
  // is.
  if (w == DesktopWindowRecord()) return TRUE;
  POINT o = ClientOriginOnScreen(w);
  p->x = SaturatingAdd(p->x, o.x);
  p->y = SaturatingAdd(p->y, o.y);
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT p) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || p == nullptr) return FALSE;
  if (w == DesktopWindowRecord()) return TRUE;
  POINT o = ClientOriginOnScreen(w);
  p->x = SaturatingSub(p->x, o.x);
  p->y = SaturatingSub(p->y, o.y);
  return TRUE;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from != nullptr && !ClientToScreen(from, &a)) return 0;
  if (to != nullptr && !ClientToScreen(to, &b)) return 0;
  // Both origins were found by mapping (0,0) to the screen, with null standing for the screen
  // itself. From a window at (100,50) to one at (30,20) the shift is (70,30), and one shift serves
  // all the points.
  int dx = SaturatingSub(a.x, b.x), dy = SaturatingSub(a.y, b.y);
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x = SaturatingAdd(points[i].x, dx);
    points[i].y = SaturatingAdd(points[i].y, dy);
  }
  // The shift is packed with x in the low word and y in the high one. A result of 0 can mean
  // failure or simply no shift.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

}  // extern "C"
