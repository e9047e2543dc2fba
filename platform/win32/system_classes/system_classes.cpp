// The top of the platform: registers the window classes the system provides to every program
// ("Button", "Static", "tooltips_class32", the dialog class "#32770" and the menu popup
// "#32768") and installs the hooks through which the window core reaches menus and dialogs.
// Nothing below includes this; the build links it whole into every program, so the
// installation below runs before main.
#include <commctrl.h>

#include "dialog/dialog_manager.h"
#include "menu/menu_store.h"
#include "menu/menu_tracking.h"
#include "shell/open_failure.h"
#include "system_controls/control_classes.h"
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

// Once, on first need: by CreateWindowExA before it looks a class up, or InitCommonControls.
void EnsureSystemClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  Register("Button", ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow,
           nullptr, sizeof(LONG_PTR));
  Register("Static", StaticWndProc, CS_DBLCLKS, arrow, nullptr, sizeof(LONG_PTR));
  Register(TOOLTIPS_CLASSA, TooltipWndProc, CS_DBLCLKS | CS_SAVEBITS, arrow, nullptr, sizeof(LONG_PTR));
  Register(kDialogClassName, DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, arrow, nullptr, DLGWINDOWEXTRA);
  Register(kMenuClassName, MenuPopupWndProc, CS_DBLCLKS | CS_SAVEBITS | CS_DROPSHADOW, arrow, nullptr,
           sizeof(LONG_PTR));
}

void WindowDestroying(HWND hwnd) {
  ForgetSystemMenu(hwnd);
  ForgetDialog(hwnd);
}

void TrackSystemMenuHook(HWND hwnd, POINT screenPoint) { TrackSystemMenu(hwnd, screenPoint); }

// The shell's own box for a target it could not open: owned by no window, so the program
// that asked stays usable beside it.
void ShowShellError(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR); }

// The shell's late answers are looked at on a thread timer: its WM_TIMER is dispatched by
// whichever message loop runs, the program's, a dialog's or a box's, so the look happens on
// this thread between messages, never inside a window procedure's work.
struct ShellLook {
  bool (*check)() = nullptr;
  UINT_PTR timer = 0;
};

ShellLook& GetShellLook() {
  static ShellLook look;
  return look;
}

void CALLBACK ShellLookTimer(HWND, UINT, UINT_PTR id, DWORD) {
  ShellLook& look = GetShellLook();
  if (look.check == nullptr || look.check()) return;
  // A box shown by the check may have ended this timer and started another meanwhile.
  KillTimer(nullptr, id);
  if (look.timer == id) look.timer = 0;
}

bool CallFromMessageLoop(bool (*check)(), unsigned intervalMs) {
  ShellLook& look = GetShellLook();
  look.check = check;
  if (look.timer == 0) look.timer = SetTimer(nullptr, 0, intervalMs, ShellLookTimer);
  return look.timer != 0;
}

// GetUserHooks() is a function-local static, so it exists whatever order initialisers run in.
struct HookInstaller {
  HookInstaller() {
    UserHooks& hooks = GetUserHooks();
    hooks.registerSystemClasses = EnsureSystemClasses;
    hooks.trackSystemMenu = TrackSystemMenuHook;
    hooks.windowDestroying = WindowDestroying;
    GetShellHooks().showError = ShowShellError;
    GetShellHooks().callFromMessageLoop = CallFromMessageLoop;
  }
} g_hook_installer;

}  // namespace
}  // namespace tallix::win32

extern "C" void WINAPI InitCommonControls(void) { tallix::win32::EnsureSystemClasses(); }

extern "C" BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (picce == nullptr || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  tallix::win32::EnsureSystemClasses();
  return TRUE;
}
