// Dialogs built from templates in tests, and a pump that lets the dialog manager see keys.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_template_builder.h"
#include "headless_fixture.h"

namespace tallix::test {

// Records what a dialog procedure sees: commands by ID, and every message name on request.
struct DialogLog {
  std::vector<std::string> commands;   // "cmd:<id>"
  WPARAM initFocus = 0;
  LPARAM initParam = 0;
  // Returned for WM_INITDIALOG: true lets the dialog manager set the focus to the control in
  // initFocus, false leaves the focus to the procedure.
  bool initReturnsTrue = true;
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> extra;  // answers first when set

  // Returns a reference to one shared slot, so the fixture can point it at its own log and
  // LoggingDialogProc can find it without any window data.
  static DialogLog*& current() {
    static DialogLog* log = nullptr;
    return log;
  }
  // Joins with spaces and empties the log, so two commands give "cmd:1 cmd:2" once and a second
  // call gives an empty string.
  std::string TakeCommands() {
    std::string out;
    for (const std::string& c : commands) out += (out.empty() ? "" : " ") + c;
    commands.clear();
    return out;
  }
};

inline INT_PTR CALLBACK LoggingDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  DialogLog* log = DialogLog::current();
  if (log == nullptr) return FALSE;
  if (log->extra) {
    // A nonzero answer ends here and skips the recording; zero falls through to the logging below.
    if (INT_PTR r = log->extra(dlg, msg, wp, lp)) return r;
  }
  switch (msg) {
    case WM_INITDIALOG:
      log->initFocus = wp;
      log->initParam = lp;
      return log->initReturnsTrue;
    case WM_COMMAND:
      // Drops the notification code in the high word, so a click and any other notification from
      // one control look the same.
      log->commands.push_back("cmd:" + std::to_string(LOWORD(wp)));
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogFixture : public tallix::testing::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    DialogLog::current() = &log_;
  }
  void TearDown() override {
    // The log stays reachable while the base tears down; the slot is then cleared before log_ is
    // destroyed.
    HeadlessFixture::TearDown();
    DialogLog::current() = nullptr;
  }

  HWND Create(const DialogSpec& spec, HWND parent = nullptr, LPARAM param = 0) {
    bytes_ = BuildTemplate(spec);
    HWND dlg = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes_.data()), parent,
                                          LoggingDialogProc, param);
    PumpMessages();
    return dlg;
  }

  // Dispatches what is queued, through the dialog manager as a modal loop would.
  static void PumpDialog(HWND dlg) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      // True means the dialog manager has dealt with the message, so dispatching it too would
      // handle it twice.
      if (!IsDialogMessageA(dlg, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }
  static void Key(HWND dlg, int vk, bool shift = false) {
    // Shift is pumped on its own before and after, so the key is handled while it is held, as
    // Shift+Tab needs.
    if (shift) {
      display().KeyDown(VK_SHIFT);
      PumpDialog(dlg);
    }
    display().PressKey(vk);
    PumpDialog(dlg);
    if (shift) {
      display().KeyUp(VK_SHIFT);
      PumpDialog(dlg);
    }
  }

  DialogLog log_;
  std::vector<BYTE> bytes_;
};

// Buttons and checkboxes of a small form: OK (default), Cancel, a checkbox, a group of radios.
inline DialogSpec FormSpec() {
  DialogSpec d;
  d.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.cx = 200;
  d.cy = 100;
  d.title = "form";
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // WS_GROUP starts a group that runs to the next item with that style: radios 101 to 103 form
  // one, closed by the label, and OK, Cancel and 200 form another.
  d.items = {
      {child | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0, 5, 5, 60, 12, 100, 0x80, "", "&Check", 0},
      {child | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 5, 20, 60, 12, 101, 0x80, "", "&Red", 0},
      {child | BS_AUTORADIOBUTTON, 0, 5, 35, 60, 12, 102, 0x80, "", "&Green", 0},
      {child | BS_AUTORADIOBUTTON | WS_DISABLED, 0, 5, 50, 60, 12, 103, 0x80, "", "&Blue", 0},
      {child | WS_GROUP, 0, 70, 5, 60, 10, 0xFFFF, 0x82, "", "&Label", 0},
      {child | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 140, 5, 50, 14, IDOK, 0x80, "", "OK", 0},
      {child | WS_TABSTOP | BS_PUSHBUTTON, 0, 140, 25, 50, 14, IDCANCEL, 0x80, "", "Cancel", 0},
      {child | WS_TABSTOP | BS_PUSHBUTTON, 0, 140, 45, 50, 14, 200, 0x80, "", "&Apply", 0},
  };
  return d;
}

inline DWORD ButtonTypeOf(HWND dlg, int id) {
  return static_cast<DWORD>(GetWindowLongA(GetDlgItem(dlg, id), GWL_STYLE)) & BS_TYPEMASK;
}

}  // namespace tallix::test
