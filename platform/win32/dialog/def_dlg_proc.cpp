// The dialog window's procedure. The application's dialog procedure sees every message first;
// what it does not handle gets the dialog manager's default processing.
#include <map>
#include <memory>

#include "dialog/dialog_manager.h"

namespace tallix::win32 {
namespace {

// The map owns each record through a unique_ptr, so a pointer from FindDialog stays valid while
// other dialogs come and go, and dangles once ForgetDialog runs for its own window.
std::map<HWND, std::unique_ptr<DialogInfo>>& Dialogs() {
  static std::map<HWND, std::unique_ptr<DialogInfo>> dialogs;
  return dialogs;
}

// Messages whose answer is the dialog procedure's return value itself, not DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

HWND FirstFocusable(HWND dialog) {
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  return first;
}

// Gives the focus back to the control that had it, or to the first tab stop; a focus already
// inside the dialog (set by the program while the dialog was hidden) stays where it is.
void RestoreFocus(HWND dialog, DialogInfo* info) {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(dialog, focus)) return;
  HWND target = info ? info->savedFocus : nullptr;
  // The saved control may have been destroyed or moved to another parent since it was stored, so
  // it is checked again before use.
  if (target == nullptr || !IsWindow(target) || !IsChild(dialog, target)) target = FirstFocusable(dialog);
  if (target != nullptr) DialogSetFocus(dialog, target);
}

LRESULT DefaultDialogProcessing(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DialogInfo* info = FindDialog(hwnd);
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      // The dialog asks itself for the brush, so the application's dialog procedure can choose the
      // background; a null answer falls back to the default brush.
      HBRUSH brush = reinterpret_cast<HBRUSH>(
          SendMessageA(hwnd, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(hwnd)));
      if (brush == nullptr) {
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(hwnd, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(hwnd)));
      }
      RECT rect;
      GetClientRect(hwnd, &rect);
      FillRect(dc, &rect, brush);
      return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return DefWindowProcA(hwnd, msg, wp, lp);

    case WM_CLOSE: {
      // A close request is the Cancel command, unless a Cancel button exists and is disabled.
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // The command is posted, not sent, so WM_CLOSE returns before the dialog procedure acts on
      // it. Without a Cancel button the command still goes out, with a null control handle.
      if (cancel == nullptr || IsWindowEnabled(cancel)) {
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }

    case DM_GETDEFID:
      // The ID is in the low word and the DC_HASDEFID marker in the high word. A zero answer means
      // there is no default, which is also reported once EndDialog has run; PressDefault then
      // falls back to IDOK.
      if (info != nullptr && info->defId != 0 && !info->ended) return MAKELONG(info->defId, DC_HASDEFID);
      return 0;
    case DM_SETDEFID:
      if (info != nullptr) {
        HWND old = info->defId ? GetDlgItem(hwnd, static_cast<int>(info->defId)) : nullptr;
        HWND fresh = wp ? GetDlgItem(hwnd, static_cast<int>(wp)) : nullptr;
        info->defId = static_cast<UINT>(wp);
        // Only a control that reports itself as a default push button is demoted, and only if it
        // is not also the new default. The matching test below keeps BM_SETSTYLE away from
        // controls that are not push buttons.
        if (old != nullptr && old != fresh &&
            (SendMessageA(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
          SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        }
        if (fresh != nullptr && (SendMessageA(fresh, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
          SendMessageA(fresh, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
      }
      return TRUE;
    case DM_REPOSITION:
      return 0;

    case WM_NEXTDLGCTL: {
      HWND target;
      // The low word of lp selects the meaning of wp: nonzero makes it a control handle, zero
      // makes it a direction, where nonzero means the previous tab stop. Tab handling in
      // IsDialogMessageA uses the second form.
      if (LOWORD(lp)) {
        target = reinterpret_cast<HWND>(wp);
      } else {
        target = GetNextDlgTabItem(hwnd, GetFocus(), wp != 0);
      }
      if (target != nullptr && IsChild(hwnd, target)) DialogSetFocus(hwnd, target);
      return 0;
    }

    case WM_ACTIVATE:
      if (info != nullptr) {
        // Deactivation stores the focused control and activation gives the focus back, so
        // switching away and returning lands on the same control.
        if (LOWORD(wp) == WA_INACTIVE) {
          HWND focus = GetFocus();
          if (focus != nullptr && IsChild(hwnd, focus)) info->savedFocus = focus;
        } else {
          RestoreFocus(hwnd, info);
        }
      }
      return 0;
    case WM_SETFOCUS:
      // Focus that lands on the dialog window itself is passed on to a control, since the dialog
      // is not its own child in RestoreFocus's first test.
      RestoreFocus(hwnd, info);
      return 0;
    case WM_SHOWWINDOW:
      // The focus is recorded before default processing, while the control still holds it.
      if (wp == FALSE && info != nullptr) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd, focus)) info->savedFocus = focus;
      }
      return DefWindowProcA(hwnd, msg, wp, lp);

    case WM_SETFONT:
      // Only the font in use changes. ownedFont still holds the template's font, so a font set by
      // the program is not deleted with the dialog.
      if (info != nullptr) info->font = reinterpret_cast<HFONT>(wp);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(info ? info->font : nullptr);

    case WM_NCDESTROY: {
      // Default processing runs before the record is dropped; info must not be used after
      // ForgetDialog.
      LRESULT result = DefWindowProcA(hwnd, msg, wp, lp);
      ForgetDialog(hwnd);
      return result;
    }
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace

DialogInfo* FindDialog(HWND hwnd) {
  auto& dialogs = Dialogs();
  auto it = dialogs.find(hwnd);
  return it == dialogs.end() ? nullptr : it->second.get();
}

DialogInfo& AttachDialog(HWND hwnd) {
  auto& slot = Dialogs()[hwnd];
  // A window that already has a record keeps it, with its state, on a second call.
  if (!slot) slot = std::make_unique<DialogInfo>();
  return *slot;
}

void ForgetDialog(HWND hwnd) {
  auto& dialogs = Dialogs();
  auto it = dialogs.find(hwnd);
  if (it == dialogs.end()) return;
  if (it->second->ownedFont != nullptr) DeleteObject(it->second->ownedFont);
  dialogs.erase(it);
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  // WM_NCDESTROY takes the other branch, where the procedure's answer is ignored, so the default
  // processing that frees the record runs whatever it returns.
  if (proc != nullptr && Msg != WM_NCDESTROY) {
    // Cleared before the call, so a procedure that returns TRUE without setting a result yields 0
    // and not the value left by an earlier message.
    SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    // The procedure may have destroyed the dialog. Default processing is skipped then, even if it
    // returned FALSE.
    if (handled != 0 || !IsWindow(hDlg)) {
      if (ReturnsDirectly(Msg)) return handled;
      return IsWindow(hDlg) ? GetWindowLongPtrA(hDlg, DWLP_MSGRESULT) : 0;
    }
  } else if (proc != nullptr) {
    proc(hDlg, Msg, wParam, lParam);
  }
  return DefaultDialogProcessing(hDlg, Msg, wParam, lParam);
}

// Records the result and hides the dialog but does not destroy it. For a modal dialog
// RunModalDialog sees the ended flag, picks up the result and destroys the window.
extern "C" BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogInfo* info = FindDialog(hDlg);
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  info->ended = true;
  info->result = nResult;
  // The owner is usable again before the dialog goes away, so activation can return to it.
  HWND owner = GetWindow(hDlg, GW_OWNER);
  if (info->reenableOwner && owner != nullptr) {
    // Cleared so that RunModalDialog does not enable the owner a second time.
    info->reenableOwner = false;
    EnableWindow(owner, TRUE);
  }
  // Read before hiding, which can itself change the active window.
  const bool wasActive = GetActiveWindow() == hDlg;
  SetWindowPos(hDlg, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  if (wasActive && owner != nullptr && IsWindowEnabled(owner)) SetActiveWindow(owner);
  // Wakes a modal loop that waits for input.
  PostMessageA(hDlg, WM_NULL, 0, 0);
  return TRUE;
}
