// DefWindowProcA: the platform's default answer to every message, as Windows documents it.
#include <algorithm>
#include <cstring>

#include "kernel/codepage.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/user_hooks.h"
#include "user/window_position.h"

namespace tallix::win32 {
namespace {

// The window whose close box took the last press. WM_NCLBUTTONUP closes only when the release is
// on the close box of this same window, and clears it either way.
HWND g_close_box_pressed = nullptr;

POINT PointFrom(LPARAM lp) {
  // The casts through SHORT keep the sign, since a point left of or above the screen origin is
  // negative: a low word of 0xFFF6 must read as -10, not 65526.
  return POINT{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
}

// The class field holds either a brush handle or a small colour number, told apart by value: 6
// (COLOR_WINDOW + 1) becomes GetSysColorBrush(5). Null means the class has no background, and
// WM_ERASEBKGND then reports nothing erased.
HBRUSH ClassBackground(const Window* w) {
  if (w->cls == nullptr) return nullptr;
  HBRUSH b = w->cls->wc.hbrBackground;
  ULONG_PTR v = reinterpret_cast<ULONG_PTR>(b);
  // COLOR_* + 1 stands for the system colour's brush.
  if (v != 0 && v <= 31) return GetSysColorBrush(static_cast<int>(v - 1));
  return b;
}

// Climbs to the top-level window first, because the hook accepts no other kind. With the hook
// unset the request is dropped.
void ShowSystemMenu(HWND hwnd, POINT at) {
  Window* top = TopLevelOf(FindWindowRecord(hwnd));
  if (top != nullptr && GetUserHooks().trackSystemMenu != nullptr) {
    GetUserHooks().trackSystemMenu(top->hwnd, at);
  }
}

// The screen point just under the caption, inside the left border. A window at (100, 50) with a
// border of 4 and a caption of 18 gives (104, 72).
POINT SystemMenuAnchor(Window* w) {
  RECT r = ScreenRectOf(w);
  FrameMetrics m = FrameMetricsFor(w->style, w->exStyle);
  return POINT{r.left + m.border, r.top + m.border + m.caption};
}

// WM_CONTEXTMENU's lParam when the request came from the keyboard: both coordinates -1.
const LPARAM kContextMenuFromKeyboard = static_cast<LPARAM>(-1);

// Compares the two words rather than the whole value, because MAKELPARAM(-1, -1) is not
// sign-extended in a 64-bit LPARAM and would differ from the constant above.
bool FromKeyboard(LPARAM lp) { return LOWORD(lp) == 0xFFFF && HIWORD(lp) == 0xFFFF; }

void RequestContextMenu(HWND hwnd, LPARAM screen_point) {
  SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), screen_point);
}

// A context menu nobody else showed. A child passes the request to its parent; a top-level
// window shows its system menu where the pointer was on its caption, as Windows does. Where
// desktops keep Alt+Space for their own window menu, a window with a system menu but no
// caption would have no way left to it, so on this platform the keyboard's request (Shift+F10,
// the menu key) opens the system menu at the window's top-left corner, as Alt+Space does.
void DefaultContextMenu(HWND hwnd, Window* w, WPARAM wp, LPARAM lp) {
  if (!IsTopLevel(w)) {
    // wParam goes up unchanged, so each ancestor still sees which window was asked first; the test
    // against hwnd further down relies on that.
    if (w->parent != nullptr) SendMessageA(w->parent->hwnd, WM_CONTEXTMENU, wp, lp);
    return;
  }
  if (!(w->style & WS_SYSMENU)) return;
  if (FromKeyboard(lp)) {
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a plain
    // bit test would take a merely bordered window for a captioned one.
    if ((w->style & WS_CAPTION) != WS_CAPTION) ShowSystemMenu(hwnd, SystemMenuAnchor(w));
    return;
  }
  // Only the window's own area counts: a right-click on a child is over the child, whatever
  // this window would answer for the point.
  if (reinterpret_cast<HWND>(wp) != hwnd) return;
  // Asked by message rather than by calling DefaultNcHitTest, so a procedure that answers
  // HTCAPTION for its own area gets the menu there too.
  LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, lp);
  if (hit == HTCAPTION || hit == HTSYSMENU) ShowSystemMenu(hwnd, PointFrom(lp));
}

}  // namespace

// Succeeds only for an icon with a 32-bit colour bitmap of at most 1024 by 1024 pixels that can be
// read in full. On failure `out` may already have been changed, so callers must check the result
// before using it.
bool IconPixels(HICON icon, DisplayIcon* out) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return false;
  bool ok = false;
  BITMAP bm{};
  if (info.hbmColor != nullptr && GetObjectA(info.hbmColor, sizeof bm, &bm) && bm.bmBitsPixel == 32 &&
      bm.bmWidth > 0 && bm.bmHeight > 0 && bm.bmWidth <= 1024 && bm.bmHeight <= 1024) {
    out->width = bm.bmWidth;
    out->height = bm.bmHeight;
    out->argb.assign(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight, 0);
    LONG bytes = static_cast<LONG>(out->argb.size() * 4);
    ok = GetBitmapBits(info.hbmColor, bytes, out->argb.data()) == bytes;
    // A 32-bit bitmap may carry zero in every alpha byte. Taken literally the icon would be
    // invisible, so one non-zero alpha decides that the channel is real.
    bool any_alpha = false;
    for (std::uint32_t p : out->argb) any_alpha |= (p >> 24) != 0;
    if (ok && !any_alpha) {
      // No alpha channel: the AND mask (1 bit per pixel, rows padded to 16 bits) says what shows.
      BITMAP mb{};
      std::vector<unsigned char> mask;
      if (info.hbmMask != nullptr && GetObjectA(info.hbmMask, sizeof mb, &mb) && mb.bmWidthBytes > 0) {
        // If the mask cannot be obtained the vector stays empty, and the loop below makes every
        // pixel opaque.
        mask.assign(static_cast<std::size_t>(mb.bmWidthBytes) * mb.bmHeight, 0);
        GetBitmapBits(info.hbmMask, static_cast<LONG>(mask.size()), mask.data());
      }
      for (int y = 0; y < bm.bmHeight; ++y) {
        for (int x = 0; x < bm.bmWidth; ++x) {
          bool transparent = false;
          if (!mask.empty() && y < mb.bmHeight) {
            // The leftmost pixel is the highest bit of its byte. With 4 bytes per row, pixel x =
            // 10, y = 2 is in byte 2 * 4 + 1 = 9, shifted right by 7 - 2 = 5.
            transparent = (mask[static_cast<std::size_t>(y) * mb.bmWidthBytes + x / 8] >> (7 - x % 8)) & 1;
          }
          std::uint32_t& p = out->argb[static_cast<std::size_t>(y) * bm.bmWidth + x];
          p = transparent ? 0 : (p | 0xFF000000u);
        }
      }
    }
  }
  // GetIconInfo hands out bitmaps that the caller owns, so both are deleted whether or not the
  // pixels were read; otherwise each call would leak them.
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return ok;
}

namespace {

LRESULT SysCommand(HWND hwnd, Window* w, WPARAM wp, LPARAM lp) {
  // The low four bits carry extra detail, not the command: SC_MOVE | HTCAPTION is 0xF012 and must
  // still match SC_MOVE, 0xF010.
  switch (wp & 0xFFF0) {
    case SC_CLOSE:
      if (w->cls != nullptr && (w->cls->wc.style & CS_NOCLOSE)) return 0;
      SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_MOVE:
      // WM_NCLBUTTONDOWN adds HTCAPTION when a mouse drag starts the move. Without it the command
      // came from elsewhere, such as the menu, and no button is held whose release could end the
      // loop.
      if ((wp & 0x000F) == HTCAPTION) {
        RunMoveLoop(hwnd);
      } else {
        RunKeyboardMoveLoop(hwnd);
      }
      return 0;
    case SC_KEYMENU:
      if (lp == ' ') ShowSystemMenu(hwnd, SystemMenuAnchor(TopLevelOf(w)));
      return 0;
    case SC_MOUSEMENU:
      ShowSystemMenu(hwnd, PointFrom(lp));
      return 0;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    default:
      return 0;
  }
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (proc == nullptr) return 0;
  return proc(hwnd, msg, wp, lp);
}

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w == DesktopWindowRecord()) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
      // A name may be a number in place of a pointer, and reading that as a string would fault.
      if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      // FALSE here would make window creation fail.
      return TRUE;
    }
    case WM_NCCALCSIZE:
      if (lp != 0) {
        // wParam chooses the layout behind lParam: an NCCALCSIZE_PARAMS whose first rectangle
        // counts, or a bare RECT. Either way the window rectangle is overwritten with the client
        // rectangle.
        RECT* r = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
        *r = ClientRectFor(*r, w->style, w->exStyle);
      }
      return 0;
    case WM_NCHITTEST:
      return DefaultNcHitTest(w, PointFrom(lp));
    case WM_NCPAINT:
      DefaultNcPaint(w, GetActiveWindow() == hwnd);
      return 0;
    case WM_NCACTIVATE:
      // The state comes from wParam, not GetActiveWindow: ActivateTopLevel sends this to the old
      // window while it is still recorded as active.
      if ((w->style & WS_CAPTION) == WS_CAPTION && IsReallyVisible(w)) DefaultNcPaint(w, wp != FALSE);
      return TRUE;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
      HBRUSH brush = ClassBackground(w);
      // Zero tells the sender that the background is still unerased.
      if (brush == nullptr || wp == 0) return 0;
      RECT r{0, 0, Width(w->clientRect), Height(w->clientRect)};
      FillRect(reinterpret_cast<HDC>(wp), &r, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair validates the update region, so the same area does not ask
      // for WM_PAINT again.
      if (BeginPaint(hwnd, &ps) != nullptr) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lp);
      w->text = text != nullptr ? text : "";
      if (IsTopLevel(w)) CurrentDisplay().SetTitle(w->display, Cp936ToUtf8(w->text));
      if ((w->style & WS_CAPTION) == WS_CAPTION && IsReallyVisible(w)) DefaultNcPaint(w, GetActiveWindow() == hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lp);
      if (buffer == nullptr || wp == 0) return 0;
      // wParam counts the terminator. For the text "Notepad" and wParam 5, n is 4: "Note" and a
      // NUL are written, and 4 is returned.
      std::size_t n = std::min<std::size_t>(w->text.size(), wp - 1);
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, w, wp, lp);
    case WM_SYSKEYDOWN:
      // F10 arrives as a system key even without Alt, so the second branch has to exclude Alt
      // itself. Excluding KF_REPEAT makes a held Shift+F10 ask once.
      if (wp == VK_F4 && (HIWORD(lp) & KF_ALTDOWN)) {
        Window* top = TopLevelOf(w);
        // The focus may be in a child, but Alt+F4 is for the whole window. Going through
        // WM_SYSCOMMAND lets that window's procedure intercept the close.
        SendMessageA(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wp == VK_F10 && !(HIWORD(lp) & (KF_ALTDOWN | KF_REPEAT)) && (GetKeyState(VK_SHIFT) & 0x8000)) {
        RequestContextMenu(hwnd, kContextMenuFromKeyboard);
      }
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The menu key asks when it is released.
      if (wp == VK_APPS) RequestContextMenu(hwnd, kContextMenuFromKeyboard);
      return 0;
    case WM_RBUTTONUP: {
      POINT p = PointFrom(lp);
      // Client-area mouse messages carry client coordinates while WM_CONTEXTMENU takes screen
      // ones. WM_NCRBUTTONUP is already in screen coordinates and passes lParam straight on.
      ClientToScreen(hwnd, &p);
      RequestContextMenu(hwnd, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
      return 0;
    }
    case WM_NCRBUTTONUP:
      RequestContextMenu(hwnd, lp);
      return 0;
    case WM_CONTEXTMENU:
      DefaultContextMenu(hwnd, w, wp, lp);
      return 0;
    case WM_SYSCHAR:
      if (wp == ' ' && (HIWORD(lp) & KF_ALTDOWN)) {
        // The space in lParam is what SysCommand's SC_KEYMENU case tests before opening the menu.
        SendMessageA(TopLevelOf(w)->hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
      }
      return 0;
    case WM_NCLBUTTONDOWN:
      switch (wp) {
        case HTCAPTION:
          SendMessageA(TopLevelOf(w)->hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lp);
          break;
        case HTSYSMENU:
          SendMessageA(TopLevelOf(w)->hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lp);
          break;
        case HTCLOSE:
          // The press is only remembered; closing waits for the release, so sliding off the box
          // first cancels it.
          g_close_box_pressed = hwnd;
          break;
        default:
          break;
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // The second press of a quick pair: on the close box it is a press like any other; on
      // the system menu icon it closes the window.
      if (wp == HTCLOSE) g_close_box_pressed = hwnd;
      if (wp == HTSYSMENU) SendMessageA(TopLevelOf(w)->hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
      return 0;
    case WM_NCLBUTTONUP:
      if (wp == HTCLOSE && g_close_box_pressed == hwnd) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
      g_close_box_pressed = nullptr;
      return 0;
    case WM_MOUSEACTIVATE:
      if (!IsTopLevel(w)) {
        // Ancestors are asked first, and a non-zero answer from one of them overrides the default,
        // so a parent can refuse activation for a click on its child.
        LRESULT r = SendMessageA(w->parent->hwnd, WM_MOUSEACTIVATE, wp, lp);
        if (r != 0) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      if (!IsTopLevel(w) && SendMessageA(w->parent->hwnd, WM_SETCURSOR, wp, lp)) return TRUE;
      if (LOWORD(lp) == HTCLIENT && w->cls != nullptr && w->cls->wc.hCursor != nullptr) {
        SetCursor(w->cls->wc.hCursor);
        return TRUE;
      }
      // HTERROR is negative, while LOWORD yields an unsigned word (-2 reads as 65534), hence the
      // cast before comparing. For HTERROR the pointer is left as it is.
      if (LOWORD(lp) != HTCLIENT && static_cast<SHORT>(LOWORD(lp)) != HTERROR) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return FALSE;
    case WM_ACTIVATE:
      // A non-zero high word means the window is minimised, and SetFocus would refuse it.
      if (LOWORD(wp) != WA_INACTIVE && HIWORD(wp) == 0) {
        HWND focus = GetFocus();
        // Focus already on this window or inside it stays put, so a control that a handler has
        // focused does not lose it.
        if (focus == nullptr || (focus != hwnd && !IsChild(hwnd, focus))) SetFocus(hwnd);
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
      if (pos == nullptr) return 0;
      // WM_MOVE reports the client area's corner, not the window's. clientRect is relative to the
      // window, so a window at x = 100 with its client area 4 in sends 104.
      if (!(pos->flags & kSwpNoClientMove)) {
        SendMessageA(hwnd, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(w->windowRect.left + w->clientRect.left),
                                static_cast<WORD>(w->windowRect.top + w->clientRect.top)));
      }
      // The WM_MOVE handler may have destroyed the window, so the record is looked up again before
      // its rectangles are read.
      if ((w = FindWindowRecord(hwnd)) != nullptr && !(pos->flags & kSwpNoClientSize)) {
        SendMessageA(hwnd, WM_SIZE, w->iconic ? SIZE_MINIMIZED : SIZE_RESTORED,
                     MAKELPARAM(Width(w->clientRect), Height(w->clientRect)));
      }
      return 0;
    }
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SETICON: {
      bool big = wp == ICON_BIG;
      // A reference, so that the old handle can be read and the new one stored in the same slot.
      // The old icon is returned, not destroyed.
      HICON& slot = big ? w->iconBig : w->iconSmall;
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lp);
      if (IsTopLevel(w)) {
        DisplayIcon pixels;
        // A null icon, or one whose pixels cannot be read, leaves the display's icon unchanged.
        if (IconPixels(slot, &pixels)) CurrentDisplay().SetIcon(w->display, pixels, big);
      }
      if ((w->style & WS_CAPTION) == WS_CAPTION && (w->style & WS_SYSMENU) && IsReallyVisible(w)) {
        DefaultNcPaint(w, GetActiveWindow() == hwnd);
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wp == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wp);
      // Edit and list boxes sit on the window colour, the other controls on the button face. The
      // text background and the returned brush use the same colour, so no differently coloured
      // boxes show behind the letters.
      bool window_colour = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
      int background = window_colour ? COLOR_WINDOW : COLOR_BTNFACE;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(background));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    }
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      // TRUE is consent: the zero of the default case would refuse to restore the window or to end
      // the session.
      return TRUE;
    default:
      return 0;
  }
}

}  // extern "C"
