/*
 * Registers the built-in window classes and installs the callbacks through which other layers
 * reach dialog, menu and error-box code. Both exported entry points lead to one function, whose
 * static flag lets the work run on the first call only. The callbacks are stored as function
 * pointers in shared hook structures.
 */
#include "controls/system_classes.h"

#include <commctrl.h>

#include "dialog/dialog_manager.h"
#include "menu/menu_store.h"
#include "menu/menu_tracking.h"
#include "shell/open_failure.h"
#include "user/user_hooks.h"
#include "user/window_registry.h"

namespace tallix::win32 {
namespace {

void Register(LPCSTR name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background, int extra) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterSystemClass(wc);
}

// Dropping a dialog record does nothing for a window that has none, so this can run for a window
// of another class.
void WindowDestroying(HWND hwnd) {
  ForgetSystemMenu(hwnd);
  ForgetDialog(hwnd);
}

void TrackSystemMenuHook(HWND hwnd, POINT screenPoint) { TrackSystemMenu(hwnd, screenPoint); }

// The shell's own box for a target it could not open: owned by no window, so the program
// that asked stays usable beside it.
void ShowShellError(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR); }

}  // namespace

void EnsureSystemClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call that arrives back here during registration returns at once.
  done = true;
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  Register("Button", ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow,
           nullptr, sizeof(LONG_PTR));
  Register("Static", StaticWndProc, CS_DBLCLKS, arrow, nullptr, sizeof(LONG_PTR));
  Register(TOOLTIPS_CLASSA, TooltipWndProc, CS_DBLCLKS | CS_SAVEBITS, arrow, nullptr, sizeof(LONG_PTR));
  // DLGWINDOWEXTRA reserves the window bytes behind DWLP_MSGRESULT and DWLP_DLGPROC, which
  // DefDlgProcA reads and writes.
  Register(kDialogClassName, DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, arrow, nullptr, DLGWINDOWEXTRA);
  Register(kMenuClassName, MenuPopupWndProc, CS_DBLCLKS | CS_SAVEBITS | CS_DROPSHADOW, arrow, nullptr,
           sizeof(LONG_PTR));
  UserHooks& hooks = GetUserHooks();
  hooks.track_system_menu = TrackSystemMenuHook;
  hooks.window_destroying = WindowDestroying;
  GetShellHooks().show_error = ShowShellError;
}

}  // namespace tallix::win32

extern "C" void WINAPI InitCommonControls(void) { tallix::win32::EnsureSystemClasses(); }

extern "C" BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  // The size must match exactly; dwICC is not consulted, so the same classes are registered
  // whatever it asks for.
  if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  tallix::win32::EnsureSystemClasses();
  return TRUE;
}
