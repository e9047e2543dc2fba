// The dialog manager's keyboard interface (IsDialogMessageA): Tab and Shift+Tab among tab
// stops, arrows within a group, Enter to the default button, Escape to Cancel, and mnemonics.
// A control keeps the keys it asks for through WM_GETDLGCODE.
#include <string>

#include "dialog/dialog_manager.h"
#include "user/mnemonic.h"

namespace tallix::win32 {
namespace {

UINT DlgCodeFor(HWND control, const MSG* msg) {
  if (control == nullptr) return 0;
  return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
}

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

void SendCommand(HWND dialog, UINT id, HWND control) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button if it is the default one, else the dialog's default ID, else
// IDOK. A disabled default button ignores it.
void PressDefault(HWND dialog, HWND focus, UINT focusCode) {
  if (focus != nullptr && (focusCode & DLGC_DEFPUSHBUTTON) && IsWindowEnabled(focus)) {
    SendCommand(dialog, static_cast<UINT>(GetDlgCtrlID(focus)), focus);
    return;
  }
  const LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(defId) == DC_HASDEFID) {
    HWND button = GetDlgItem(dialog, LOWORD(defId));
    if (button == nullptr || IsWindowEnabled(button)) SendCommand(dialog, LOWORD(defId), button);
    return;
  }
  SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

std::string TextOf(HWND hwnd) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A control whose text carries the mnemonic `key`: buttons are clicked, a static label hands
// the focus to the control after it. Returns false when no control has that mnemonic.
bool HandleMnemonic(HWND dialog, HWND focus, unsigned char key) {
  if (key >= 'A' && key <= 'Z') key = static_cast<unsigned char>(key - 'A' + 'a');
  for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    if (!IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
    const UINT code = static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, 0, 0));
    const DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    if ((code & DLGC_STATIC) && (style & SS_NOPREFIX)) continue;
    if (!(code & (DLGC_BUTTON | DLGC_STATIC | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
    if (MnemonicOf(TextOf(control)) != key) continue;
    if (code & DLGC_STATIC) {
      HWND next = GetNextDlgTabItem(dialog, control, FALSE);
      if (next != nullptr) DialogSetFocus(dialog, next);
    } else {
      if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) DialogSetFocus(dialog, control);
      SendMessageA(control, BM_CLICK, 0, 0);
    }
    (void)focus;
    return true;
  }
  return false;
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (lpMsg == nullptr || hDlg == nullptr || !IsWindow(hDlg)) return FALSE;
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;

  HWND focus = GetFocus();
  if (focus != nullptr && focus != hDlg && !IsChild(hDlg, focus)) focus = nullptr;
  const UINT msg = lpMsg->message;
  if (msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_SYSCHAR) {
    const UINT code = DlgCodeFor(lpMsg->hwnd, lpMsg);
    // The control takes every key (or this very message) itself.
    if (code & DLGC_WANTMESSAGE) {
      DispatchMessageA(lpMsg);
      return TRUE;
    }
    if (msg == WM_KEYDOWN) {
      switch (lpMsg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          SendMessageA(hDlg, WM_NEXTDLGCTL, ShiftDown() ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          const bool previous = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(hDlg, focus, previous);
          if (next != nullptr && next != focus) {
            DialogSetFocus(hDlg, next);
            // Moving onto a radio button selects it.
            if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
          }
          return TRUE;
        }
        case VK_RETURN:
          PressDefault(hDlg, focus, focus ? static_cast<UINT>(SendMessageA(focus, WM_GETDLGCODE, 0, 0)) : 0);
          return TRUE;
        case VK_ESCAPE:
          SendCommand(hDlg, IDCANCEL, GetDlgItem(hDlg, IDCANCEL));
          return TRUE;
        default:
          break;
      }
    } else if (msg == WM_CHAR || msg == WM_SYSCHAR) {
      // The characters of keys the dialog manager handled never reach the controls.
      if (lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 0x1B) {
        if (!(code & DLGC_WANTCHARS)) return TRUE;
      } else if (!(code & DLGC_WANTCHARS) || msg == WM_SYSCHAR) {
        if (HandleMnemonic(hDlg, focus, static_cast<unsigned char>(lpMsg->wParam))) return TRUE;
      }
    }
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}
