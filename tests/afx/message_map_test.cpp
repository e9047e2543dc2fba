// Message maps and subclassing: a message reaches the most derived handler, else the base's,
// else the window's own procedure through Default(); PreSubclassWindow runs whichever way the
// object gets its window.
#include <gtest/gtest.h>

#include "afx_test_support.h"
#include "headless_fixture.h"

namespace {

using afx_test::kProbe;
using afx_test::Note;
using afx_test::TakeLog;
using Strings = std::vector<std::string>;

class CBaseWindow : public CWnd {
 protected:
  afx_msg LRESULT OnProbe0(WPARAM, LPARAM) { Note("base:0"); return 10; }
  afx_msg LRESULT OnProbe1(WPARAM, LPARAM) { Note("base:1"); return 11; }
  afx_msg void OnSize(UINT, int cx, int cy) {
    Note("base:size:" + std::to_string(cx) + "x" + std::to_string(cy));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWindow, CWnd)
  ON_MESSAGE(kProbe + 0, &CBaseWindow::OnProbe0)
  ON_MESSAGE(kProbe + 1, &CBaseWindow::OnProbe1)
  ON_WM_SIZE()
END_MESSAGE_MAP()

class CDerivedWindow : public CBaseWindow {
 protected:
  afx_msg LRESULT OnProbe0(WPARAM, LPARAM) { Note("derived:0"); return 20; }
  // Handles the message and then hands it to the window's own procedure.
  afx_msg LRESULT OnProbe3(WPARAM, LPARAM) {
    Note("derived:3");
    return Default() + 1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWindow, CBaseWindow)
  ON_MESSAGE(kProbe + 0, &CDerivedWindow::OnProbe0)
  ON_MESSAGE(kProbe + 3, &CDerivedWindow::OnProbe3)
END_MESSAGE_MAP()

class MessageMapTest : public tallix::testing::HeadlessFixture {};

TEST_F(MessageMapTest, MostDerivedHandlerThenBaseThenDefault) {
  CDerivedWindow window;
  ASSERT_TRUE(window.CreateEx(0, afx_test::RecordingClass(), "w", WS_POPUP, 0, 0, 100, 80, NULL, NULL));
  TakeLog();

  struct Case {
    UINT probe;
    LRESULT result;
    Strings log;
  } cases[] = {
      {0, 20, {"derived:0"}},                       // both maps: the derived one wins
      {1, 11, {"base:1"}},                          // only in the base's map
      {2, 1002, {"original:2:7"}},                  // in no map: the window's own procedure
      {3, 1004, {"derived:3", "original:3:7"}},     // Default() passes the same parameters on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    EXPECT_EQ(window.SendMessage(kProbe + c.probe, 7, 0), c.result);
    EXPECT_EQ(TakeLog(), c.log);
  }

  // A typed handler gets its arguments unpacked.
  window.SetWindowPos(NULL, 0, 0, 64, 48, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(TakeLog(), Strings{"base:size:64x48"});
}

class CProbeButton : public CButton {
 public:
  void PreSubclassWindow() override {
    // The object is bound, the window still has its own procedure, and the style can change.
    const bool bound = CWnd::FromHandlePermanent(m_hWnd) == this;
    const bool ownProcedure =
        GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&AfxWndProc);
    Note(std::string("presubclass:") + (bound ? "bound" : "unbound") + (ownProcedure ? ":own" : ":ours"));
    ModifyStyle(0x0F, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
  }

 protected:
  afx_msg LRESULT OnProbe(WPARAM, LPARAM) { Note("button:probe"); return 5; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeButton, CButton)
  ON_MESSAGE(kProbe, &CProbeButton::OnProbe)
END_MESSAGE_MAP()

class CExchangeDialog : public CDialog {
 public:
  CProbeButton button;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, button);
  }
};

TEST_F(MessageMapTest, PreSubclassWindowRunsForCreateAndForDataExchange) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, afx_test::RecordingClass(), "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL));

  CProbeButton created;
  ASSERT_TRUE(created.Create("", WS_CHILD | WS_VISIBLE, CRect(5, 5, 60, 30), &parent, 101));
  CExchangeDialog dialog;
  afx_test::DialogTemplate tpl(WS_POPUP | WS_CAPTION, 10, 10, 120, 60, "x");
  tpl.Button(IDOK, BS_DEFPUSHBUTTON, 5, 5, 40, 14, "OK");
  ASSERT_TRUE(dialog.CreateIndirect(tpl.data(), NULL));

  for (CProbeButton* button : {&created, &dialog.button}) {
    SCOPED_TRACE(button == &created ? "Create" : "DDX_Control");
    ASSERT_NE(button->m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(button->m_hWnd), button);
    EXPECT_EQ(button->GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(button->SendMessage(kProbe), 5);  // the object's map sees its messages
  }
  EXPECT_EQ(TakeLog(), (Strings{"presubclass:bound:own", "presubclass:bound:own", "button:probe", "button:probe"}));
  // The control of the dialog is the one the template made.
  EXPECT_EQ(dialog.button.m_hWnd, GetDlgItem(dialog.m_hWnd, IDOK));
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.button.m_hWnd, nullptr);  // unbound when its window went
}

TEST_F(MessageMapTest, TemporaryWrappersAreFreedAndPermanentOnesStay) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, afx_test::RecordingClass(), "w", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  HWND other = CreateWindowExA(0, afx_test::RecordingClass(), "o", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);

  EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);
  CWnd* temporary = CWnd::FromHandle(other);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(CWnd::FromHandle(other), temporary);  // one wrapper per handle
  EXPECT_EQ(CWnd::FromHandlePermanent(other), nullptr);
  EXPECT_EQ(CWnd::FromHandle(NULL), nullptr);

  AfxFreeTempMaps();
  EXPECT_TRUE(IsWindow(other));  // freeing a wrapper leaves its window alone
  EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);
  DestroyWindow(other);
}

TEST_F(MessageMapTest, ObjectDestroysItsWindowAndDetachDoesNot) {
  HWND kept;
  HWND destroyed;
  {
    CWnd owner, detached;
    ASSERT_TRUE(owner.CreateEx(0, afx_test::RecordingClass(), "a", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    ASSERT_TRUE(detached.CreateEx(0, afx_test::RecordingClass(), "b", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    destroyed = owner.m_hWnd;
    kept = detached.UnsubclassWindow();
  }
  EXPECT_FALSE(IsWindow(destroyed));
  ASSERT_TRUE(IsWindow(kept));
  // Back to its own procedure: it answers as if never subclassed.
  EXPECT_EQ(SendMessageA(kept, kProbe + 2, 1, 0), 1002);
  DestroyWindow(kept);
}

}  // namespace
