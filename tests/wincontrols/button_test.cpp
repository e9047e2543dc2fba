// The button's press logic as the parent sees it: tables of pointer and key actions, each
// followed by the notifications and draw requests it must produce, and the capture after it.
#include <gtest/gtest.h>
#include <windows.h>

#include "control_test_support.h"

namespace tallix::test {
namespace {

// The space bar and capture actions ignore the step's point. kClickTwice is a single step, so the
// events of both clicks are read together as one string.
enum class Act { kPress, kMove, kRelease, kSpaceDown, kSpaceUp, kStealCapture, kClickTwice };

struct Step {
  Act act;
  POINT at;             // client coordinates of the button (mouse actions)
  const char* events;   // what the parent sees, in order
  bool captured;        // the button holds the mouse capture afterwards
};

// One sequence on a new button. The steps build on each other, since focus, pressed state and
// capture carry over from one to the next.
struct PressCase {
  const char* name;
  DWORD style;
  std::vector<Step> steps;
};

// The button is 80 x 30, so the first point lies on it and the second beyond both its right and
// bottom edges. The table's (70, 20) is inside as well, (210, 160) outside.
constexpr POINT kInside{10, 10};
constexpr POINT kOutside{200, 150};

class ButtonTest : public ControlParentFixture {
 protected:
  // Pumps the first paint and throws its events away, so that a test's first TakeEvents returns
  // only what the test itself caused.
  HWND MakeButton(DWORD style) {
    HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | style, 10, 10, 80, 30, parent_,
                                  reinterpret_cast<HMENU>(42), nullptr, nullptr);
    PumpMessages();
    TakeEvents();
    return button;
  }

  // Performs one action and leaves the resulting events in the fixture's log for the caller to
  // take.
  void Run(HWND button, const Step& step) {
    switch (step.act) {
      case Act::kPress: Press(button, step.at.x, step.at.y); break;
      case Act::kMove: MoveMouse(button, step.at.x, step.at.y); break;
      case Act::kRelease: Release(button, step.at.x, step.at.y); break;
      // A key goes to the window with the focus, not to the button passed in. That is why the
      // space bar sequence starts with a mouse click.
      case Act::kSpaceDown: display().KeyDown(VK_SPACE); PumpMessages(); break;
      case Act::kSpaceUp: display().KeyUp(VK_SPACE); PumpMessages(); break;
      // Setting the capture to the parent takes it from the button, which must treat the loss as
      // the end of the press.
      case Act::kStealCapture: SetCapture(parent_); PumpMessages(); break;
      case Act::kClickTwice:
        Click(button, step.at.x, step.at.y);
        Click(button, step.at.x, step.at.y);
        break;
    }
  }
};

TEST_F(ButtonTest, PressDragAndReleaseSequences) {
  // A press first gives the button the focus and then draws it pushed; a release draws it up again
  // before the click is reported. Capture lets the button follow the pointer outside, where it
  // draws itself up but keeps the capture, so coming back pushes it again. The space bar takes no
  // capture. In the double click the second press yields "dblclk" with no further drawing. The
  // push button paints itself, so no draw requests appear for it.
  const PressCase cases[] = {
      {"click inside", BS_OWNERDRAW,
       {{Act::kPress, kInside, "draw:focus(focus) draw:select(sel,focus)", true},
        {Act::kRelease, kInside, "draw:select(focus) click", false}}},
      {"drag out, back, release inside", BS_OWNERDRAW,
       {{Act::kPress, kInside, "draw:focus(focus) draw:select(sel,focus)", true},
        {Act::kMove, kOutside, "draw:select(focus)", true},
        {Act::kMove, {70, 20}, "draw:select(sel,focus)", true},
        {Act::kRelease, {70, 20}, "draw:select(focus) click", false}}},
      {"release outside gives no click", BS_OWNERDRAW,
       {{Act::kPress, kInside, "draw:focus(focus) draw:select(sel,focus)", true},
        {Act::kMove, kOutside, "draw:select(focus)", true},
        {Act::kRelease, kOutside, "", false}}},
      {"moves outside while pressed redraw only on crossing", BS_OWNERDRAW,
       {{Act::kPress, kInside, "draw:focus(focus) draw:select(sel,focus)", true},
        {Act::kMove, {15, 12}, "", true},
        {Act::kMove, kOutside, "draw:select(focus)", true},
        {Act::kMove, {210, 160}, "", true},
        {Act::kRelease, kOutside, "", false}}},
      {"capture taken away ends the press", BS_OWNERDRAW,
       {{Act::kPress, kInside, "draw:focus(focus) draw:select(sel,focus)", true},
        {Act::kStealCapture, kInside, "draw:select(focus)", false},
        {Act::kRelease, kInside, "", false}}},
      {"space bar presses on down and clicks on up", BS_OWNERDRAW,
       {{Act::kPress, kInside, "draw:focus(focus) draw:select(sel,focus)", true},
        {Act::kRelease, kInside, "draw:select(focus) click", false},
        {Act::kSpaceDown, kInside, "draw:select(sel,focus)", false},
        {Act::kSpaceUp, kInside, "draw:select(focus) click", false}}},
      {"owner-drawn double click reports a double click", BS_OWNERDRAW,
       {{Act::kClickTwice, kInside, "draw:focus(focus) draw:select(sel,focus) draw:select(focus) click dblclk", false}}},
      {"push button double click is two clicks", BS_PUSHBUTTON,
       {{Act::kClickTwice, kInside, "click click", false}}},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND button = MakeButton(c.style);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      Run(button, c.steps[i]);
      // Taking the events also empties the log, so each step is compared with its own events only.
      // An empty string demands that the parent heard nothing.
      EXPECT_EQ(TakeEvents(), c.steps[i].events);
      // Compared as a yes or no for this button: after the stolen capture another window holds it,
      // which counts as not captured.
      EXPECT_EQ(GetCapture() == button, c.steps[i].captured);
    }
    // However a sequence ends, the button must not stay pushed.
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // The capture may still be with the parent at this point and would send the next case's mouse
    // input there.
    ReleaseCapture();
    DestroyWindow(button);
    PumpMessages();
    // Drops whatever the destruction made the parent see, before the next case starts.
    TakeEvents();
  }
}

TEST_F(ButtonTest, PaintAsksTheParentForColoursBeforeDrawing) {
  // Erasing asks for the brush to fill with, painting asks again before the owner draws.
  HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 80, 30,
                                parent_, reinterpret_cast<HMENU>(42), nullptr, nullptr);
  // This button is not made with MakeButton, which would discard the events of the first paint.
  PumpMessages();
  EXPECT_EQ(TakeEvents(true), "color color draw:entire()") << "first paint";
  InvalidateRect(button, nullptr, TRUE);
  PumpMessages();
  EXPECT_EQ(TakeEvents(true), "color color draw:entire()") << "invalidated with erasing";
  // Without erasing there is no background brush to ask for, so one of the two colour queries goes
  // away.
  InvalidateRect(button, nullptr, FALSE);
  PumpMessages();
  EXPECT_EQ(TakeEvents(true), "color draw:entire()") << "invalidated without erasing";
  // Disabling repaints with erasing, hence two colour queries, and the owner is told the new
  // state.
  EnableWindow(button, FALSE);
  PumpMessages();
  EXPECT_EQ(TakeEvents(true), "color color draw:entire(disabled)");
  SetFocus(button);
  EXPECT_EQ(TakeEvents(true), "");  // a disabled window takes no focus
}

TEST_F(ButtonTest, StateStyleAndCheckMessages) {
  // BS_NOTIFY is there as a bit outside the type field, to show below that a change of type leaves
  // it alone.
  HWND push = MakeButton(BS_PUSHBUTTON | BS_NOTIFY);
  // The pushed look can be set by message, without a press. The exact comparison also shows that
  // no focus or check bit is set.
  SendMessageA(push, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessageA(push, BM_GETSTATE, 0, 0), BST_PUSHED);
  SendMessageA(push, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(SendMessageA(push, BM_GETSTATE, 0, 0), 0);

  // BM_SETSTYLE changes the type only; other style bits stay.
  SendMessageA(push, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
  EXPECT_EQ(GetWindowLongA(push, GWL_STYLE) & (BS_TYPEMASK | BS_NOTIFY), BS_DEFPUSHBUTTON | BS_NOTIFY);
  // The dialog code follows the current type, not the one the button was created with.
  EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);

  // A push button has no check state; a check box keeps what it is given.
  SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  HWND check = MakeButton(BS_AUTOCHECKBOX);
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  // An automatic check box toggles itself on a click, here from checked to unchecked, with no help
  // from the parent.
  Click(check, 5, 5);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, DialogCodesByType) {
  // Dialog navigation relies on these codes to find the default button and the radio buttons. A
  // group box answers as a static because it takes no input, and an owner-drawn button claims no
  // default state of either kind.
  const struct {
    DWORD style;
    LRESULT code;
  } cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_OWNERDRAW, DLGC_BUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
  };
  for (const auto& c : cases) {
    HWND button = MakeButton(c.style);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
  }
}

TEST_F(ButtonTest, StandardPushButtonHasThePlatformLook) {
  HWND button = MakeButton(BS_PUSHBUTTON);
  // The picture is of the parent's client area, so each sample adds the button's position of (10,
  // 10).
  const tallix::win32::HeadlessImage pixels = ClientPixels(parent_);
  ASSERT_GT(pixels.width, 60);
  // Raised 3-D edge: light top-left, dark bottom-right, face in between.
  const uint32_t face = pixels.At(10 + 40, 10 + 3);
  // Image pixels have red in the high byte and blue in the low one, the reverse of a COLORREF, so
  // the system colour is rebuilt channel by channel.
  EXPECT_EQ(face, 0x00000000u | (GetRValue(GetSysColor(COLOR_BTNFACE)) << 16) |
                      (GetGValue(GetSysColor(COLOR_BTNFACE)) << 8) | GetBValue(GetSysColor(COLOR_BTNFACE)));
  // The opposite corners, 79 and 29 being the last column and row of an 80 x 30 button.
  EXPECT_NE(pixels.At(10, 10), pixels.At(10 + 79, 10 + 29));
  (void)button;
}

}  // namespace
}  // namespace tallix::test
