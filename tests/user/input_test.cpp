// Pointer and keyboard input, capture, focus, activation, mouse leave, moving by the caption,
// timers and the quit message.
#include <functional>
#include <vector>

#include "test_window.h"
#include "user/user_hooks.h"

namespace tallix::testing {
namespace {

// Feeds scripted pointer, keyboard and clock events to a simulated display and checks which
// messages windows record in return. Events given to display() reach the windows when PumpMessages
// runs, so a test scripts them, pumps, and then reads the MessageRecorder. Take filters the record
// by message, keeps arrival order and consumes what it returns, which lets one test check several
// phases in turn. Messages that calls such as SetCapture or SetFocus send directly are recorded
// without a pump. Where a modal move loop is involved, its steps are queued with WhenIdle
// beforehand, because the loop returns only once it has ended.
class Input : public HeadlessFixture {
 protected:
  // Pumping and then clearing discards the messages of creation, activation and first paint, so a
  // test sees just what it causes itself. With a shared recorder, a second call also drops what
  // earlier windows had recorded.
  HWND Top(MessageRecorder& rec, UINT class_style = 0, DWORD style = WS_POPUP, int x = 100, int y = 100) {
    std::string cls = RecordingClass(class_style);
    HWND hwnd = CreateWindowExA(0, cls.c_str(), "", style | WS_VISIBLE, x, y, 200, 150, nullptr, nullptr, nullptr, nullptr);
    PumpMessages();
    rec.Clear();
    return hwnd;
  }
  // The SHORT casts keep the sign: under capture a pointer left of the window arrives as 0xFFFF,
  // which must read as -1 and not 65535.
  static POINT ClientPoint(const SeenMessage& m) {
    return POINT{static_cast<SHORT>(LOWORD(m.lParam)), static_cast<SHORT>(HIWORD(m.lParam))};
  }
};

TEST_F(Input, ClickArrivesAtClientCoordinatesOfTheWindowUnderThePointer) {
  MessageRecorder rec;
  HWND top = Top(rec, 0, WS_POPUP | WS_DLGFRAME);
  std::string cls = RecordingClass();
  HWND child = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 20, 30, 50, 50, top, nullptr, nullptr, nullptr);
  PumpMessages();
  rec.Clear();
  // Each sum is window origin, dialog frame, child offset and point in the child: 100 + 3 + 20 + 7
  // = 130 and 100 + 3 + 30 + 9 = 142, so the child should see (7, 9).
  display().Click(100 + 3 + 20 + 7, 100 + 3 + 30 + 9);
  PumpMessages();
  std::vector<SeenMessage> buttons;
  for (const SeenMessage& m : rec.seen()) {
    if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) buttons.push_back(m);
  }
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].hwnd, child);
  EXPECT_EQ(buttons[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(ClientPoint(buttons[0]).x, 7);
  EXPECT_EQ(ClientPoint(buttons[0]).y, 9);
  // The button mask describes the state after the event, so the release no longer carries
  // MK_LBUTTON.
  EXPECT_EQ(buttons[1].wParam, 0u);
  // The hit test came first, with screen coordinates.
  EXPECT_EQ(rec.seen().front().message, static_cast<UINT>(WM_NCHITTEST));
  DestroyWindow(top);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskAndOnlyWhenQuickAndNear) {
  struct Case {
    const char* what;
    UINT class_style;
    std::uint32_t pauseMs;
    int dx;
    UINT second;
  };
  // The first row is the one that qualifies. The others each break one condition: the class style,
  // the time (501 ms) or the distance (3 pixels), and get a plain second press.
  const Case cases[] = {
      {"dblclks", CS_DBLCLKS, 100, 0, WM_LBUTTONDBLCLK},
      {"no dblclks", 0, 100, 0, WM_LBUTTONDOWN},
      {"too slow", CS_DBLCLKS, 501, 0, WM_LBUTTONDOWN},
      {"too far", CS_DBLCLKS, 100, 3, WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageRecorder rec;
    HWND hwnd = Top(rec, c.class_style);
    // Separates this row's first click from the last click of the previous row, which could
    // otherwise pair with it as a double click.
    display().AdvanceClock(1000);
    display().Click(150, 150);
    PumpMessages();
    display().AdvanceClock(c.pauseMs);
    display().Click(150 + c.dx, 150);
    PumpMessages();
    // The double click message replaces the second WM_LBUTTONDOWN; it does not come in addition to
    // it.
    EXPECT_MESSAGES(rec.Take({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), {WM_LBUTTONDOWN, c.second});
    DestroyWindow(hwnd);
  }
}

TEST_F(Input, CaptureTakesEveryMouseMessageUntilReleased) {
  MessageRecorder rec;
  HWND a = Top(rec, 0, WS_POPUP, 0, 0);
  HWND b = Top(rec, 0, WS_POPUP, 300, 0);
  SetCapture(a);
  display().MoveMouse(350, 50);  // over b
  PumpMessages();
  ASSERT_FALSE(rec.seen().empty());
  // This refers to an element of the recorder's own list, so the checks on it must come before
  // rec.Clear().
  const SeenMessage& move = rec.seen().back();
  EXPECT_EQ(move.hwnd, a);
  EXPECT_EQ(move.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(ClientPoint(move).x, 350);  // relative to a, even outside it
  rec.Clear();
  // Taking the capture from a notifies a, and releasing it then notifies b. Both messages are
  // sent, not posted, so no pump is needed before reading them.
  SetCapture(b);
  ReleaseCapture();
  std::vector<std::pair<HWND, UINT>> changed;
  for (const SeenMessage& m : rec.seen()) {
    if (m.message == WM_CAPTURECHANGED) changed.push_back({m.hwnd, m.message});
  }
  EXPECT_EQ(changed, (std::vector<std::pair<HWND, UINT>>{{a, WM_CAPTURECHANGED}, {b, WM_CAPTURECHANGED}}));
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Input, DisabledWindowsGetNoInputAndLoseFocusAndCapture) {
  MessageRecorder rec;
  HWND hwnd = Top(rec);
  SetFocus(hwnd);
  SetCapture(hwnd);
  rec.Clear();
  // EnableWindow returns whether the window was disabled before the call, hence FALSE for a window
  // that was still enabled.
  EXPECT_FALSE(EnableWindow(hwnd, FALSE));
  // The default handling of WM_CANCELMODE gives up the capture, so WM_CAPTURECHANGED follows it
  // directly. The expected list is in arrival order; the order of the filter list has no
  // influence.
  EXPECT_MESSAGES(rec.Take({WM_CANCELMODE, WM_KILLFOCUS, WM_CAPTURECHANGED, WM_ENABLE}),
                  {WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE});
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  display().Click(150, 150);
  display().PressKey('A');
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_MOUSEMOVE}), {});
  EXPECT_NE(EnableWindow(hwnd, TRUE), FALSE);  // it was disabled
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  DestroyWindow(hwnd);
}

TEST_F(Input, FocusChangesSendKillBeforeSetAndActivationFollows) {
  MessageRecorder rec;
  HWND a = Top(rec, 0, WS_POPUP, 0, 0);
  std::string cls = RecordingClass();
  HWND a1 = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, nullptr, nullptr, nullptr);
  HWND b = Top(rec, 0, WS_POPUP, 300, 0);
  // Showing b made it active, so focusing a child of a has to switch the active top-level window
  // as well.
  ASSERT_EQ(GetActiveWindow(), b);
  rec.Clear();
  SetFocus(a1);  // activates a first
  std::vector<std::pair<HWND, UINT>> seen;
  for (const SeenMessage& m : rec.seen()) {
    if (m.message == WM_ACTIVATE || m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS || m.message == WM_NCACTIVATE) {
      seen.push_back({m.hwnd, m.message});
    }
  }
  // Activation completes before any focus message: b is deactivated and a activated, a then
  // receives the focus as the newly active window, and finally passes it on to a1. That is why a
  // gets WM_SETFOCUS and WM_KILLFOCUS in succession.
  std::vector<std::pair<HWND, UINT>> expected{
      {b, WM_NCACTIVATE}, {b, WM_ACTIVATE}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE},
      {b, WM_KILLFOCUS},  {a, WM_SETFOCUS}, {a, WM_KILLFOCUS},  {a1, WM_SETFOCUS}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(GetFocus(), a1);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(KeyboardFocusWindow(), a);  // the display raised it and gave it the keys
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), a1);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Input, KeysGoToTheFocusAndTranslateIntoCharacters) {
  struct Case {
    const char* what;
    std::vector<int> hold;
    int key;
    std::vector<UINT> expected;
    WPARAM character;
  };
  // The held key contributes messages of its own, so the shift row has two downs and two ups
  // around one WM_CHAR. In the alt row X is released while Alt is down and gives WM_SYSKEYUP, but
  // Alt itself comes up last as a plain WM_KEYUP.
  const Case cases[] = {
      {"plain", {}, 'A', {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, 'a'},
      {"shift", {VK_SHIFT}, 'A', {WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}, 'A'},
      {"alt", {VK_MENU}, 'X', {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_KEYUP}, 'x'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageRecorder rec;
    HWND hwnd = Top(rec);
    SetFocus(hwnd);
    rec.Clear();
    // The modifier is already up again when the pump runs, so translation must use the key state
    // that belongs to each event, not the state at pump time.
    for (int k : c.hold) display().KeyDown(k);
    display().PressKey(c.key);
    for (int k : c.hold) display().KeyUp(k);
    PumpMessages();
    for (const SeenMessage& m : rec.seen()) {
      if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
        EXPECT_EQ(m.wParam, c.character);
      }
    }
    auto seen = rec.Take({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
    EXPECT_MESSAGES(seen, c.expected);
    DestroyWindow(hwnd);
  }
}

TEST_F(Input, AltF4ClosesAndAltSpaceOpensTheSystemMenu) {
  MessageRecorder rec;
  HWND hwnd = Top(rec, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  SetFocus(hwnd);
  // Static storage lets the lambda below write to it without a capture.
  static HWND menu_for = nullptr;
  // The hook table outlives the test, so the installed hook is kept and put back. Between the two
  // assignments stands an EXPECT, which does not leave the test early on failure.
  auto installed = win32::GetUserHooks().trackSystemMenu;
  win32::GetUserHooks().trackSystemMenu = [](HWND h, POINT) { menu_for = h; };
  display().KeyDown(VK_MENU);
  display().PressKey(VK_SPACE);
  display().KeyUp(VK_MENU);
  PumpMessages();
  EXPECT_EQ(menu_for, hwnd);
  win32::GetUserHooks().trackSystemMenu = installed;
  rec.Clear();
  display().KeyDown(VK_MENU);
  display().PressKey(VK_F4);
  display().KeyUp(VK_MENU);
  PumpMessages();
  // Default processing turns Alt+F4 into a close command, that into WM_CLOSE, and that into
  // destruction, so the test needs no DestroyWindow of its own.
  EXPECT_MESSAGES(rec.Take({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}), {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Input, MouseLeaveIsPostedOnceWhenThePointerLeaves) {
  MessageRecorder rec;
  HWND hwnd = Top(rec);
  display().MoveMouse(150, 150);
  PumpMessages();
  TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, hwnd, 0};
  EXPECT_TRUE(_TrackMouseEvent(&tme));
  display().MoveMouse(160, 150);
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_MOUSELEAVE}), {});
  // The pointer leaves, moves outside, returns and leaves again within one pump. A tracking
  // request is used up by the first leave, so the second one posts nothing.
  display().MoveMouse(10, 10);
  display().MoveMouse(20, 10);
  display().MoveMouse(160, 150);
  display().MoveMouse(10, 10);
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_MOUSELEAVE}), {WM_MOUSELEAVE});
  // Tracking started while the pointer is already outside ends at once.
  _TrackMouseEvent(&tme);
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_MOUSELEAVE}), {WM_MOUSELEAVE});
  // Cancelled: nothing.
  display().MoveMouse(150, 150);
  PumpMessages();
  _TrackMouseEvent(&tme);
  // The cancel names the same window and the same TME_LEAVE flag as the request it withdraws. The
  // pointer was brought back inside first, since a request made outside would have ended at once.
  TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, hwnd, 0};
  _TrackMouseEvent(&cancel);
  display().MoveMouse(10, 10);
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_MOUSELEAVE}), {});
  DestroyWindow(hwnd);
}

TEST_F(Input, DraggingWhereTheWindowAnswersHtCaptionMovesIt) {
  MessageRecorder rec;
  HWND hwnd = Top(rec);  // client area at (100, 100), 200 x 150
  // Returning true makes *r the answer to the message, and false leaves the message to normal
  // processing. The whole client area thus counts as caption, and default handling of the press
  // starts the move.
  rec.handler = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_NCHITTEST) return false;
    *r = HTCAPTION;
    return true;
  };
  display().MoveMouse(150, 150);
  display().PressButton();
  // The move loop runs inside the dispatch of the press; the pointer moves while it waits.
  display().WhenIdle([] { display().MoveMouse(170, 140); });
  display().WhenIdle([] { display().MoveMouse(190, 130); });
  display().WhenIdle([] { display().ReleaseButton(); });
  PumpMessages();
  RECT r;
  GetWindowRect(hwnd, &r);
  // The pointer goes from (150, 150) to (190, 130), which is 40 right and 20 up, so the corner
  // moves from (100, 100) to (140, 80).
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(display().DisplayRect(DisplayWindowOf(hwnd)).left, 140);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_MESSAGES(rec.Take({WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
                  {WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE});
  DestroyWindow(hwnd);
}

TEST_F(Input, MoveFromTheWindowMenuFollowsKeysAndPointer) {
  struct Case {
    const char* name;
    std::vector<std::function<void()>> steps;  // one per idle pass of the loop
    POINT expected;                            // top-left corner afterwards
  };
  // These helpers build steps that run later, so the arguments are captured by value.
  auto key = [](int vk) { return [vk] { display().PressKey(vk); }; };
  auto move = [](int x, int y) { return [x, y] { display().MoveMouse(x, y); }; };
  // The window starts at (100, 100), 200 x 150: the pointer is put at its middle, (200, 175).
  const Case cases[] = {
      {"arrows then Enter", {key(VK_RIGHT), key(VK_RIGHT), key(VK_DOWN), key(VK_RETURN)}, {116, 108}},
      {"arrows then Escape: back", {key(VK_LEFT), key(VK_UP), key(VK_ESCAPE)}, {100, 100}},
      {"the pointer, then a click", {move(230, 195), [] { display().PressButton(); }}, {130, 120}},
      {"an arrow, the pointer, a right click: back",
       {key(VK_LEFT), move(150, 150), [] { display().PressButton(MouseButton::kRight); }}, {100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder rec;
    HWND hwnd = Top(rec);
    // All steps are queued before the command is sent, because SendMessageA does not return until
    // the move loop has finished.
    for (const auto& step : c.steps) display().WhenIdle(step);
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE, 0);
    // Nothing left over means the loop ran through to the last step and did not end early.
    EXPECT_EQ(display().PendingIdleCallbacks(), 0u);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, c.expected.x);
    EXPECT_EQ(r.top, c.expected.y);
    EXPECT_EQ(display().DisplayRect(DisplayWindowOf(hwnd)).left, c.expected.x);
    EXPECT_EQ(GetCapture(), nullptr);
    auto seen = rec.Take({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_RBUTTONDOWN});
    EXPECT_MESSAGES(seen, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE});  // the loop kept the input
    // Two rows end with a button still held; releasing both here keeps that state out of the next
    // row.
    display().ReleaseButton();
    display().ReleaseButton(MouseButton::kRight);
    PumpMessages();
    DestroyWindow(hwnd);
  }
}

TEST_F(Input, TimersFollowTheVirtualClockAndQuitEndsGetMessage) {
  MessageRecorder rec;
  HWND hwnd = Top(rec);
  SetTimer(hwnd, 7, 100, nullptr);
  // One millisecond short of the 100 ms period nothing fires; the next step reaches it exactly.
  // This AdvanceClock also delivers the messages, as no separate pump follows.
  AdvanceClock(99);
  EXPECT_MESSAGES(rec.Take({WM_TIMER}), {});
  AdvanceClock(1);
  EXPECT_MESSAGES(rec.Take({WM_TIMER}), {WM_TIMER});
  // GetMessage waits by moving the clock to the next timer.
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, 7u);
  // With the timer gone the next GetMessageA has no timer to advance to, and it is the idle
  // callback that ends its wait. The second call returns FALSE because no such timer exists any
  // more.
  EXPECT_TRUE(KillTimer(hwnd, 7));
  EXPECT_FALSE(KillTimer(hwnd, 7));
  display().WhenIdle([] { PostQuitMessage(3); });
  // GetMessageA returns zero for WM_QUIT but still fills in msg, with the exit code in wParam.
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  DestroyWindow(hwnd);
}

}  // namespace
}  // namespace tallix::testing
