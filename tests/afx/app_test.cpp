// The framework's entry: InitInstance once, FALSE ends through ExitInstance, TRUE runs the
// loop until WM_QUIT; the application title; the help command reaching the application.
#include <gtest/gtest.h>

#include <afxcmn.h>

#include "afx_test_support.h"
#include "headless_fixture.h"

namespace {

using afx_test::Note;
using afx_test::TakeLog;
using Strings = std::vector<std::string>;

class CEntryApp : public CWinApp {
 public:
  CEntryApp(LPCSTR name, BOOL answer) : CWinApp(name), answer_(answer) {}
  BOOL InitInstance() override {
    Note("init");
    if (answer_) PostQuitMessage(7);
    return answer_;
  }
  int ExitInstance() override {
    Note("exit");
    return CWinApp::ExitInstance() + 100;
  }
  afx_msg void OnHelpCommand() { Note("help"); }
  DECLARE_MESSAGE_MAP()

 private:
  BOOL answer_;
};

BEGIN_MESSAGE_MAP(CEntryApp, CWinApp)
  ON_COMMAND(ID_HELP, &CEntryApp::OnHelpCommand)
END_MESSAGE_MAP()

class AppTest : public tallix::testing::HeadlessFixture {};

TEST_F(AppTest, InitInstanceAnswerDecidesBetweenExitAndLoop) {
  struct Case {
    BOOL answer;
    int exitCode;
  } cases[] = {
      {FALSE, 100},      // no loop: ExitInstance's code
      {TRUE, 107},       // the loop ends at WM_QUIT(7), then ExitInstance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    CEntryApp app(NULL, c.answer);
    TakeLog();
    EXPECT_EQ(AfxWinMain(NULL, NULL, const_cast<LPSTR>("--ignored --args"), SW_SHOW), c.exitCode);
    EXPECT_EQ(TakeLog(), (Strings{"init", "exit"}));
  }
}

TEST_F(AppTest, GivenNameIsTheTitle) {
  CEntryApp app("Named", FALSE);
  AfxWinInit(NULL, NULL, const_cast<LPSTR>(""), SW_SHOW);
  EXPECT_STREQ(AfxGetAppName(), "Named");
  EXPECT_EQ(AfxGetApp(), &app);
}

TEST_F(AppTest, HelpCommandOfADialogReachesTheApplication) {
  CEntryApp app("Help", FALSE);
  CDialog dialog;
  afx_test::DialogTemplate tpl(WS_POPUP, 0, 0, 50, 20, "h");
  ASSERT_TRUE(dialog.CreateIndirect(tpl.data()));
  app.m_pMainWnd = &dialog;
  TakeLog();
  dialog.SendMessage(WM_COMMAND, ID_HELP, 0);
  // F1 asks for help with WM_HELP; the framework turns it into the same command.
  dialog.SendMessage(WM_HELP, 0, 0);
  EXPECT_EQ(TakeLog(), (Strings{"help", "help"}));
  app.m_pMainWnd = NULL;
}

TEST_F(AppTest, ToolTipIsOwnedByItsWindowAndCountsItsTools) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, afx_test::RecordingClass(), "o", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, NULL, NULL));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&owner, 0));
  EXPECT_EQ(GetWindow(tip.m_hWnd, GW_OWNER), owner.m_hWnd);
  EXPECT_EQ(tip.GetToolCount(), 0);
  CRect area(0, 0, 70, 30);
  EXPECT_TRUE(tip.AddTool(&owner, "first", &area, 1));
  tip.UpdateTipText("second", &owner, 1);
  EXPECT_EQ(tip.GetToolCount(), 1);

  TOOLINFOA ti = {};
  ti.cbSize = sizeof(ti);
  ti.hwnd = owner.m_hWnd;
  ti.uId = 1;
  ASSERT_TRUE(tip.SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(CRect(ti.rect), area);  // the tool is the given part of the owner's client area

  owner.DestroyWindow();  // the tooltip goes with its owner
  EXPECT_EQ(tip.m_hWnd, nullptr);
  EXPECT_EQ(tip.GetToolCount(), 0);
}

}  // namespace
