// Building a dialog from its template: the window of the dialog class, its font and base
// units, the controls, WM_INITDIALOG and its focus rule; and the modal loop around it.
#include <algorithm>
#include <optional>

#include "dialog/dialog_manager.h"
#include "dialog/dialog_template.h"
#include "kernel/path_mapping.h"

namespace tallix::win32 {
namespace {

// Templates passed by address carry no size; the parser still stops at their own structure.
constexpr size_t kUnsizedTemplateLimit = size_t{1} << 24;
constexpr WPARAM kMsgfDialogBox = 0;  // MSGF_DIALOGBOX

// The height is rounded to the nearest pixel: 8 points give MulDiv(8, 96, 72) = 11, stored as -11.
// The caller owns the returned font.
HFONT CreateTemplateFont(const DialogFont& font) {
  LOGFONTA lf{};
  // Points at the 96 pixels per inch of the screen, as a character height (negative).
  lf.lfHeight = -MulDiv(font.pointSize, 96, 72);
  lf.lfWeight = font.weight;
  lf.lfItalic = font.italic;
  lf.lfCharSet = font.charset;
  // One byte is held back for the terminator, which the zeroed structure already supplies, so a
  // longer face name is cut and still ends properly.
  const size_t n = std::min(font.faceName.size(), sizeof lf.lfFaceName - 1);
  std::copy_n(font.faceName.data(), n, lf.lfFaceName);
  return CreateFontIndirectA(&lf);
}

// A horizontal dialog unit is a quarter of baseX and a vertical one an eighth of baseY. With base
// units 6 and 13, a control of 50 by 14 units becomes 75 by 23 pixels, since 22.75 rounds up.
int XToPixels(int x, int baseX) { return MulDiv(x, baseX, 4); }
int YToPixels(int y, int baseY) { return MulDiv(y, baseY, 8); }

// The outer rectangle of the dialog: the template gives the client area, in dialog units,
// relative to the owner's client area unless DS_ABSALIGN; top-level dialogs stay on screen.
RECT DialogWindowRect(const DialogTemplateDesc& t, DWORD style, DWORD exStyle, HWND parent,
                      int baseX, int baseY) {
  RECT rect = {XToPixels(t.x, baseX), YToPixels(t.y, baseY), 0, 0};
  rect.right = rect.left + XToPixels(t.cx, baseX);
  rect.bottom = rect.top + YToPixels(t.cy, baseY);
  // Grows the client rectangle by the frame and caption the styles call for, so the styles passed
  // here must be the ones the window is created with.
  AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  // A child dialog is placed in its parent's client coordinates, so the screen offset, centring
  // and work area limits below do not apply.
  if (style & WS_CHILD) return rect;
  if (!(t.style & DS_ABSALIGN) && parent != nullptr) {
    POINT origin = {0, 0};
    ClientToScreen(parent, &origin);
    OffsetRect(&rect, origin.x, origin.y);
  }
  RECT work{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
    work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (t.style & DS_CENTER) {
    // With a work area from 0 to 1920 and a width of 400, the left edge should be 760; subtracting
    // the current left edge turns that position into an offset.
    OffsetRect(&rect, (work.left + work.right - width) / 2 - rect.left,
               (work.top + work.bottom - height) / 2 - rect.top);
  } else if (t.style & DS_CENTERMOUSE) {
    POINT cursor{};
    GetCursorPos(&cursor);
    OffsetRect(&rect, cursor.x - width / 2 - rect.left, cursor.y - height / 2 - rect.top);
  }
  // Keep the window reachable: its top-left corner inside the work area.
  if (rect.right > work.right) OffsetRect(&rect, work.right - rect.right, 0);
  if (rect.bottom > work.bottom) OffsetRect(&rect, 0, work.bottom - rect.bottom);
  // Left and top are corrected last, so they win when the dialog is larger than the work area.
  // With a work area from 0 to 800, a dialog at 100 to 1000 first moves to -100 to 800, then to 0
  // to 900.
  if (rect.left < work.left) OffsetRect(&rect, work.left - rect.left, 0);
  if (rect.top < work.top) OffsetRect(&rect, 0, work.top - rect.top);
  return rect;
}

// Creates the controls in template order and stops at the first failure unless DS_NOFAILCREATE is
// set. Controls already made are left for the caller, which destroys the dialog and them with it.
bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplateDesc& t, DialogInfo& info) {
  for (const DialogItemDesc& item : t.items) {
    const int x = XToPixels(item.x, info.baseX);
    const int y = YToPixels(item.y, info.baseY);
    const int cx = XToPixels(item.cx, info.baseX);
    const int cy = YToPixels(item.cy, info.baseY);
    LPCSTR text = item.title.isOrdinal ? "" : item.title.name.c_str();
    // Points into the parsed template, which CreateDialogFromTemplate holds only until it returns;
    // a control that needs the data later must copy it.
    LPVOID creationData = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
    // For a child window the menu argument carries the control ID, which GetDlgItem later searches
    // for.
    HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), text,
                                   item.style, x, y, cx, cy, dialog,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                   creationData);
    if (control == nullptr) {
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    // Each control goes below the ones before it, so that z-order, and with it the tab order,
    // is the template's order.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (info.font != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(info.font), FALSE);
    // An icon named by ordinal in the template: the static shows that icon resource.
    if (item.title.isOrdinal && (item.style & SS_TYPEMASK) == SS_ICON &&
        EqualsIgnoringAsciiCase(item.className, "Static")) {
      HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(item.title.ordinal));
      if (icon != nullptr) SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    // The first default push button in template order sets the default ID; later ones do not
    // replace it.
    if (info.defId == 0 && (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
      info.defId = static_cast<UINT>(item.id);
    }
  }
  return true;
}

}  // namespace

// Shared by the modal and modeless entry points. The window is made hidden, then gets its record,
// font and controls, then WM_INITDIALOG, and is shown last. Returns null if a step fails or if the
// dialog is destroyed during WM_INITDIALOG.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* templateBytes, size_t size, HWND parent,
                              DLGPROC proc, LPARAM param, bool modal) {
  std::optional<DialogTemplateDesc> parsed = ParseDialogTemplate(templateBytes, size);
  if (!parsed) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  const DialogTemplateDesc& t = *parsed;
  if (parent != nullptr && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }

  HFONT font = t.font ? CreateTemplateFont(*t.font) : nullptr;
  int baseX = 0, baseY = 0;
  // Without a template font, or with one that cannot be measured, the system's base units are
  // used: horizontal in the low word, vertical in the high word.
  if (font == nullptr || !MeasureBaseUnits(font, &baseX, &baseY)) {
    const LONG units = GetDialogBaseUnits();
    baseX = LOWORD(units);
    baseY = HIWORD(units);
  }

  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
  if (style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
  // A popup dialog is owned by the top-level window of the window it is given.
  HWND owner = parent;
  if (!(style & WS_CHILD) && parent != nullptr) owner = GetAncestor(parent, GA_ROOT);

  const RECT rect = DialogWindowRect(t, style, exStyle, owner, baseX, baseY);
  LPCSTR className = kDialogClassName;
  if (t.windowClass.present) className = t.windowClass.AsResourceName();
  // WS_VISIBLE is held back so that the window does not appear before its controls exist and
  // WM_INITDIALOG has run; the end of this function shows it if the template asked for that.
  HWND dialog = CreateWindowExA(exStyle, className, t.title.c_str(), style & ~WS_VISIBLE, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                                instance, nullptr);
  if (dialog == nullptr) {
    // Until AttachDialog the font belongs to this function. Afterwards the record owns it and
    // ForgetDialog deletes it.
    if (font != nullptr) DeleteObject(font);
    return nullptr;
  }
  DialogInfo& info = AttachDialog(dialog);
  info.font = font;
  info.ownedFont = font;
  info.baseX = baseX;
  info.baseY = baseY;
  // Set only after creation, so DefDlgProcA finds no dialog procedure during CreateWindowExA. From
  // here on the procedure is called, and can see WM_SETFONT before WM_INITDIALOG.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  // The flag is set only if the owner was enabled here, so an owner that was already disabled is
  // not enabled when this dialog ends.
  if (modal && owner != nullptr && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    info.reenableOwner = true;
  }
  if (font != nullptr) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  if (!CreateControls(dialog, instance, t, info)) {
    // Looked up again because the messages sent while creating controls run other code, which may
    // have removed the record.
    DialogInfo* still = FindDialog(dialog);
    if (still != nullptr && still->reenableOwner) EnableWindow(owner, TRUE);
    DestroyWindow(dialog);
    return nullptr;
  }

  HWND firstTab = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param);
  // WM_INITDIALOG may have destroyed the dialog, which would leave info dangling, so only this
  // fresh pointer is used from here on.
  DialogInfo* after = FindDialog(dialog);
  if (!IsWindow(dialog) || after == nullptr) return nullptr;
  // Zero means the dialog procedure has chosen the focus itself. Otherwise the first tab stop gets
  // it, searched for again if the procedure removed the one it was offered.
  if (setFocus) {
    HWND target = (firstTab != nullptr && IsWindow(firstTab) && IsChild(dialog, firstTab))
                      ? firstTab
                      : GetNextDlgTabItem(dialog, nullptr, FALSE);
    // A hidden dialog keeps the choice until it is shown and activated.
    after->savedFocus = target;
    if (target != nullptr) {
      if (IsWindowVisible(dialog)) {
        DialogSetFocus(dialog, target);
      } else {
        // Updates only the default button's look; the real focus move waits for RestoreFocus,
        // which reads savedFocus.
        DialogControlFocused(dialog, target);
      }
    }
  }
  // A dialog that called EndDialog during WM_INITDIALOG is not shown; RunModalDialog then returns
  // its result on the first pass.
  if ((t.style & WS_VISIBLE) && !after->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  return dialog;
}

// Runs until EndDialog marks the record, the window goes away or a quit message arrives. The last
// two leave the result at -1.
INT_PTR RunModalDialog(HWND dialog, HWND owner) {
  INT_PTR result = -1;
  while (true) {
    // Looked up on each pass, since a message handled in the previous one may have destroyed the
    // dialog and its record.
    DialogInfo* info = FindDialog(dialog);
    if (info == nullptr || !IsWindow(dialog)) break;
    if (info->ended) {
      result = info->result;
      break;
    }
    MSG msg;
    // Looks without removing, so an empty queue can be noticed before GetMessageA blocks.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      // The queue is empty: the dialog shows itself now if its template did not.
      if (!IsWindowVisible(dialog)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
      }
      if (owner != nullptr) SendMessageA(owner, WM_ENTERIDLE, kMsgfDialogBox, reinterpret_cast<LPARAM>(dialog));
      // Showing the dialog or the owner's WM_ENTERIDLE handler may have ended it. Without this
      // check the loop could block in GetMessageA with nothing left to wait for.
      info = FindDialog(dialog);
      if (info == nullptr || info->ended) continue;
    }
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      // A quit request ends the dialog and stays in the queue for the outer loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Messages for windows outside the dialog are refused by IsDialogMessageA and dispatched
    // normally, so the program's other windows keep working.
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  DialogInfo* info = FindDialog(dialog);
  // Covers an exit without EndDialog, such as a quit request. The owner is enabled before the
  // dialog is destroyed, so that activation can return to it.
  if (info != nullptr && info->reenableOwner && owner != nullptr) {
    info->reenableOwner = false;
    EnableWindow(owner, TRUE);
  }
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

}  // namespace tallix::win32

using namespace tallix::win32;

namespace {

INT_PTR ModalFromBytes(HINSTANCE instance, const void* bytes, size_t size, HWND parent, DLGPROC proc,
                       LPARAM param) {
  HWND owner = parent != nullptr ? GetAncestor(parent, GA_ROOT) : nullptr;
  // Noted before creation, which disables the owner and can still fail afterwards.
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  HWND dialog = CreateDialogFromTemplate(instance, bytes, size, parent, proc, param, true);
  if (dialog == nullptr) {
    // When the dialog was destroyed during WM_INITDIALOG, its record and the re-enable flag went
    // with it, so the owner is restored from the state noted above.
    if (ownerWasEnabled && IsWindow(owner) && !IsWindowEnabled(owner)) EnableWindow(owner, TRUE);
    return -1;
  }
  return RunModalDialog(dialog, owner);
}

// The template bytes of a dialog resource, with their size.
const void* FindDialogResource(HINSTANCE instance, LPCSTR name, size_t* size) {
  // The returned bytes belong to the loaded module and are not freed. If the resource is not
  // found, size keeps the caller's value.
  HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
  if (resource == nullptr) return nullptr;
  HGLOBAL loaded = LoadResource(instance, resource);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  *size = SizeofResource(instance, resource);
  return bytes;
}

}  // namespace

extern "C" {

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return CreateDialogFromTemplate(hInstance, lpTemplate, kUnsizedTemplateLimit, hWndParent, lpDialogFunc,
                                  dwInitParam, false);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  return ModalFromBytes(hInstance, hDialogTemplate, kUnsizedTemplateLimit, hWndParent, lpDialogFunc,
                        dwInitParam);
}

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  size_t size = 0;
  const void* bytes = FindDialogResource(hInstance, lpTemplateName, &size);
  if (bytes == nullptr) return nullptr;
  return CreateDialogFromTemplate(hInstance, bytes, size, hWndParent, lpDialogFunc, dwInitParam, false);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  size_t size = 0;
  const void* bytes = FindDialogResource(hInstance, lpTemplateName, &size);
  // The same -1 that RunModalDialog returns for a dialog that closed without a result.
  if (bytes == nullptr) return -1;
  return ModalFromBytes(hInstance, bytes, size, hWndParent, lpDialogFunc, dwInitParam);
}

}  // extern "C"
