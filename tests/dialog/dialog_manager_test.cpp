// The dialog manager: creation from templates, WM_INITDIALOG's focus rule, the keyboard
// interface (Tab, arrows, Enter, Escape, mnemonics) and the default-button rules.
#include <gtest/gtest.h>
#include <windows.h>

#include "dialog_test_support.h"
#include "gdi/surface_dc.h"

namespace tallix::test {
namespace {

// Builds dialogs from in-memory templates, drives them with keys, clicks and messages, and checks
// focus, styles and the commands that arrive. The dialog procedure records into log_, and a test
// hooks in its own answers through log_.extra, which has to be set before the dialog is created if
// it is to see the first messages. The form's tab order is 100, the radio group from 101, OK,
// Cancel, 200. Modal tests queue their input with WhenIdle first, because the call that opens the
// dialog returns only once it has ended.
class DialogManagerTest : public DialogFixture {};

// Maps the edges, not the size: 140, 5, 50, 14 becomes the rectangle 140, 5, 190, 19 before
// conversion. MapDialogRect scales by the dialog's own font, so the expected pixels hold for
// whatever font is in use.
RECT DialogUnits(HWND dlg, int x, int y, int cx, int cy) {
  RECT r = {x, y, x + cx, y + cy};
  MapDialogRect(dlg, &r);
  return r;
}

RECT ChildRect(HWND dlg, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  // Screen to client coordinates; a RECT passes as two POINTs, hence the count of 2.
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST_F(DialogManagerTest, BuildsTheWindowAndControlsFromEitherTemplateForm) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "classic");
    DialogSpec spec = FormSpec();
    spec.extended = extended;
    HWND dlg = Create(spec, nullptr, 1234);
    ASSERT_NE(dlg, nullptr);
    char cls[32];
    GetClassNameA(dlg, cls, sizeof cls);
    EXPECT_STREQ(cls, "#32770");
    EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_EQ(log_.initParam, 1234);

    const LONG units = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(units), 0);
    RECT client;
    GetClientRect(dlg, &client);
    // The template's 200 by 100 units measure the client area, without the frame around it.
    const RECT expected = DialogUnits(dlg, 0, 0, 200, 100);
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
    EXPECT_GT(client.right, 200);  // a real font gives more than one pixel per unit

    HWND ok = GetDlgItem(dlg, IDOK);
    ASSERT_NE(ok, nullptr);
    const RECT okRect = ChildRect(dlg, ok);
    const RECT okExpected = DialogUnits(dlg, 140, 5, 50, 14);
    EXPECT_EQ(okRect.left, okExpected.left);
    EXPECT_EQ(okRect.bottom, okExpected.bottom);
    // The template's font reaches the controls.
    EXPECT_NE(SendMessageA(dlg, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(ok, WM_GETFONT, 0, 0), SendMessageA(dlg, WM_GETFONT, 0, 0));
    // TRUE from WM_INITDIALOG: the first tab stop, named in wParam, has the focus.
    EXPECT_EQ(reinterpret_cast<HWND>(log_.initFocus), GetDlgItem(dlg, 100));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 100));
    // The low word carries the id, the high word the flag that there is a default at all.
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    DestroyWindow(dlg);
  }
}

// The hook moves the focus to 200 while WM_INITDIALOG is being handled. If the manager applied its
// own rule in spite of the FALSE answer, the focus would end on 100, the first tab stop.
TEST_F(DialogManagerTest, InitDialogFalseKeepsTheProgramsOwnFocus) {
  log_.initReturnsTrue = false;
  log_.extra = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) SetFocus(GetDlgItem(dlg, 200));
    return FALSE;
  };
  HWND dlg = Create(FormSpec());
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 200);
}

// Tab treats the radio group as one stop, so 101 leads to OK and not to 102, and it wraps from 200
// to 100. Arrows stay inside the group and wrap there: down from 200 comes round to OK.
TEST_F(DialogManagerTest, TabAndArrowsMoveTheFocus) {
  HWND dlg = Create(FormSpec());
  ASSERT_NE(dlg, nullptr);
  struct Case {
    int from;
    int key;
    bool shift;
    int to;
  } cases[] = {
      {100, VK_TAB, false, 101},     {101, VK_TAB, false, IDOK},   {IDOK, VK_TAB, false, IDCANCEL},
      {IDCANCEL, VK_TAB, false, 200}, {200, VK_TAB, false, 100},    {100, VK_TAB, true, 200},
      {IDOK, VK_TAB, true, 101},     {101, VK_DOWN, false, 102},    {102, VK_DOWN, false, 101},  // 103 is disabled
      {101, VK_UP, false, 102},      {IDOK, VK_RIGHT, false, IDCANCEL}, {200, VK_DOWN, false, IDOK},
  };
  for (const Case& c : cases) {
    // Each row places the focus itself, so no row depends on where the one before it ended.
    SetFocus(GetDlgItem(dlg, c.from));
    Key(dlg, c.key, c.shift);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.to) << "from " << c.from << " key " << c.key << (c.shift ? " shift" : "");
  }
  // Arrowing onto an automatic radio button selects it.
  SetFocus(GetDlgItem(dlg, 101));
  Key(dlg, VK_DOWN);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 102), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 101), BST_UNCHECKED);
}

// The rows run in sequence on one dialog, each starting from the focus and button styles the last
// one left. The default style follows the focus among push buttons and falls back to OK when the
// focus goes elsewhere. Escape sends Cancel's command without moving the focus, so in the last row
// 200 keeps the default style.
TEST_F(DialogManagerTest, EnterEscapeAndTheDefaultButton) {
  HWND dlg = Create(FormSpec());
  ASSERT_NE(dlg, nullptr);
  struct Case {
    const char* what;
    int focus;      // focus first moves here by Tab order (0: leave it)
    int key;
    const char* commands;
    DWORD okType, cancelType, applyType;
  } cases[] = {
      {"Enter on a check box presses the default", 100, VK_RETURN, "cmd:1", BS_DEFPUSHBUTTON, BS_PUSHBUTTON, BS_PUSHBUTTON},
      {"a focused push button becomes default", IDCANCEL, VK_RETURN, "cmd:2", BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_PUSHBUTTON},
      {"and passes it on", 200, VK_RETURN, "cmd:200", BS_PUSHBUTTON, BS_PUSHBUTTON, BS_DEFPUSHBUTTON},
      {"leaving the buttons restores the default", 100, VK_RETURN, "cmd:1", BS_DEFPUSHBUTTON, BS_PUSHBUTTON, BS_PUSHBUTTON},
      {"Escape is Cancel wherever the focus is", 200, VK_ESCAPE, "cmd:2", BS_PUSHBUTTON, BS_PUSHBUTTON, BS_DEFPUSHBUTTON},
  };
  for (const Case& c : cases) {
    // Move the focus the way the user does, with Tab.
    for (int i = 0; i < 8 && GetDlgCtrlID(GetFocus()) != c.focus; ++i) Key(dlg, VK_TAB);
    // Five tab stops make the circle, so eight presses can reach any of them; a Tab that is stuck
    // ends the loop and fails here instead of spinning forever.
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), c.focus) << c.what;
    // Discards what the walk may have logged, so that the next take holds this key's command
    // alone.
    log_.TakeCommands();
    Key(dlg, c.key);
    EXPECT_EQ(log_.TakeCommands(), c.commands) << c.what;
    EXPECT_EQ(ButtonTypeOf(dlg, IDOK), c.okType) << c.what;
    EXPECT_EQ(ButtonTypeOf(dlg, IDCANCEL), c.cancelType) << c.what;
    EXPECT_EQ(ButtonTypeOf(dlg, 200), c.applyType) << c.what;
  }
}

TEST_F(DialogManagerTest, ClickingAPushButtonMakesItTheDefault) {
  HWND dlg = Create(FormSpec());
  HWND apply = GetDlgItem(dlg, 200);
  Click(apply, 5, 5);
  PumpDialog(dlg);
  EXPECT_EQ(log_.TakeCommands(), "cmd:200");
  EXPECT_EQ(ButtonTypeOf(dlg, 200), static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(ButtonTypeOf(dlg, IDOK), static_cast<DWORD>(BS_PUSHBUTTON));
  // DM_GETDEFID still names the dialog's own default.
  EXPECT_EQ(LOWORD(SendMessageA(dlg, DM_GETDEFID, 0, 0)), IDOK);
}

// Unlike a click, DM_SETDEFID changes the dialog's stored default as well as the two button
// styles.
TEST_F(DialogManagerTest, SetDefIdMovesTheDefault) {
  HWND dlg = Create(FormSpec());
  SendMessageA(dlg, DM_SETDEFID, 200, 0);
  EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELONG(200, DC_HASDEFID));
  EXPECT_EQ(ButtonTypeOf(dlg, 200), static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(ButtonTypeOf(dlg, IDOK), static_cast<DWORD>(BS_PUSHBUTTON));
  // A check box, because on a focused push button Enter would press that button and say nothing
  // about the stored default.
  SetFocus(GetDlgItem(dlg, 100));
  Key(dlg, VK_RETURN);
  EXPECT_EQ(log_.TakeCommands(), "cmd:200");
}

TEST_F(DialogManagerTest, MnemonicsClickButtonsAndLabelsFocusTheirControl) {
  HWND dlg = Create(FormSpec());
  // A check box does not ask for characters, so a bare letter counts as a mnemonic without Alt.
  SetFocus(GetDlgItem(dlg, 100));
  Key(dlg, 'A');
  EXPECT_EQ(log_.TakeCommands(), "cmd:200");
  // Set again so that the second letter starts from the same place, whatever the first did to the
  // focus.
  SetFocus(GetDlgItem(dlg, 100));
  Key(dlg, 'L');  // the label hands over to the next tab stop, OK
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
}

// A control that wants every key, as an edit box that takes Enter does.
LRESULT CALLBACK GreedyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  // Keeps the last key in the window itself, where the test can read it back.
  if (msg == WM_KEYDOWN) SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wp));
  return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST_F(DialogManagerTest, ControlsThatWantKeysGetThem) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = GreedyProc;
  wc.lpszClassName = "TallixGreedy";
  // Must come before Create: the template names this class for its extra control.
  RegisterClassA(&wc);
  DialogSpec spec = FormSpec();
  spec.items.push_back({WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 70, 40, 40, 12, 300, 0, "TallixGreedy", "", 0});
  HWND dlg = Create(spec);
  HWND greedy = GetDlgItem(dlg, 300);
  ASSERT_NE(greedy, nullptr);
  SetFocus(greedy);
  // The three key codes differ, so a key the dialog swallowed would leave the previous one's value
  // behind and fail the comparison.
  for (int key : {VK_RETURN, VK_TAB, VK_ESCAPE}) {
    Key(dlg, key);
    EXPECT_EQ(GetWindowLongPtrA(greedy, GWLP_USERDATA), key);
    EXPECT_EQ(GetFocus(), greedy);
  }
  // Enter did not press the default button and Escape did not cancel.
  EXPECT_EQ(log_.TakeCommands(), "");
}

TEST_F(DialogManagerTest, DefaultProcessingOfCloseResultsAndColours) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  log_.extra = [red](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    // For colour messages the returned value is itself the answer, so the brush goes back directly
    // and not through DWLP_MSGRESULT.
    if (msg == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(red);
    if (msg == WM_GETDLGCODE || msg == WM_USER + 5) {
      SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 4321);
      return TRUE;
    }
    return FALSE;
  };
  DialogSpec spec = FormSpec();
  // With no controls, nothing covers the pixel sampled below, and the Cancel command has to come
  // without a Cancel button.
  spec.items.clear();
  HWND dlg = Create(spec);
  ASSERT_NE(dlg, nullptr);
  // A handled message answers with DWLP_MSGRESULT.
  EXPECT_EQ(SendMessageA(dlg, WM_USER + 5, 0, 0), 4321);
  // The face is erased with the brush of WM_CTLCOLORDLG.
  InvalidateRect(dlg, nullptr, TRUE);
  PumpMessages();
  const tallix::win32::HeadlessImage pixels = ClientPixels(dlg);
  ASSERT_GT(pixels.width, 10);
  // A COLORREF keeps red in its lowest byte, the image in bits 16 to 23, so RGB(255, 0, 0) reads
  // back as 0x00FF0000.
  EXPECT_EQ(pixels.At(5, 5), 0x00FF0000u);
  // A close request turns into the Cancel command.
  SendMessageA(dlg, WM_CLOSE, 0, 0);
  // Pumped because the command can come through the queue, after SendMessage has returned.
  PumpDialog(dlg);
  EXPECT_EQ(log_.TakeCommands(), "cmd:2");
  DestroyWindow(dlg);
  // Deleted after the dialog, which erases its face with this brush for as long as it lives.
  DeleteObject(red);
}

TEST_F(DialogManagerTest, ModalDialogDisablesItsOwnerUntilEnded) {
  HWND owner = CreateWindowExA(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // The flags start at the opposite of what is expected, so a callback that never ran fails the
  // test.
  bool ownerEnabledWhileOpen = true;
  bool ownerEnabledAtDestroy = false;
  bool shownWhileOpen = false;
  log_.extra = [&](HWND dlg, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
      EndDialog(dlg, 77);
      return TRUE;
    }
    // The owner has to be enabled before the dialog goes, since a disabled window cannot take over
    // the activation.
    if (msg == WM_DESTROY) ownerEnabledAtDestroy = IsWindowEnabled(owner) != FALSE;
    return FALSE;
  };
  display().WhenIdle([&] {
    ownerEnabledWhileOpen = IsWindowEnabled(owner) != FALSE;
    HWND dlg = GetActiveWindow();
    shownWhileOpen = dlg != owner && IsWindowVisible(dlg);
    // Enter presses the default OK; its WM_COMMAND reaches the hook, which ends the loop with 77.
    display().PressKey(VK_RETURN);
  });
  DialogSpec spec = FormSpec();
  spec.style &= ~WS_VISIBLE;  // shown by the modal loop once it is idle
  bytes_ = BuildTemplate(spec);
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes_.data()), owner,
                                                 LoggingDialogProc, 0);
  EXPECT_EQ(result, 77);
  EXPECT_FALSE(ownerEnabledWhileOpen);
  EXPECT_TRUE(shownWhileOpen);
  EXPECT_TRUE(ownerEnabledAtDestroy);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogManagerTest, TheOwnersFocusComesBackWhenAModalDialogOverItEnds) {
  // The launcher and its About box: once the box is gone, Enter must reach the launcher's
  // focused button again.
  const DialogSpec ownerSpec = FormSpec();
  // A buffer of its own, as bytes_ takes the second dialog's template while the owner is still
  // open.
  const std::vector<BYTE> ownerBytes = BuildTemplate(ownerSpec);
  HWND owner = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(ownerBytes.data()), nullptr,
                                          LoggingDialogProc, 0);
  ASSERT_NE(owner, nullptr);
  PumpMessages();
  HWND apply = GetDlgItem(owner, 200);
  SetFocus(apply);
  ASSERT_EQ(GetFocus(), apply);

  log_.extra = [&](HWND dlg, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
    // Both dialogs share one procedure and one log, so the hook must tell them apart and end just
    // the box.
    if (dlg != owner && msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    }
    return FALSE;
  };
  display().WhenIdle([&] { display().PressKey(VK_ESCAPE); });
  bytes_ = BuildTemplate(FormSpec());
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes_.data()), owner,
                                    LoggingDialogProc, 0),
            IDCANCEL);
  PumpMessages();
  EXPECT_EQ(GetActiveWindow(), owner);
  // The owner gets back the control that had the focus, not its first tab stop, 100.
  EXPECT_EQ(GetFocus(), apply);
  DestroyWindow(owner);
}

TEST_F(DialogManagerTest, DestroyingADialogReleasesItsFont) {
  const size_t before = tallix::win32::LiveGdiObjectCount();
  // One font left behind per dialog would put the count three above where it started.
  for (int i = 0; i < 3; ++i) {
    HWND dlg = Create(FormSpec());
    ASSERT_NE(dlg, nullptr);
    // A font set from outside replaces the template's for WM_GETFONT, not for deletion.
    SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    DestroyWindow(dlg);
    PumpMessages();
  }
  EXPECT_EQ(tallix::win32::LiveGdiObjectCount(), before);
}

TEST_F(DialogManagerTest, BadTemplatesFailCleanly) {
  HWND owner = CreateWindowExA(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
  DialogSpec spec = FormSpec();
  // The unknown class comes last, so the dialog and its earlier controls already exist when
  // creation fails and have to be taken down again.
  spec.items.push_back({WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10, 9, 0, "NoSuchClass", "", 0});
  bytes_ = BuildTemplate(spec);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes_.data()), owner,
                                    LoggingDialogProc, 0),
            -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // GW_CHILD gives the topmost window, and an owned dialog lies above its owner, so a leftover
  // would be found here first.
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), owner);  // no dialog left behind
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, LoggingDialogProc, 0), nullptr);
}

}  // namespace
}  // namespace tallix::test
