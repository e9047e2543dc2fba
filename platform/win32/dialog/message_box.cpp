// MessageBoxA: a modal dialog of the dialog manager with an icon, the text and the buttons of
// its type (Chinese labels, as the product's platform shows them). Laid out in pixels once the
// text has been measured; centred over its owner, or on the screen without one.
#include <algorithm>
#include <string>
#include <vector>

#include "dialog/dialog_manager.h"

namespace tallix::win32 {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kIconControlId = 20;
constexpr int kTextControlId = 0xFFFF;

// The id serves both as the control's id and as the value MessageBoxA returns when that button is
// pressed.
struct ButtonSpec {
  int id;
  const char* label;  // code page 936
};

// 确定 取消 是 否 重试 中止 忽略 继续 重试(T)
const char kOk[] = "\xC8\xB7\xB6\xA8";
const char kCancel[] = "\xC8\xA1\xCF\xFB";
// The opening parenthesis also ends the hex escape: a letter from A to F straight after it would
// be read as another hex digit. The ampersand marks the access key.
const char kYes[] = "\xCA\xC7(&Y)";
const char kNo[] = "\xB7\xF1(&N)";
const char kRetry[] = "\xD6\xD8\xCA\xD4(&R)";
const char kAbort[] = "\xD6\xD0\xD6\xB9(&A)";
const char kIgnore[] = "\xBA\xF6\xC2\xD4(&I)";
const char kContinue[] = "\xBC\xCC\xD0\xF8(&C)";
const char kTryAgain[] = "\xD6\xD8\xCA\xD4(&T)";
// The caption Windows gives a box without one: 错误.
const char kDefaultCaption[] = "\xB4\xED\xCE\xF3";

// The order is left to right on screen and is what the default-button index counts in. Unknown
// types get a lone OK, so the list is never empty; LayOut relies on that when it indexes the list.
std::vector<ButtonSpec> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, kOk}, {IDCANCEL, kCancel}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, kAbort}, {IDRETRY, kRetry}, {IDIGNORE, kIgnore}};
    case MB_YESNOCANCEL: return {{IDYES, kYes}, {IDNO, kNo}, {IDCANCEL, kCancel}};
    case MB_YESNO: return {{IDYES, kYes}, {IDNO, kNo}};
    case MB_RETRYCANCEL: return {{IDRETRY, kRetry}, {IDCANCEL, kCancel}};
    case MB_CANCELTRYCONTINUE: return {{IDCANCEL, kCancel}, {IDTRYAGAIN, kTryAgain}, {IDCONTINUE, kContinue}};
    default: return {{IDOK, kOk}};
  }
}

// Null also comes back for icon bits that match no case, such as 0x50, although LayOut reserves
// the icon's space as soon as any of these bits is set.
LPCSTR SystemIconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

// Lives on MessageBoxA's stack and reaches WM_INITDIALOG through its LPARAM. Of its fields, only
// the type is stored in the window for later messages.
struct BoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// The template: an empty modal frame in 9-point 宋体; the controls come in WM_INITDIALOG.
std::vector<BYTE> BoxTemplate() {
  std::vector<BYTE> bytes;
  // Low byte first: 0x5B8B is stored as 8B 5B.
  auto put16 = [&](WORD w) {
    bytes.push_back(static_cast<BYTE>(w & 0xFF));
    bytes.push_back(static_cast<BYTE>(w >> 8));
  };
  auto put32 = [&](DWORD d) {
    put16(static_cast<WORD>(d & 0xFFFF));
    put16(static_cast<WORD>(d >> 16));
  };
  // The fields follow in the order of a classic template. The high word of this style is 0x80C8,
  // not 0xFFFF, so the bytes cannot be taken for an extended one.
  put32(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK);
  put32(0);
  put16(0);                       // no controls
  for (int i = 0; i < 4; ++i) put16(0);  // x, y, cx, cy
  put16(0);                       // no menu
  put16(0);                       // dialog class
  put16(0);                       // empty title
  // From here on the fields are present because of DS_SETFONT. The face name is UTF-16 with a
  // closing zero word, unlike the labels above.
  put16(9);                       // point size
  put16(0x5B8B);                  // 宋
  put16(0x4F53);                  // 体
  put16(0);
  return bytes;
}

HWND AddControl(HWND dialog, LPCSTR cls, LPCSTR text, DWORD style, const RECT& r, int id) {
  HWND control = CreateWindowExA(WS_EX_NOPARENTNOTIFY, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  // The control must use the dialog's font, because LayOut measured the text with it; another font
  // could wrap differently and be cut off.
  if (control != nullptr) SendMessageA(control, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
  return control;
}

// Without a system icon the box draws a plain exclamation mark of its own.
void DrawFallbackIcon(const DRAWITEMSTRUCT& item) {
  // Coordinates count from the corner of the 32-pixel icon control: the face spans 2 to 30, the
  // bar and the dot 14 to 18. This brush is created here and must be deleted; the black one is a
  // stock object.
  HBRUSH yellow = CreateSolidBrush(RGB(255, 204, 0));
  RECT face = {2, 2, kIconSize - 2, kIconSize - 2};
  FillRect(item.hDC, &face, yellow);
  FrameRect(item.hDC, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DeleteObject(yellow);
  RECT bar = {kIconSize / 2 - 2, 6, kIconSize / 2 + 2, 20};
  FillRect(item.hDC, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT dot = {kIconSize / 2 - 2, 23, kIconSize / 2 + 2, 27};
  FillRect(item.hDC, &dot, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void LayOut(HWND dialog, const BoxRequest& request) {
  SetWindowTextA(dialog, request.caption.c_str());
  const std::vector<ButtonSpec> buttons = ButtonsFor(request.type);

  // The text wraps at five eighths of the screen width.
  const int maxTextWidth = GetSystemMetrics(SM_CXSCREEN) * 5 / 8;
  HDC dc = GetDC(dialog);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  RECT textRect = {0, 0, maxTextWidth, 0};
  // DT_CALCRECT draws nothing and only sets the rectangle to the size needed. DT_NOPREFIX matches
  // SS_NOPREFIX on the control below, so an ampersand is measured and shown as plain text.
  DrawTextA(dc, request.text.c_str(), static_cast<int>(request.text.size()), &textRect,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, oldFont);
  ReleaseDC(dialog, dc);

  const bool hasIcon = (request.type & MB_ICONMASK) != 0;
  const int textLeft = kMargin + (hasIcon ? kIconSize + kMargin : 0);
  const int textHeight = std::max<int>(textRect.bottom, hasIcon ? kIconSize : 0);
  // Three buttons take 3 * 83 - 8 = 241 pixels, as the last one has no gap after it.
  const int buttonsWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  // The wider of the two rows wins: text 100 wide beside an icon needs 56 + 100 + 12 = 168, but
  // three buttons need 241 + 24 = 265.
  const int clientW = std::max(textLeft + textRect.right + kMargin, buttonsWidth + 2 * kMargin);
  const int clientH = kMargin + textHeight + kMargin + kButtonHeight + kMargin;

  if (hasIcon) {
    const RECT iconRect = {kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    HICON icon = LoadIconA(nullptr, SystemIconFor(request.type));
    if (icon != nullptr) {
      HWND iconControl = AddControl(dialog, "Static", "", SS_ICON, iconRect, kIconControlId);
      SendMessageA(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    } else {
      // With no icon handle the control is owner-drawn instead, and its WM_DRAWITEM leads
      // MessageBoxProc to DrawFallbackIcon.
      AddControl(dialog, "Static", "", SS_OWNERDRAW, iconRect, kIconControlId);
    }
  }
  // Text shorter than the icon is centred beside it: 12 pixels of text next to 32 of icon start 10
  // below the margin.
  const int textTop = kMargin + (textHeight - textRect.bottom) / 2;
  AddControl(dialog, "Static", request.text.c_str(), SS_LEFT | SS_NOPREFIX,
             {textLeft, textTop, textLeft + textRect.right, textTop + textRect.bottom}, kTextControlId);

  // MB_DEFBUTTON2 is 0x100 and gives index 1. An index beyond the list, such as the third button
  // of a Yes/No box, falls back to the first.
  UINT defaultIndex = (request.type & MB_DEFMASK) >> 8;
  if (defaultIndex >= buttons.size()) defaultIndex = 0;
  int x = (clientW - buttonsWidth) / 2;
  const int y = clientH - kMargin - kButtonHeight;
  HWND defaultButton = nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const bool isDefault = i == defaultIndex;
    HWND button = AddControl(dialog, "Button", buttons[i].label,
                             WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                             {x, y, x + kButtonWidth, y + kButtonHeight}, buttons[i].id);
    if (isDefault) defaultButton = button;
    x += kButtonWidth + kButtonGap;
  }
  // Must name the same button that got BS_DEFPUSHBUTTON, since the dialog shows this one as
  // default again when a control other than a push button takes the focus.
  SendMessageA(dialog, DM_SETDEFID, buttons[defaultIndex].id, 0);

  RECT frame = {0, 0, clientW, clientH};
  // The sizes so far are for the client area; this adds the caption and borders.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT around{};
  // A hidden or minimised owner has no useful place on screen, so the box then goes to the middle
  // of the work area.
  if (request.owner != nullptr && IsWindowVisible(request.owner) && !IsIconic(request.owner)) {
    GetWindowRect(request.owner, &around);
  } else if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0)) {
    around = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  int left = (around.left + around.right - width) / 2;
  int top = (around.top + around.bottom - height) / 2;
  // The lower limit is applied last, so a box wider than the screen starts at 0 and keeps its left
  // edge visible. At 400 wide on a 1920 screen, a left of 1700 becomes 1520.
  left = std::max(0, std::min(left, GetSystemMetrics(SM_CXSCREEN) - width));
  top = std::max(0, std::min(top, GetSystemMetrics(SM_CYSCREEN) - height));
  SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (defaultButton != nullptr) {
    DialogInfo* info = FindDialog(dialog);
    // The focus is not set here; the choice is recorded for the dialog manager.
    if (info != nullptr) info->savedFocus = defaultButton;
  }
}

// Asks the same list LayOut built the buttons from, so the ids accepted always match the buttons
// created.
bool HasButton(UINT type, int id) {
  for (const ButtonSpec& b : ButtonsFor(type)) {
    if (b.id == id) return true;
  }
  return false;
}

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      const auto* request = reinterpret_cast<const BoxRequest*>(lp);
      // WM_COMMAND needs the type to know which ids are valid.
      SetWindowLongPtrA(dialog, DWLP_USER, static_cast<LONG_PTR>(request->type));
      LayOut(dialog, *request);
      return FALSE;  // the focus is already chosen: the default button
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (item->CtlID != static_cast<UINT>(kIconControlId)) return FALSE;
      DrawFallbackIcon(*item);
      return TRUE;
    }
    case WM_COMMAND: {
      const UINT type = static_cast<UINT>(GetWindowLongPtrA(dialog, DWLP_USER));
      int id = LOWORD(wp);
      // Escape and the close box: Cancel where there is one; a lone OK box takes them as OK.
      if (id == IDCANCEL && !HasButton(type, IDCANCEL)) {
        // A Yes/No or Abort/Retry/Ignore box swallows Escape and stays open until a button is
        // chosen.
        if ((type & MB_TYPEMASK) != MB_OK) return TRUE;
        id = IDOK;
      }
      if (HasButton(type, id)) EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  if (hWnd != nullptr && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  BoxRequest request;
  // The top-level window is used only for centring; the dialog itself is given hWnd as passed.
  request.owner = hWnd != nullptr ? GetAncestor(hWnd, GA_ROOT) : nullptr;
  request.text = lpText != nullptr ? lpText : "";
  // An empty caption is kept as it is; only a null one gets the default.
  request.caption = lpCaption != nullptr ? lpCaption : kDefaultCaption;
  request.type = uType;
  const std::vector<BYTE> bytes = BoxTemplate();
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), hWnd,
                                                 MessageBoxProc, reinterpret_cast<LPARAM>(&request));
  // Zero and negative results mean the dialog could not be run, and both become MessageBoxA's
  // failure value 0.
  return result > 0 ? static_cast<int>(result) : 0;
}

// Makes no sound and reports success for every type.
extern "C" BOOL WINAPI MessageBeep(UINT uType) {
  (void)uType;
  return TRUE;
}
