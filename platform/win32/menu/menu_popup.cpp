// The popup menu window and its loop. Items are laid out top to bottom; keyboard selection
// moves over everything but separators, choosing needs an enabled item, mnemonics choose at
// once when only one item carries them, and any press outside the menu dismisses it.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "menu/menu_store.h"
#include "menu/menu_tracking.h"
#include "user/mnemonic.h"

namespace tallix::win32 {
namespace {

constexpr int kItemPaddingY = 4;
constexpr int kSeparatorHeight = 9;
constexpr int kMarginLeft = 20;   // room for a check mark
constexpr int kMarginRight = 20;
constexpr int kAcceleratorGap = 24;
constexpr int kBorder = 2;

// Coordinates start inside the border: Paint adds kBorder to them and ClientPoint subtracts it, so
// the two must change together.
struct ItemLayout {
  RECT rect;
};

// The state of one running popup, held on TrackMenu's stack. `menu` is borrowed from the store,
// layout[i] belongs to items[i], and `chosen` stays 0 unless Choose accepts an item.
struct Tracking {
  const Menu* menu = nullptr;
  std::vector<ItemLayout> layout;
  int selected = -1;
  bool done = false;
  UINT chosen = 0;
};

// Lets the window procedure reach the Tracking of its window. An entry must not outlive the
// TrackMenu call whose local variable it points to.
std::map<HWND, Tracking*>& ActivePopups() {
  static std::map<HWND, Tracking*> popups;
  return popups;
}

void SplitText(const std::string& text, std::string* label, std::string* accelerator) {
  // A plain byte search is enough: trail bytes in code page 936 start at 0x40, so a tab is not
  // half of a character. Without a tab, substr(0, npos) makes the whole text the label.
  const size_t tab = text.find('\t');
  *label = text.substr(0, tab);
  *accelerator = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Shared by LayOut and Paint, so that text is drawn in the font it was measured in. A stock font
// needs no deletion.
HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

SIZE Measure(HDC dc, const std::string& text) {
  RECT rect = {0, 0, 0, 0};
  if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Lays the items out and returns the size of the whole popup window.
SIZE LayOut(const Menu& menu, std::vector<ItemLayout>* layout) {
  // The popup window does not exist yet, so a memory DC compatible with the screen does the
  // measuring.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  int labelWidth = 0, accelWidth = 0;
  int lineHeight = Measure(dc, "Ag").cy;
  if (lineHeight <= 0) lineHeight = 12;
  for (const MenuItem& item : menu.items) {
    if (item.IsSeparator()) continue;
    std::string label, accelerator;
    SplitText(item.text, &label, &accelerator);
    labelWidth = std::max<int>(labelWidth, Measure(dc, label).cx);
    accelWidth = std::max<int>(accelWidth, Measure(dc, accelerator).cx);
  }
  // The font goes back before the DC is deleted, as GDI expects.
  SelectObject(dc, old);
  DeleteDC(dc);
  const int itemHeight = lineHeight + 2 * kItemPaddingY;
  // A label of 60 and an accelerator of 40 give 20 + 60 + 24 + 40 + 20 = 164. Without accelerators
  // the gap goes too, leaving 100.
  const int width = kMarginLeft + labelWidth + (accelWidth ? kAcceleratorGap + accelWidth : 0) + kMarginRight;
  int y = 0;
  layout->clear();
  for (const MenuItem& item : menu.items) {
    const int h = item.IsSeparator() ? kSeparatorHeight : itemHeight;
    // Separators get a rectangle as well, to keep the indexes in step with the items. With a line
    // height of 12, item, separator, item span 0-20, 20-29 and 29-49, and the window is 53 high.
    layout->push_back({{0, y, width, y + h}});
    y += h;
  }
  return {width + 2 * kBorder, std::max(y, 1) + 2 * kBorder};
}

int ItemAt(const Tracking& t, POINT client) {
  for (size_t i = 0; i < t.layout.size(); ++i) {
    if (PtInRect(&t.layout[i].rect, client) && !t.menu->items[i].IsSeparator()) return static_cast<int>(i);
  }
  return -1;
}

void Paint(HWND hwnd, HDC dc, const Tracking& t) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  // The layout is fixed when the popup opens but the items may change in number afterwards, so
  // both sizes bound the loop.
  for (size_t i = 0; i < t.layout.size() && i < t.menu->items.size(); ++i) {
    const MenuItem& item = t.menu->items[i];
    RECT rect = t.layout[i].rect;
    OffsetRect(&rect, kBorder, kBorder);
    if (item.IsSeparator()) {
      RECT line = {rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1, (rect.top + rect.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    const bool selected = static_cast<int>(i) == t.selected;
    if (selected) FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    int color = selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    // Comes after the selection test, so a disabled item stays grey even on the highlight bar.
    if (!item.IsEnabled()) color = COLOR_GRAYTEXT;
    SetTextColor(dc, GetSysColor(color));
    std::string label, accelerator;
    SplitText(item.text, &label, &accelerator);
    RECT text = {rect.left + kMarginLeft, rect.top, rect.right - kMarginRight, rect.bottom};
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!accelerator.empty()) {
      DrawTextA(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &text,
                DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (item.flags & MF_CHECKED) {
      RECT mark = {rect.left + 6, (rect.top + rect.bottom) / 2 - 3, rect.left + 12, (rect.top + rect.bottom) / 2 + 3};
      FillRect(dc, &mark, GetSysColorBrush(color));
    }
  }
  SelectObject(dc, old);
}

void Select(HWND popup, Tracking& t, int index) {
  // Mouse moves arrive in numbers while the pointer rests on one item; this spares a repaint for
  // each.
  if (index == t.selected) return;
  t.selected = index;
  InvalidateRect(popup, nullptr, TRUE);
}

// The next item after `from` in `step` direction that is not a separator (wrapping).
int Step(const Tracking& t, int from, int step) {
  const int n = static_cast<int>(t.menu->items.size());
  if (n == 0) return -1;
  // With no selection the walk starts just outside the list: -1 going down reaches item 0 first, n
  // going up reaches item n - 1.
  int at = from < 0 ? (step > 0 ? -1 : n) : from;
  for (int k = 0; k < n; ++k) {
    // The remainder of a negative number is negative in C++, hence the second step: from 0 upwards
    // with n = 3, -1 % 3 is -1, and (-1 + 3) % 3 is 2.
    at = ((at + step) % n + n) % n;
    if (!t.menu->items[static_cast<size_t>(at)].IsSeparator()) return at;
  }
  return -1;
}

void Choose(Tracking& t, int index) {
  if (index < 0) return;
  const MenuItem& item = t.menu->items[static_cast<size_t>(index)];
  // These leave the menu open with nothing chosen. A disabled item can be highlighted but not
  // taken.
  if (item.IsSeparator() || !item.IsEnabled() || item.Submenu()) return;
  t.chosen = static_cast<UINT>(item.id);
  t.done = true;
}

void OnMnemonic(HWND popup, Tracking& t, unsigned char key) {
  if (key >= 'A' && key <= 'Z') key = static_cast<unsigned char>(key - 'A' + 'a');
  std::vector<int> matches;
  for (size_t i = 0; i < t.menu->items.size(); ++i) {
    const MenuItem& item = t.menu->items[i];
    if (!item.IsSeparator() && MnemonicOf(item.text) == key) matches.push_back(static_cast<int>(i));
  }
  if (matches.empty()) return;
  if (matches.size() == 1) {
    Select(popup, t, matches[0]);
    // Choose still refuses a disabled item, which then is only highlighted.
    Choose(t, matches[0]);
    return;
  }
  // Several items share the letter: each press moves to the next of them.
  auto next = std::upper_bound(matches.begin(), matches.end(), t.selected);
  // The matches are in ascending order, as upper_bound needs. For 1, 4 and 6, a selection of 4
  // moves to 6, 6 wraps to 1, and -1 starts at 1.
  Select(popup, t, next == matches.end() ? matches[0] : *next);
}

POINT ClientPoint(HWND popup, const MSG& msg) {
  // msg.pt is in screen coordinates for every message, whereas lParam is relative to the client
  // area in some mouse messages and to the screen in others.
  POINT p = msg.pt;
  ScreenToClient(popup, &p);
  p.x -= kBorder;
  p.y -= kBorder;
  return p;
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_LBUTTONDBLCLK;
}

void HandleMessage(HWND popup, Tracking& t, MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      switch (msg.wParam) {
        case VK_UP: Select(popup, t, Step(t, t.selected, -1)); return;
        case VK_DOWN: Select(popup, t, Step(t, t.selected, 1)); return;
        case VK_HOME: Select(popup, t, Step(t, -1, 1)); return;
        case VK_END: Select(popup, t, Step(t, -1, -1)); return;
        // Enter with nothing highlighted dismisses the menu; on an item that Choose refuses, the
        // menu stays open.
        case VK_RETURN: Choose(t, t.selected); if (!t.done && t.selected < 0) t.done = true; return;
        case VK_ESCAPE: t.done = true; return;
        case VK_MENU:
        case VK_F10:
          // Only a fresh press leaves the menu. The Alt of Alt+Space is often still held when
          // the popup opens, and a display that takes the keyboard back from the popup
          // reports it down again (as a repeat, bit 30 set).
          if (!(msg.lParam & (1L << 30))) t.done = true;
          return;
        default:
          // Turns the key into a WM_CHAR or WM_SYSCHAR, which comes back through the loop and
          // reaches OnMnemonic.
          TranslateMessage(&msg);
          return;
      }
    case WM_CHAR:
    case WM_SYSCHAR:
      OnMnemonic(popup, t, static_cast<unsigned char>(msg.wParam));
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      // The pointer highlights what it is over; off the items the selection stays, so the
      // keyboard can go on from it.
      const int at = ItemAt(t, ClientPoint(popup, msg));
      if (at >= 0) Select(popup, t, at);
      return;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      // Choosing on release allows press, drag and release in one movement. A release off the
      // items, such as that of the click that opened the menu, changes nothing.
      const int at = ItemAt(t, ClientPoint(popup, msg));
      if (at >= 0) Choose(t, at);
      return;
    }
    default:
      if (IsButtonDown(msg.message)) {
        RECT window;
        GetWindowRect(popup, &window);
        if (!PtInRect(&window, msg.pt)) t.done = true;  // a press outside dismisses the menu
        return;
      }
      // Must follow the button test: the range includes the client-area presses and would swallow
      // them before they could dismiss the menu.
      if (msg.message >= WM_MOUSEMOVE && msg.message <= 0x020E) return;  // other mouse input
      // Painting, timers and posted messages still reach their windows while the menu is open.
      DispatchMessageA(&msg);
      return;
  }
}

RECT PlacePopup(const MenuTrackRequest& r, SIZE size) {
  int x = r.anchor.x, y = r.anchor.y;
  if (r.flags & TPM_RIGHTALIGN) {
    x -= size.cx;
  } else if (r.flags & TPM_CENTERALIGN) {
    x -= size.cx / 2;
  }
  if (r.flags & TPM_BOTTOMALIGN) {
    y -= size.cy;
  } else if (r.flags & TPM_VCENTERALIGN) {
    y -= size.cy / 2;
  }
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 1024 wide, a popup of 168 anchored at 1000 moves to 856. The outer max wins for
  // one larger than the screen, so its top left corner stays visible.
  x = std::max(0, std::min(x, screenW - size.cx));
  y = std::max(0, std::min(y, screenH - size.cy));
  return {x, y, x + size.cx, y + size.cy};
}

}  // namespace

LRESULT CALLBACK MenuPopupWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto& popups = ActivePopups();
  auto it = popups.find(hwnd);
  // Null while CreateWindowExA is still running and again once TrackMenu has erased the entry.
  Tracking* t = it == popups.end() ? nullptr : it->second;
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      // Reports the background as erased, because Paint fills the whole client area itself.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc != nullptr && t != nullptr) Paint(hwnd, dc, *t);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // Something else took the mouse: the menu ends without a choice.
      if (t != nullptr && reinterpret_cast<HWND>(lp) != hwnd) t->done = true;
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

UINT TrackMenu(const MenuTrackRequest& r) {
  const Menu* menu = FindMenu(r.menu);
  if (menu == nullptr || menu->items.empty()) return 0;
  const bool notify = !(r.flags & TPM_NONOTIFY);
  if (notify) {
    SendMessageA(r.owner, WM_ENTERMENULOOP, !r.systemMenu, 0);
    SendMessageA(r.owner, WM_INITMENU, reinterpret_cast<WPARAM>(r.menu), 0);
    SendMessageA(r.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(r.menu), MAKELPARAM(0, r.systemMenu));
  }
  // The owner's handlers may have changed or destroyed the menu.
  menu = FindMenu(r.menu);
  if (menu == nullptr || menu->items.empty() || !IsWindow(r.owner)) return 0;

  Tracking t;
  t.menu = menu;
  // Measured after the WM_INITMENUPOPUP handlers have run, so their changes to the items are
  // included.
  const SIZE size = LayOut(*menu, &t.layout);
  const RECT place = PlacePopup(r, size);
  HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kMenuClassName, "", WS_POPUP, place.left,
                               place.top, size.cx, size.cy, r.owner, nullptr, nullptr, nullptr);
  if (popup == nullptr) return 0;
  // Registered before the window is shown, or the first WM_PAINT would find no Tracking and draw
  // nothing.
  ActivePopups()[popup] = &t;
  if (r.selectFirst) t.selected = Step(t, -1, 1);
  SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(popup);
  // Capture brings presses outside the popup to this loop, which is how they dismiss it.
  SetCapture(popup);

  while (!t.done) {
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      // The loop has consumed WM_QUIT, so it is posted again with its exit code for the outer
      // message loop to end on.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Messages sent from other threads are handled inside GetMessageA and may have destroyed
    // either window.
    if (!IsWindow(popup) || !IsWindow(r.owner)) break;
    HandleMessage(popup, t, msg);
    // The menu store may change while messages are dispatched.
    if (FindMenu(r.menu) != t.menu) break;
  }

  // Goes first, so that messages caused by releasing the capture and destroying the window no
  // longer find the Tracking.
  ActivePopups().erase(popup);
  if (GetCapture() == popup) ReleaseCapture();
  DestroyWindow(popup);
  if (notify && IsWindow(r.owner)) SendMessageA(r.owner, WM_EXITMENULOOP, !r.systemMenu, 0);
  // A loop left by a break has not set `done` and counts as dismissed.
  return t.done ? t.chosen : 0;
}

void TrackSystemMenu(HWND hwnd, POINT screenPoint) {
  HMENU menu = SystemMenuOf(hwnd, true);
  if (menu == nullptr) return;
  MenuTrackRequest request;
  request.menu = menu;
  request.owner = hwnd;
  request.anchor = screenPoint;
  request.systemMenu = true;
  request.selectFirst = true;
  const UINT command = TrackMenu(request);
  // The window may have been destroyed while the menu was open.
  if (command != 0 && IsWindow(hwnd)) {
    PostMessageA(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(screenPoint.x, screenPoint.y));
  }
}

}  // namespace tallix::win32

extern "C" BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                                      CONST RECT* prcRect) {
  (void)nReserved;
  (void)prcRect;
  using namespace tallix::win32;
  if (FindMenu(hMenu) == nullptr || !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuTrackRequest request;
  request.menu = hMenu;
  request.owner = hWnd;
  request.anchor = {x, y};
  request.flags = uFlags;
  request.systemMenu = FindMenu(hMenu)->isSystemMenu;
  const UINT command = TrackMenu(request);
  // The caller gets the ID itself, or 0 for a dismissed menu, and no command is posted.
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (command != 0 && !(uFlags & TPM_NONOTIFY)) {
    PostMessageA(hWnd, request.systemMenu ? WM_SYSCOMMAND : WM_COMMAND, command, 0);
  }
  // Also TRUE when the menu was dismissed; only TPM_RETURNCMD tells the two apart.
  return TRUE;
}
