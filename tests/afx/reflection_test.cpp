// Reflection: a parent hands a child's notifications, colour queries and draw requests to the
// child's object first; what the child declines reaches the parent's own map.
#include <gtest/gtest.h>

#include "afx_test_support.h"
#include "headless_fixture.h"

namespace {

using afx_test::Note;
using afx_test::TakeLog;
using Strings = std::vector<std::string>;

// Sends or provokes notifications, colour queries and draw requests, then reads a shared log to
// see whether the parent or its child button handled them, and in what order. Tests set the
// child's answers in its fields beforehand, and the handlers record what they received. TakeLog
// also empties the log, so each check sees just the entries made since the previous call.
constexpr UINT kChildId = 300;

class CReflectingButton : public CButton {
 public:
  BOOL clickAnswer = FALSE;        // what the _EX handler answers
  HBRUSH colourAnswer = NULL;      // what CtlColor answers
  UINT lastCtlColor = 0xFFFF;
  UINT drawnState = 0xFFFF;

  // A virtual function, so unlike the other handlers here it needs no entry in the message map.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    Note("child:draw");
    drawnState = item->itemState;
  }

 protected:
  afx_msg BOOL OnClicked() { Note("child:clicked"); return clickAnswer; }
  afx_msg void OnSetFocusNotice() { Note("child:setfocus"); }
  // ON_WM_CTLCOLOR_REFLECT takes no handler argument, so this name and signature are fixed.
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor) {
    Note(dc != NULL ? "child:ctlcolor" : "child:ctlcolor:nodc");
    lastCtlColor = ctlColor;
    return colourAnswer;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectingButton::OnClicked)
  ON_CONTROL_REFLECT(BN_SETFOCUS, &CReflectingButton::OnSetFocusNotice)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CParentWindow : public CWnd {
 public:
  UINT lastCtlColor = 0xFFFF;

 protected:
  afx_msg void OnChildClicked() { Note("parent:clicked"); }
  afx_msg void OnChildFocus() { Note("parent:setfocus"); }
  afx_msg HBRUSH OnCtlColor(CDC*, CWnd* wnd, UINT ctlColor) {
    Note(wnd != NULL ? "parent:ctlcolor" : "parent:ctlcolor:nowindow");
    lastCtlColor = ctlColor;
    // Differs from the brushes the child returns, so the result of a query shows who answered it.
    return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWindow, CWnd)
  ON_BN_CLICKED(kChildId, &CParentWindow::OnChildClicked)
  ON_CONTROL(BN_SETFOCUS, kChildId, &CParentWindow::OnChildFocus)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class ReflectionTest : public tallix::testing::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, afx_test::RecordingClass(), "p", WS_POPUP | WS_VISIBLE, 10, 10, 200, 120, NULL, NULL));
    ASSERT_TRUE(child.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &parent, kChildId));
    TakeLog();
  }
  LRESULT Notify(WORD code) {
    // Packed as a real control does it: the id in the low word and the code in the high word, so
    // BN_KILLFOCUS (7) from 300 (0x012C) gives 0x0007012C. The window handle in lParam identifies
    // the child to reflect to.
    return parent.SendMessage(WM_COMMAND, MAKEWPARAM(kChildId, code), reinterpret_cast<LPARAM>(child.m_hWnd));
  }

  CParentWindow parent;
  CReflectingButton child;
};

TEST_F(ReflectionTest, NotificationsGoToTheChildFirst) {
  struct Case {
    const char* name;
    WORD code;
    BOOL childAnswer;
    Strings log;
  } cases[] = {
      {"_EX answered TRUE: consumed", BN_CLICKED, TRUE, {"child:clicked"}},
      {"_EX answered FALSE: the parent too", BN_CLICKED, FALSE, {"child:clicked", "parent:clicked"}},
      {"plain reflection: consumed", BN_SETFOCUS, FALSE, {"child:setfocus"}},
      {"handled by neither map", BN_KILLFOCUS, FALSE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    child.clickAnswer = c.childAnswer;
    Notify(c.code);
    EXPECT_EQ(TakeLog(), c.log);
  }
}

TEST_F(ReflectionTest, ClickOfTheRealControlArrivesReflected) {
  child.clickAnswer = FALSE;
  Click(child.m_hWnd, 5, 5);
  // Real input may also log drawing or colour queries, so the entries are searched for instead of
  // comparing the whole log.
  const Strings log = TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "child:clicked"), log.end());
  auto parentSaw = std::find(log.begin(), log.end(), "parent:clicked");
  ASSERT_NE(parentSaw, log.end());
  EXPECT_LT(std::find(log.begin(), log.end(), "child:clicked"), parentSaw);
}

TEST_F(ReflectionTest, ColourQueryGoesToTheChildAndANullBrushToTheParent) {
  HDC dc = GetDC(child.m_hWnd);
  HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));

  // NULL_BRUSH is a real stock object with a nonzero handle, so it counts as an answer; a NULL
  // handle does not.
  child.colourAnswer = hollow;
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child.m_hWnd)),
            reinterpret_cast<LRESULT>(hollow));
  EXPECT_EQ(child.lastCtlColor, static_cast<UINT>(CTLCOLOR_BTN));
  EXPECT_EQ(TakeLog(), Strings{"child:ctlcolor"});

  child.colourAnswer = NULL;
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child.m_hWnd)),
            reinterpret_cast<LRESULT>(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(parent.lastCtlColor, static_cast<UINT>(CTLCOLOR_STATIC));
  EXPECT_EQ(TakeLog(), (Strings{"child:ctlcolor", "parent:ctlcolor"}));
  ReleaseDC(child.m_hWnd, dc);
}

TEST_F(ReflectionTest, OwnerDrawRequestArrivesInDrawItem) {
  // The platform's own request, from painting the owner-drawn button.
  InvalidateRect(child.m_hWnd, NULL, TRUE);
  UpdateWindow(child.m_hWnd);
  Strings log = TakeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "child:draw"), log.end());

  // A pressed button reports itself selected.
  Press(child.m_hWnd, 5, 5);
  UpdateWindow(child.m_hWnd);
  // The unpressed draw has already replaced the initial 0xFFFF, which has this bit set, so the bit
  // must come from a draw in the pressed state.
  EXPECT_NE(child.drawnState & ODS_SELECTED, 0u);
  Release(child.m_hWnd, 5, 5);
}

}  // namespace
