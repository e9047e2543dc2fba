// CDialog::DoModal end to end (owner, disabling, centring, ending), the pre-translation of
// queued messages before the dialog manager, and AfxMessageBox.
#include <gtest/gtest.h>

#include "afx_test_support.h"
#include "headless_fixture.h"

namespace {

using afx_test::Note;
using afx_test::TakeLog;
using Strings = std::vector<std::string>;

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// What a dialog saw of its owner and of itself while it ran.
struct Observed {
  HWND owner = NULL;
  BOOL ownerEnabledDuringRun = TRUE;
  BOOL ownerEnabledAtDestroy = FALSE;
  CRect placed;  // window rectangle once initialised and shown
  BOOL visible = FALSE;
};

class CObservedDialog : public CDialog {
 public:
  CObservedDialog(const void* tpl, CWnd* parent, Observed* observed) : observed_(observed) {
    InitModalIndirect(tpl, parent);
  }
  CPoint moveTo = CPoint(-1, -1);  // where OnInitDialog moves the window, if anywhere

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (moveTo.x >= 0) SetWindowPos(NULL, moveTo.x, moveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    observed_->owner = ::GetWindow(m_hWnd, GW_OWNER);
    HWND self = m_hWnd;
    Observed* observed = observed_;
    // Runs once the modal loop waits: the dialog is up; then OK ends it through the queue.
    tallix::testing::HeadlessFixture::display().WhenIdle([self, observed] {
      observed->ownerEnabledDuringRun = observed->owner != NULL && ::IsWindowEnabled(observed->owner);
      observed->visible = ::IsWindowVisible(self);
      ::GetWindowRect(self, &observed->placed);
      PostMessageA(self, WM_COMMAND, IDOK, 0);
    });
    return TRUE;
  }
  afx_msg void OnDestroy() {
    observed_->ownerEnabledAtDestroy = observed_->owner != NULL && ::IsWindowEnabled(observed_->owner);
    CDialog::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()

 private:
  Observed* observed_;
};

BEGIN_MESSAGE_MAP(CObservedDialog, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
 public:
  explicit CTestApp(LPCSTR name) : CWinApp(name) {}
};

class DialogTest : public tallix::testing::HeadlessFixture {
 protected:
  void CreateMainWindow(DWORD visibility) {
    ASSERT_TRUE(main.CreateEx(0, afx_test::RecordingClass(), "main", WS_POPUP | visibility, 100, 80, 400, 300, NULL, NULL));
    app.m_pMainWnd = &main;
  }
  static CPoint Centre(const RECT& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

  CTestApp app{"AfxTest"};
  CWnd main;
};

TEST_F(DialogTest, DoModalOwnsDisablesCentresAndEnds) {
  CreateMainWindow(WS_VISIBLE);
  CRect work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  CRect mainRect;
  main.GetWindowRect(&mainRect);

  struct Case {
    const char* name;
    short templateX;
    bool withMainWindow;
    CPoint moveTo;
    CPoint expectedCentre;  // (-1, -1): expect the top-left corner `expectedTopLeft` instead
    CPoint expectedTopLeft;
  } cases[] = {
      {"at 0,0 with a main window: over it", 0, true, CPoint(-1, -1), Centre(mainRect), CPoint()},
      {"at 0,0 without one: in the work area", 0, false, CPoint(-1, -1), Centre(work), CPoint()},
      {"moved during initialisation: stays", 0, true, CPoint(7, 9), CPoint(-1, -1), CPoint(7, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.m_pMainWnd = c.withMainWindow ? &main : NULL;
    afx_test::DialogTemplate tpl(kDialogStyle, c.templateX, 0, 120, 60, "modal");
    tpl.Button(IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14, "OK");
    Observed observed;
    CObservedDialog dialog(tpl.data(), NULL, &observed);
    dialog.moveTo = c.moveTo;

    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(observed.owner, c.withMainWindow ? main.m_hWnd : NULL);
    if (c.withMainWindow) {
      EXPECT_FALSE(observed.ownerEnabledDuringRun);
      EXPECT_TRUE(observed.ownerEnabledAtDestroy);  // enabled again before the dialog goes
      EXPECT_TRUE(main.IsWindowEnabled());
      // Activation and the display's keyboard come back to the owner, so keys reach it again.
      EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
      EXPECT_EQ(tallix::testing::KeyboardFocusWindow(), main.m_hWnd);
    }
    EXPECT_TRUE(observed.visible);  // no WS_VISIBLE in the template: shown by the loop
    if (c.expectedCentre.x >= 0) {
      const CPoint centre = Centre(observed.placed);
      EXPECT_NEAR(centre.x, c.expectedCentre.x, 1);
      EXPECT_NEAR(centre.y, c.expectedCentre.y, 1);
    } else {
      EXPECT_EQ(observed.placed.TopLeft(), c.expectedTopLeft);
    }
    EXPECT_EQ(dialog.m_hWnd, nullptr);
  }
  EXPECT_EQ(display().PendingIdleCallbacks(), 0u);
}

TEST_F(DialogTest, TemplateAwayFromOriginIsNotCentred) {
  CreateMainWindow(WS_VISIBLE);
  afx_test::DialogTemplate at(kDialogStyle, 30, 20, 120, 60, "placed");
  afx_test::DialogTemplate origin(kDialogStyle, 0, 0, 120, 60, "placed");
  Observed placed, centred;
  CObservedDialog first(at.data(), NULL, &placed);
  CObservedDialog second(origin.data(), NULL, &centred);
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(second.DoModal(), IDOK);
  // Same template but for its position: only the one at 0, 0 was moved by the framework.
  EXPECT_NE(placed.placed.TopLeft(), centred.placed.TopLeft());
  CRect mainRect;
  main.GetWindowRect(&mainRect);
  EXPECT_NE(Centre(placed.placed), Centre(mainRect));
}

TEST_F(DialogTest, FailuresReturnMinusOneAndLeaveTheOwnerEnabled) {
  CreateMainWindow(WS_VISIBLE);
  CDialog missing(0x7ABC);  // no such template in the resources
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_TRUE(main.IsWindowEnabled());

  // The data exchange names a control the template lacks.
  class CMissingControl : public CDialog {
   public:
    CButton button;
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1234, button); }
  } incomplete;
  afx_test::DialogTemplate tpl(kDialogStyle, 0, 0, 100, 50, "x");
  incomplete.InitModalIndirect(tpl.data());
  EXPECT_EQ(incomplete.DoModal(), -1);
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(incomplete.m_hWnd, nullptr);
}

// A button that logs what it pre-translates, and may keep messages for itself.
class CPreviewButton : public CButton {
 public:
  BOOL consume = FALSE;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN || msg->message == afx_test::kProbe) {
      Note(msg->message == WM_KEYDOWN ? "button:pre:keydown" : "button:pre:probe");
      return consume;
    }
    return CButton::PreTranslateMessage(msg);
  }
};

class CPreviewDialog : public CDialog {
 public:
  CPreviewButton button;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) Note("dialog:pre:keydown");
    return CDialog::PreTranslateMessage(msg);
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDOK, button); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    HWND buttonWindow = button.m_hWnd;
    HWND self = m_hWnd;
    tallix::testing::HeadlessFixture::display().WhenIdle([buttonWindow] {
      // Queued for the button: the loop must offer it to the button, then to the dialog.
      PostMessageA(buttonWindow, afx_test::kProbe, 0, 0);
      PostMessageA(buttonWindow, WM_KEYDOWN, VK_RETURN, 0);
    });
    tallix::testing::HeadlessFixture::display().WhenIdle([self] {
      // Still open only when the button kept the key: end it from outside.
      if (IsWindow(self)) PostMessageA(self, WM_COMMAND, IDCANCEL, 0);
    });
    return TRUE;
  }
  void OnOK() override { Note("dialog:ok"); CDialog::OnOK(); }
};

TEST_F(DialogTest, QueuedMessagesMeetPreTranslateMessageBeforeTheDialogManager) {
  struct Case {
    BOOL buttonConsumes;
    INT_PTR result;
    Strings log;
  } cases[] = {
      // Enter on the default button: the dialog manager turns it into IDOK after both looks.
      {FALSE, IDOK, {"button:pre:probe", "button:pre:keydown", "dialog:pre:keydown", "dialog:ok"}},
      // Kept by the button: neither the dialog nor its manager ever sees it.
      {TRUE, IDCANCEL, {"button:pre:probe", "button:pre:keydown"}},
  };
  afx_test::DialogTemplate tpl(kDialogStyle, 0, 0, 120, 60, "keys");
  tpl.Button(IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14, "OK");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttonConsumes);
    CPreviewDialog dialog;
    dialog.button.consume = c.buttonConsumes;
    dialog.InitModalIndirect(tpl.data());
    TakeLog();
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(TakeLog(), c.log);
    display().Reset();
    display().SetStallHandler([] { ADD_FAILURE() << "stalled"; PostQuitMessage(0); });
  }
}

TEST_F(DialogTest, MessageBoxHasTheTitleAnExclamationAndTheHiddenMainWindowAsOwner) {
  CTestApp untitled(NULL);  // the application object under test from here on
  ASSERT_TRUE(AfxWinInit(NULL, NULL, const_cast<LPSTR>(""), SW_SHOW));
  ASSERT_TRUE(main.CreateEx(0, afx_test::RecordingClass(), "main", WS_POPUP, 100, 80, 400, 300, NULL, NULL));
  untitled.m_pMainWnd = &main;

  // No title string in this program's resources: the executable's name without extension.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(NULL, path, MAX_PATH);
  CString expectedTitle = CString(path).Mid(CString(path).ReverseFind('\\') + 1);
  if (expectedTitle.ReverseFind('.') > 0) expectedTitle = expectedTitle.Left(expectedTitle.ReverseFind('.'));
  EXPECT_STREQ(AfxGetAppName(), expectedTitle);

  HWND box = NULL;
  char caption[128] = {};
  HICON icon = NULL;
  BOOL ownerEnabled = TRUE;
  display().WhenIdle([&] {
    const std::vector<HWND> owned = afx_test::OwnedWindows(main.m_hWnd);
    ASSERT_EQ(owned.size(), 1u);
    box = owned[0];
    GetWindowTextA(box, caption, sizeof caption);
    for (HWND child = GetWindow(box, GW_CHILD); child != NULL && icon == NULL;
         child = GetWindow(child, GW_HWNDNEXT)) {
      icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
    ownerEnabled = IsWindowEnabled(main.m_hWnd);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(AfxMessageBox("configuration error", MB_OK), IDOK);

  EXPECT_NE(box, nullptr);
  EXPECT_STREQ(caption, expectedTitle);
  EXPECT_EQ(icon, LoadIconA(NULL, IDI_EXCLAMATION));
  EXPECT_FALSE(ownerEnabled);
  EXPECT_FALSE(main.IsWindowVisible());
  untitled.m_pMainWnd = NULL;
}

}  // namespace
