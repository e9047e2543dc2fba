// The platform's frame: what each part answers to WM_NCHITTEST, the close box and system menu
// clicks, the caption's colours, and the window icon handed to the display.
#include "test_window.h"
#include "user/user_hooks.h"

namespace tallix::testing {
namespace {

// Checks the frame that the platform draws and handles around a window: hit testing, the close
// box, the system menu icon, caption colours and the window icon. Some tests send a message
// directly and compare the answer. Others script the pointer on display(), pump the queue and look
// at recorded messages, a replaced user hook or the window's pixels. The click tests rely on the
// same frame layout that the hit test table spells out.
class NonClient : public HeadlessFixture {};

// COLORREF holds red in its lowest byte while the display's pixels hold it in the highest of
// three, so the channels are swapped: RGB(1, 2, 3) is 0x030201 as a COLORREF and becomes 0x010203.
std::uint32_t ScreenColour(int index) {
  COLORREF c = GetSysColor(index);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

TEST_F(NonClient, HitTestCodesOfEachPart) {
  std::string cls = RecordingClass();
  // At (100, 100), 200 x 150: frame 3, caption rows 103..121, client from y = 122.
  HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, cls.c_str(), "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100,
                                200, 150, nullptr, nullptr, nullptr, nullptr);
  HWND sizing = CreateWindowExA(0, cls.c_str(), "", WS_POPUP | WS_THICKFRAME, 400, 100, 200, 150, nullptr, nullptr,
                                nullptr, nullptr);
  struct Case {
    HWND hwnd;
    POINT screen;
    LRESULT expected;
  };
  // The windows span 200 x 150, so y = 248 lies in the bottom frame rows 247 to 249, and x = 99 is
  // one pixel outside. The same frame pixels answer HTBORDER on the dialog but direction codes on
  // the window with a sizing frame.
  const Case cases[] = {
      {dialog, {150, 150}, HTCLIENT},   {dialog, {150, 110}, HTCAPTION}, {dialog, {105, 110}, HTSYSMENU},
      {dialog, {290, 110}, HTCLOSE},    {dialog, {101, 150}, HTBORDER},  {dialog, {150, 248}, HTBORDER},
      {dialog, {99, 150}, HTNOWHERE},   {sizing, {401, 101}, HTTOPLEFT}, {sizing, {598, 248}, HTBOTTOMRIGHT},
      {sizing, {401, 180}, HTLEFT},     {sizing, {500, 101}, HTTOP},     {sizing, {500, 180}, HTCLIENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "," << c.screen.y);
    // The screen point travels in lParam, so neither a visible window nor a real pointer position
    // is needed.
    EXPECT_EQ(SendMessageA(c.hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.screen.x, c.screen.y)), c.expected);
  }
}

TEST_F(NonClient, TheCloseBoxClosesOnlyWhenPressedAndReleasedOnIt) {
  MessageRecorder rec;
  std::string cls = RecordingClass();
  HWND hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME, cls.c_str(), "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100,
                              100, 200, 150, nullptr, nullptr, nullptr, nullptr);
  PumpMessages();
  display().MoveMouse(290, 110);
  display().PressButton();
  // The button goes down on the close box but comes up over the caption, which must abandon the
  // close.
  display().MoveMouse(150, 110);
  display().ReleaseButton();
  PumpMessages();
  EXPECT_TRUE(IsWindow(hwnd));
  display().Click(290, 110);
  PumpMessages();
  EXPECT_FALSE(IsWindow(hwnd));
  // The recorder was not cleared in between, so a single pair also proves that the abandoned press
  // sent neither message.
  EXPECT_MESSAGES(rec.Take({WM_SYSCOMMAND, WM_CLOSE}), {WM_SYSCOMMAND, WM_CLOSE});
}

TEST_F(NonClient, AClickOnTheCaptionIconOpensTheSystemMenu) {
  std::string cls = RecordingClass();
  HWND hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME, cls.c_str(), "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100,
                              100, 200, 150, nullptr, nullptr, nullptr, nullptr);
  PumpMessages();
  static HWND opened_for = nullptr;
  static POINT opened_at{};
  auto installed = win32::GetUserHooks().trackSystemMenu;
  // Stands in for the menu and notes its arguments. The lambda captures nothing, which is why both
  // variables are static.
  win32::GetUserHooks().trackSystemMenu = [](HWND h, POINT p) {
    opened_for = h;
    opened_at = p;
  };
  // This point answers HTSYSMENU in the hit test table, and the hook is expected to get it
  // unchanged in screen coordinates.
  display().Click(105, 110);
  PumpMessages();
  win32::GetUserHooks().trackSystemMenu = installed;
  EXPECT_EQ(opened_for, hwnd);
  EXPECT_EQ(opened_at.x, 105);
  EXPECT_EQ(opened_at.y, 110);
}

TEST_F(NonClient, TheCaptionShowsWhetherTheWindowIsActive) {
  std::string cls = RecordingClass();
  HWND a = CreateWindowExA(WS_EX_DLGMODALFRAME, cls.c_str(), "a", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
  PumpMessages();
  // Row 5 is inside the caption, which begins below the 3 pixel frame.
  EXPECT_EQ(WindowPixels(a).At(100, 5), ScreenColour(COLOR_ACTIVECAPTION));
  HWND b = CreateWindowExA(0, cls.c_str(), "b", WS_POPUP | WS_VISIBLE, 300, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  PumpMessages();
  // If b had not become active, the colour check after it would say nothing about deactivation.
  ASSERT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(WindowPixels(a).At(100, 5), ScreenColour(COLOR_INACTIVECAPTION));
}

TEST_F(NonClient, TheWindowIconReachesTheDisplay) {
  std::string cls = RecordingClass();
  HWND hwnd = CreateWindowExA(0, cls.c_str(), "", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  ASSERT_NE(icon, nullptr);
  // WM_SETICON returns the icon set before, and here there was none.
  EXPECT_EQ(SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
  const win32::DisplayIcon* shown = display().Icon(DisplayWindowOf(hwnd), true);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, GetSystemMetrics(SM_CXICON));
  bool opaque = false;
  // The top byte is alpha, so 0xFF102030 counts as opaque. One such pixel is enough to show that
  // the icon did not arrive fully transparent.
  for (std::uint32_t p : shown->argb) opaque |= (p >> 24) == 0xFF;
  EXPECT_TRUE(opaque);
}

}  // namespace
}  // namespace tallix::testing
