// What the dialog manager keeps per dialog window and the operations its parts share:
// creation (dialog_create.cpp), the default procedure (def_dlg_proc.cpp), keyboard handling
// (dialog_keyboard.cpp) and navigation among controls (dialog_navigation.cpp).
#pragma once

#include <windows.h>

#include <cstddef>

namespace tallix::win32 {

// The class of the windows the dialog manager creates, unless a template names its own.
constexpr const char kDialogClassName[] = "#32770";

struct DialogInfo {
  HFONT font = nullptr;       // WM_GETFONT: the template's font, or one set with WM_SETFONT
  HFONT ownedFont = nullptr;  // the template's font, which the dialog deletes when it goes
  int baseX = 0;          // dialog base units: average character width and height in pixels
  int baseY = 0;
  UINT defId = 0;         // DM_GETDEFID; 0 when none
  HWND savedFocus = nullptr;  // the control that had the focus when the dialog lost activation
  bool ended = false;     // EndDialog was called
  INT_PTR result = 0;
  bool reenableOwner = false;  // a modal dialog disabled its enabled owner and gives it back
};

DialogInfo* FindDialog(HWND hwnd);  // null unless `hwnd` is a dialog window
DialogInfo& AttachDialog(HWND hwnd);
void ForgetDialog(HWND hwnd);       // releases the font too

// The default-button rule: when a push button takes the focus it shows as the default; when
// any other control does, the dialog's own default (DM_GETDEFID) shows as default again.
// `dialog` may be any window; nothing happens unless it is a dialog.
void DialogControlFocused(HWND dialog, HWND control);
// Focus to a control as the dialog manager gives it: default-button rule included, and an
// edit-like control (DLGC_HASSETSEL) has all its text selected.
void DialogSetFocus(HWND dialog, HWND control);

// The dialog (a window of the dialog manager) that `hwnd` is, or is inside of; null if none.
HWND EnclosingDialog(HWND hwnd);

// Average character width and height of `font` as dialog base units; false if unmeasurable.
bool MeasureBaseUnits(HFONT font, int* baseX, int* baseY);

// Creates a dialog from template bytes; shared by the modeless and the modal entry points.
// `modal` creation leaves the window hidden and the owner as it is.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* templateBytes, size_t size, HWND parent,
                              DLGPROC proc, LPARAM param, bool modal);
// Runs the modal loop of a dialog made by CreateDialogFromTemplate(modal) until EndDialog.
INT_PTR RunModalDialog(HWND dialog, HWND owner);

}  // namespace tallix::win32
