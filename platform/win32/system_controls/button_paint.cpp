// How buttons look. Owner-drawn buttons are drawn by their parent (WM_DRAWITEM); the others
// get the platform's classic 3-D push button, check box and radio button.
#include <string>

#include "system_controls/button_state.h"
#include "system_controls/control_helpers.h"

namespace tallix::win32 {
namespace {

std::string TextOf(HWND hwnd) {
  // The extra byte is room for the terminator GetWindowTextA writes. The resize then cuts the
  // string to the count it returns, which leaves the terminator out.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SendDrawItem(HWND hwnd, HDC dc, const ButtonState& state, UINT action) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  item.itemID = 0;
  item.itemAction = action;
  item.itemState = (state.pushed ? ODS_SELECTED : 0u) | (state.focused ? ODS_FOCUS : 0u) |
                   (IsWindowEnabled(hwnd) ? 0u : ODS_DISABLED);
  item.hwndItem = hwnd;
  item.hDC = dc;
  GetClientRect(hwnd, &item.rcItem);
  HWND parent = GetParent(hwnd);
  // The structure lives on this stack frame. SendMessageA returns only after the parent has
  // handled it, so the pointer is good for that long and no longer.
  if (parent != nullptr) SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawLabel(HWND hwnd, HDC dc, RECT rect, UINT format) {
  const std::string text = TextOf(hwnd);
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

void PaintPushButton(HWND hwnd, HDC dc, const ButtonState& state, DWORD style) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  // State changes are painted straight over the old picture with no erase before them, so the
  // whole face is filled first. This also removes the old focus rectangle, which DrawFocusRect
  // draws by XOR: a second one on top would make it vanish.
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = rect;
  // The default button (and the focused one, which the dialog manager makes default) carries
  // an extra dark frame around its 3-D edge.
  if (ButtonType(style) == BS_DEFPUSHBUTTON) {
    FrameRect(dc, &edge, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&edge, -1, -1);
  }
  if (state.pushed) {
    FrameRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  }
  RECT label = rect;
  // The label moves one pixel right and down with the press, while the focus rectangle below is
  // measured from the unmoved client area and stays put.
  if (state.pushed) OffsetRect(&label, 1, 1);
  HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(state.font));
  DrawLabel(hwnd, dc, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The old font goes back in before the context returns to the caller, which still has to release
  // it or end its paint.
  SelectObject(dc, oldFont);
  if (state.focused) {
    RECT focus = rect;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCheckOrRadio(HWND hwnd, HDC dc, const ButtonState& state, DWORD style, HBRUSH background) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  FillRect(dc, &rect, background);
  const int box = 13;
  // Centres the 13-pixel box vertically: in a client area 21 high, (21 - 13) / 2 puts its top at 4
  // and its bottom at 17.
  RECT mark = {rect.left, rect.top + (rect.bottom - rect.top - box) / 2, 0, 0};
  mark.right = mark.left + box;
  mark.bottom = mark.top + box;
  FillRect(dc, &mark, GetSysColorBrush(state.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
  DrawEdge(dc, &mark, EDGE_SUNKEN, BF_RECT);
  if (state.check != BST_UNCHECKED) {
    RECT inner = mark;
    // Taking 4 pixels off each side of the 13 leaves a 5-pixel square, used for check boxes and
    // radio buttons alike; the indeterminate state differs only in being grey.
    InflateRect(&inner, -4, -4);
    FillRect(dc, &inner, GetSysColorBrush(state.check == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  }
  RECT label = rect;
  label.left = mark.right + 4;
  HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(state.font));
  DrawLabel(hwnd, dc, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldFont);
  if (state.focused) {
    RECT focus = label;
    // One pixel wider at each side and one shorter at top and bottom. With the box ending at 13
    // the label starts at 17 and this rectangle at 16, so it stays clear of the box.
    InflateRect(&focus, 1, -1);
    DrawFocusRect(dc, &focus);
  }
  (void)style;
}

}  // namespace

// Draws the button whole in its current state, whichever change led here; the action matters only
// to an owner-drawn button's parent, which receives it in the draw item.
void PaintButton(HWND hwnd, HDC dc, const ButtonState& state, UINT action) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const DWORD type = ButtonType(style);
  // The parent chooses the colours (and may change the context) before anything is drawn.
  HBRUSH background = QueryControlColor(hwnd, dc, WM_CTLCOLORBTN);
  if (type == BS_OWNERDRAW) {
    // The background was filled when the window was erased; the rest is the owner's.
    SendDrawItem(hwnd, dc, state, action);
    return;
  }
  if (IsCheckType(type) || IsRadioType(type)) {
    PaintCheckOrRadio(hwnd, dc, state, style, background);
    return;
  }
  if (type == BS_GROUPBOX) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    // The caption's strip runs from 0 to 14, so lowering the frame by 6 makes its top line pass
    // behind the text.
    rect.top += 6;
    DrawEdge(dc, &rect, EDGE_ETCHED, BF_RECT);
    RECT label = {rect.left + 8, 0, rect.right - 8, 14};
    HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(state.font));
    // The text must come after the edge and with an opaque background, so that it blots out the
    // piece of line behind it.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    const std::string text = TextOf(hwnd);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    return;
  }
  PaintPushButton(hwnd, dc, state, style);
}

}  // namespace tallix::win32
