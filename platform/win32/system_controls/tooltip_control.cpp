// The tooltip control. Its owner relays mouse messages to it (TTM_RELAYEVENT); when they show
// the pointer resting over a tool's rectangle for the initial delay, the tip appears below the
// pointer as a top-level popup that never takes the focus, and it goes on leaving the tool, on
// a button press, and after the pop-up delay. Delays follow GetDoubleClickTime as Windows'.
#include <commctrl.h>

#include <string>
#include <vector>

#include "system_controls/control_helpers.h"
#include "system_controls/control_classes.h"

namespace tallix::win32 {
namespace {

enum TimerId : UINT_PTR { kShowTimer = 1, kPopTimer = 2, kLeaveTimer = 3 };
// How often the tip checks that the pointer is still over its tool: relayed messages stop when
// the pointer leaves the owner's windows, so the tip looks for itself.
constexpr UINT kLeaveCheckMs = 100;

// The look of tooltips under the common controls' visual styles (version 6, which the
// program's manifest asks for) on Windows 10 and later: a white face in a one-pixel grey frame,
// grey text. Colours set with TTM_SETTIPBKCOLOR and TTM_SETTIPTEXTCOLOR are kept and reported,
// but, as documented for visual styles, not drawn.
constexpr COLORREF kThemedFace = RGB(255, 255, 255);
constexpr COLORREF kThemedFrame = RGB(118, 118, 118);
constexpr COLORREF kThemedText = RGB(87, 87, 87);
constexpr int kFrame = 1;
constexpr int kTextMargin = 2;  // between the frame and the text, on every side
// The text area starts this far below the pointer's hot spot, at its x; the frame lies around it.
constexpr int kTextBelowPointer = 20;

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::string text;  // code page 936
  bool callback = false;
};

struct TooltipState {
  std::vector<Tool> tools;
  bool active = true;
  int maxWidth = -1;
  int delayInitial = -1, delayAutopop = -1, delayReshow = -1;  // -1: from the double-click time
  COLORREF textColor = CLR_INVALID_LOCAL;
  COLORREF backColor = CLR_INVALID_LOCAL;
  HFONT font = nullptr;

  int current = -1;        // the tool under the pointer, as last seen
  bool shown = false;
  bool suppressed = false; // popped or clicked: no tip again until the pointer leaves the tool
  POINT lastPoint{-100000, -100000};
  DWORD hiddenAt = 0;      // when a tip was last hidden, for the reshow delay

  static constexpr COLORREF CLR_INVALID_LOCAL = 0xFFFFFFFF;
};

PerWindowState<TooltipState>& States() {
  static PerWindowState<TooltipState> states;
  return states;
}

UINT InitialDelay(const TooltipState& s) { return s.delayInitial >= 0 ? s.delayInitial : GetDoubleClickTime(); }
UINT AutopopDelay(const TooltipState& s) { return s.delayAutopop >= 0 ? s.delayAutopop : GetDoubleClickTime() * 10; }
UINT ReshowDelay(const TooltipState& s) { return s.delayReshow >= 0 ? s.delayReshow : GetDoubleClickTime() / 5; }

bool IsToolWindow(const Tool& tool) { return (tool.flags & TTF_IDISHWND) != 0; }

// Whether the pointer at `screen` lies on `tool`: its window is the one under the pointer, and
// for a rectangle tool the point is inside the rectangle (client coordinates of its window).
bool PointerOnTool(const Tool& tool, POINT screen) {
  HWND window = IsToolWindow(tool) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
  if (window == nullptr || !IsWindow(window) || WindowFromPoint(screen) != window) return false;
  if (IsToolWindow(tool)) return true;
  POINT client = screen;
  ScreenToClient(window, &client);
  return PtInRect(&tool.rect, client) != FALSE;
}

int ToolAt(const TooltipState& s, POINT screen) {
  for (size_t i = 0; i < s.tools.size(); ++i) {
    if (PointerOnTool(s.tools[i], screen)) return static_cast<int>(i);
  }
  return -1;
}

int FindTool(const TooltipState& s, HWND hwnd, UINT_PTR id) {
  for (size_t i = 0; i < s.tools.size(); ++i) {
    if (s.tools[i].hwnd == hwnd && s.tools[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

std::string TextFromInfo(const TOOLINFOA& info, bool* callback) {
  *callback = info.lpszText == LPSTR_TEXTCALLBACKA;
  if (info.lpszText == nullptr || *callback) return {};
  if (IS_INTRESOURCE(info.lpszText)) {
    char buffer[1024];
    const int n = LoadStringA(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), buffer,
                              sizeof buffer);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  }
  return info.lpszText;
}

bool ValidInfo(LPARAM lp) {
  const auto* info = reinterpret_cast<const TOOLINFOA*>(lp);
  return info != nullptr && info->cbSize >= static_cast<UINT>(TTTOOLINFOA_V1_SIZE);
}

UINT TextFormat(HWND tip, const TooltipState& s) {
  UINT format = DT_LEFT | DT_EXPANDTABS;
  format |= s.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
  if (GetWindowLongA(tip, GWL_STYLE) & TTS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

HFONT TipFont(const TooltipState& s) { return ControlFontOr(s.font); }

void StopTimers(HWND tip) {
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kPopTimer);
  KillTimer(tip, kLeaveTimer);
}

void Hide(HWND tip, TooltipState& s) {
  StopTimers(tip);
  if (s.shown) {
    s.shown = false;
    s.hiddenAt = GetTickCount();
    ShowWindow(tip, SW_HIDE);
  }
}

// Lays the tip out for its text and shows it below the pointer, on screen.
void Show(HWND tip, TooltipState& s) {
  if (s.current < 0 || s.current >= static_cast<int>(s.tools.size())) return;
  const std::string& text = s.tools[static_cast<size_t>(s.current)].text;
  if (text.empty()) return;
  HDC dc = GetDC(tip);
  HGDIOBJ oldFont = SelectObject(dc, TipFont(s));
  RECT textRect = {0, 0, s.maxWidth >= 0 ? s.maxWidth : 0, 0};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, TextFormat(tip, s) | DT_CALCRECT);
  SelectObject(dc, oldFont);
  ReleaseDC(tip, dc);
  const int width = (textRect.right - textRect.left) + 2 * (kFrame + kTextMargin);
  const int height = (textRect.bottom - textRect.top) + 2 * (kFrame + kTextMargin);

  POINT cursor{};
  GetCursorPos(&cursor);
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  int x = cursor.x - kFrame;
  int y = cursor.y + kTextBelowPointer - kFrame;
  if (x + width > screenW) x = screenW - width;
  if (y + height > screenH) y = cursor.y - height;  // above the pointer when there is no room below
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  SetWindowPos(tip, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, TRUE);
  s.shown = true;
  SetTimer(tip, kPopTimer, AutopopDelay(s), nullptr);
}

void Paint(HWND tip, HDC dc, const TooltipState& s) {
  RECT rect;
  GetClientRect(tip, &rect);
  HBRUSH fill = CreateSolidBrush(kThemedFace);
  FillRect(dc, &rect, fill);
  DeleteObject(fill);
  HBRUSH frame = CreateSolidBrush(kThemedFrame);
  FrameRect(dc, &rect, frame);
  DeleteObject(frame);
  if (s.current < 0 || s.current >= static_cast<int>(s.tools.size())) return;
  const std::string& text = s.tools[static_cast<size_t>(s.current)].text;
  RECT textRect = rect;
  InflateRect(&textRect, -(kFrame + kTextMargin), -(kFrame + kTextMargin));
  HGDIOBJ oldFont = SelectObject(dc, TipFont(s));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kThemedText);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect, TextFormat(tip, s));
  SelectObject(dc, oldFont);
}

// The pointer moved (or may have): follow it from tool to tool.
void Track(HWND tip, TooltipState& s, POINT screen, bool moved) {
  const int hit = s.active ? ToolAt(s, screen) : -1;
  if (hit != s.current) {
    const bool wasShown = s.shown;
    Hide(tip, s);
    s.current = hit;
    s.suppressed = false;
    if (hit < 0) return;
    // Moving straight from one tip to the next tool shows the next one after the short delay.
    const bool reshow = wasShown || (s.hiddenAt != 0 && GetTickCount() - s.hiddenAt < ReshowDelay(s));
    SetTimer(tip, kShowTimer, reshow ? ReshowDelay(s) : InitialDelay(s), nullptr);
    SetTimer(tip, kLeaveTimer, kLeaveCheckMs, nullptr);
    return;
  }
  if (hit < 0 || s.shown || s.suppressed) return;
  // Still waiting over the same tool: the pointer has to rest, so a move starts the wait again.
  if (moved) SetTimer(tip, kShowTimer, InitialDelay(s), nullptr);
}

void Relay(HWND tip, TooltipState& s, const MSG& msg) {
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: {
      POINT screen = msg.pt;
      if (msg.message == WM_MOUSEMOVE && msg.hwnd != nullptr) {
        screen = {static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
        ClientToScreen(msg.hwnd, &screen);
      }
      const bool moved = screen.x != s.lastPoint.x || screen.y != s.lastPoint.y;
      s.lastPoint = screen;
      Track(tip, s, screen, moved);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN:
      // A click ends the tip; it comes back only after the pointer leaves the tool.
      Hide(tip, s);
      if (s.current >= 0) {
        s.suppressed = true;
        SetTimer(tip, kLeaveTimer, kLeaveCheckMs, nullptr);
      }
      return;
    case WM_MOUSELEAVE: {
      POINT cursor{};
      GetCursorPos(&cursor);
      Track(tip, s, cursor, true);
      return;
    }
    default:
      return;
  }
}

void OnTimer(HWND tip, TooltipState& s, UINT_PTR id) {
  POINT cursor{};
  GetCursorPos(&cursor);
  if (ToolAt(s, cursor) != s.current || !s.active) {
    Hide(tip, s);
    s.current = -1;
    s.suppressed = false;
    return;
  }
  switch (id) {
    case kShowTimer:
      KillTimer(tip, kShowTimer);
      if (!s.suppressed) Show(tip, s);
      return;
    case kPopTimer:
      Hide(tip, s);
      s.suppressed = true;
      SetTimer(tip, kLeaveTimer, kLeaveCheckMs, nullptr);
      return;
    default:
      return;
  }
}

}  // namespace

LRESULT CALLBACK TooltipWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  TooltipState* s = States().ForMessage(hwnd, msg);
  if (s == nullptr) return DefWindowProcA(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE: {
      // Always a top-level popup of the display, above everything, without a frame of its own.
      const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      SetWindowLongA(hwnd, GWL_STYLE,
                     static_cast<LONG>((style | WS_POPUP) & ~(WS_CHILD | WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_VISIBLE)));
      const DWORD ex = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
      SetWindowLongA(hwnd, GWL_EXSTYLE, static_cast<LONG>(ex | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    case WM_NCDESTROY: {
      StopTimers(hwnd);
      LRESULT result = DefWindowProcA(hwnd, msg, wp, lp);
      States().Drop(hwnd);
      return result;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc != nullptr) Paint(hwnd, dc, *s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_TIMER:
      OnTimer(hwnd, *s, wp);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);

    case TTM_ACTIVATE:
      s->active = wp != 0;
      if (!s->active) {
        Hide(hwnd, *s);
        s->current = -1;
      }
      return 0;
    case TTM_ADDTOOLA: {
      if (!ValidInfo(lp)) return FALSE;
      const auto* info = reinterpret_cast<const TOOLINFOA*>(lp);
      Tool tool;
      tool.flags = info->uFlags;
      tool.hwnd = info->hwnd;
      tool.id = info->uId;
      tool.rect = info->rect;
      tool.text = TextFromInfo(*info, &tool.callback);
      s->tools.push_back(std::move(tool));
      return TRUE;
    }
    case TTM_DELTOOLA: {
      if (!ValidInfo(lp)) return 0;
      const auto* info = reinterpret_cast<const TOOLINFOA*>(lp);
      const int at = FindTool(*s, info->hwnd, info->uId);
      if (at < 0) return 0;
      if (at == s->current) {
        Hide(hwnd, *s);
        s->current = -1;
      } else if (at < s->current) {
        --s->current;
      }
      s->tools.erase(s->tools.begin() + at);
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      if (!ValidInfo(lp)) return 0;
      const auto* info = reinterpret_cast<const TOOLINFOA*>(lp);
      const int at = FindTool(*s, info->hwnd, info->uId);
      if (at < 0) return 0;
      Tool& tool = s->tools[static_cast<size_t>(at)];
      tool.text = TextFromInfo(*info, &tool.callback);
      if (s->shown && at == s->current) Show(hwnd, *s);
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      if (!ValidInfo(lp)) return 0;
      const auto* info = reinterpret_cast<const TOOLINFOA*>(lp);
      const int at = FindTool(*s, info->hwnd, info->uId);
      if (at >= 0) s->tools[static_cast<size_t>(at)].rect = info->rect;
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      if (!ValidInfo(lp)) return FALSE;
      auto* info = reinterpret_cast<TOOLINFOA*>(lp);
      const int at = FindTool(*s, info->hwnd, info->uId);
      if (at < 0) return FALSE;
      const Tool& tool = s->tools[static_cast<size_t>(at)];
      info->uFlags = tool.flags;
      info->rect = tool.rect;
      return TRUE;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    case TTM_RELAYEVENT:
      if (lp != 0) Relay(hwnd, *s, *reinterpret_cast<const MSG*>(lp));
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      const int previous = s->maxWidth;
      s->maxWidth = static_cast<int>(lp);
      return previous;
    }
    case TTM_GETMAXTIPWIDTH:
      return s->maxWidth;
    case TTM_SETDELAYTIME: {
      const int value = static_cast<SHORT>(LOWORD(lp));
      switch (wp) {
        case TTDT_AUTOMATIC:
          // One value sets all three in Windows' proportions.
          s->delayInitial = value;
          s->delayAutopop = value < 0 ? -1 : value * 10;
          s->delayReshow = value < 0 ? -1 : value / 5;
          break;
        case TTDT_INITIAL: s->delayInitial = value; break;
        case TTDT_AUTOPOP: s->delayAutopop = value; break;
        case TTDT_RESHOW: s->delayReshow = value; break;
        default: break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      switch (wp) {
        case TTDT_INITIAL: return InitialDelay(*s);
        case TTDT_AUTOPOP: return AutopopDelay(*s);
        case TTDT_RESHOW: return ReshowDelay(*s);
        default: return 0;
      }
    case TTM_SETTIPBKCOLOR:
      s->backColor = static_cast<COLORREF>(wp);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      s->textColor = static_cast<COLORREF>(wp);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return s->backColor != TooltipState::CLR_INVALID_LOCAL ? s->backColor : GetSysColor(COLOR_INFOBK);
    case TTM_GETTIPTEXTCOLOR:
      return s->textColor != TooltipState::CLR_INVALID_LOCAL ? s->textColor : GetSysColor(COLOR_INFOTEXT);
    case TTM_POP:
      Hide(hwnd, *s);
      return 0;
    case TTM_UPDATE:
      if (s->shown) Show(hwnd, *s);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace tallix::win32
