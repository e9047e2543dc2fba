// Frames, client areas and coordinate conversions.
#include "test_window.h"

namespace tallix::testing {
namespace {

class WindowGeometry : public HeadlessFixture {};

// Each row gives the client rectangle in window coordinates, so its left and top are the frame
// widths on those sides. For the caption row the frame takes 3 pixels all round and the caption 19
// more at the top, which leaves a client of 640 x 461 starting at (3, 22).
TEST_F(WindowGeometry, ClientAreaFollowsTheFrameOfTheStyle) {
  struct Case {
    const char* what;
    DWORD style, exStyle;
    RECT clientInWindow;  // for a 646 x 486 window
  };
  const Case cases[] = {
      {"no frame", WS_POPUP, 0, {0, 0, 646, 486}},
      {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 645, 485}},
      {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {3, 3, 643, 483}},
      {"modal frame without caption", WS_POPUP, WS_EX_DLGMODALFRAME, {3, 3, 643, 483}},
      {"caption", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {3, 3 + 19, 643, 483}},
      {"sizing frame", WS_POPUP | WS_THICKFRAME, 0, {4, 4, 642, 482}},
      {"client edge", WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 643, 483}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string cls = RecordingClass();
    // The window sits at (100, 50) rather than at zero so that mixing up window and screen
    // coordinates shows: the caption row's client origin must come out at (103, 72).
    HWND hwnd = CreateWindowExA(c.exStyle, cls.c_str(), "", c.style, 100, 50, 646, 486, nullptr, nullptr, nullptr, nullptr);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, c.clientInWindow.right - c.clientInWindow.left);
    EXPECT_EQ(client.bottom, c.clientInWindow.bottom - c.clientInWindow.top);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 100 + c.clientInWindow.left);
    EXPECT_EQ(origin.y, 50 + c.clientInWindow.top);
    // The reverse computation has to agree with the real frame: growing the client size by the
    // same styles gives the outer size back, for the caption row 640 + 6 and 461 + 25. Only the
    // differences are compared, since the grown rectangle starts at negative coordinates. FALSE
    // means no menu bar.
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
    EXPECT_EQ(adjusted.right - adjusted.left, 646);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 486);
    DestroyWindow(hwnd);
  }
}

TEST_F(WindowGeometry, RemovingTheCaptionKeepsTheOuterSizeAndRecomputesTheClient) {
  MessageRecorder rec;
  std::string cls = RecordingClass();
  HWND hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME, cls.c_str(), "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 646, 486,
                              nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 10, 20, 30, 30, hwnd, nullptr, nullptr, nullptr);
  // Creation messages are dropped here, so the list below starts at the style change.
  rec.Clear();
  // Changing the style bits alone does not recompute the frame. SWP_FRAMECHANGED in the next call
  // asks for WM_NCCALCSIZE, while the other flags leave the outer rectangle where it is. WM_MOVE
  // and WM_SIZE still arrive because the client area itself moves up by 19 pixels and grows by as
  // many.
  SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) & ~WS_CAPTION);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  EXPECT_MESSAGES(rec.Take({WM_STYLECHANGING, WM_STYLECHANGED, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
                  {WM_STYLECHANGING, WM_STYLECHANGED, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE,
                   WM_SIZE});
  RECT outer, client;
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  EXPECT_EQ(outer.right - outer.left, 646);
  EXPECT_EQ(outer.bottom - outer.top, 486);
  // WS_EX_DLGMODALFRAME still gives 3 pixels on each side: 646 - 6 = 640 and 486 - 6 = 480, where
  // the height was 461 with the caption.
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  // The child keeps its place relative to the client area.
  POINT p{0, 0};
  MapWindowPoints(child, hwnd, &p, 1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  DestroyWindow(hwnd);
}

TEST_F(WindowGeometry, PointsAndWindowsUnderThem) {
  std::string cls = RecordingClass();
  HWND top = CreateWindowExA(0, cls.c_str(), "", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr, nullptr, nullptr);
  HWND a = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr, nullptr, nullptr);
  HWND hidden = CreateWindowExA(0, cls.c_str(), "", WS_CHILD, 100, 10, 50, 50, top, nullptr, nullptr, nullptr);
  HWND disabled = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 100, 50, 50, top, nullptr, nullptr, nullptr);
  struct Case {
    POINT screen;
    HWND expected;
  };
  // The 1-pixel border puts the client origin at (101, 101), so a covers 111 to 160 on both axes
  // and (110, 110) just misses it. (201, 111) lies on the hidden child and (111, 201) on the
  // disabled one; both are passed over in favour of the parent. The right and bottom edges are
  // exclusive, so (300, 300) is already outside.
  const Case cases[] = {
      {{111, 111}, a},        {{110, 110}, top},
      {{201, 111}, top},      {{111, 201}, top},     {{100, 100}, top},
      {{99, 99}, nullptr},    {{300, 300}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "," << c.screen.y);
    EXPECT_EQ(WindowFromPoint(c.screen), c.expected);
  }
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{100, 10}), hidden);  // does not skip hidden ones
  // When the only child at the point is skipped, the answer is the parent itself, not null,
  // because the point is still in its client area.
  EXPECT_EQ(ChildWindowFromPointEx(top, POINT{100, 10}, CWP_SKIPINVISIBLE), top);
  EXPECT_EQ(ChildWindowFromPointEx(top, POINT{10, 100}, CWP_SKIPDISABLED), top);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{10, 100}), disabled);
  POINT p{5, 6};
  ClientToScreen(a, &p);
  EXPECT_EQ(p.x, 100 + 1 + 10 + 5);
  // The screen point is now (116, 117). Taking off the parent's client origin of (101, 101) leaves
  // (15, 16), which is a's position plus the starting point.
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 16);
  DestroyWindow(top);
}

TEST_F(WindowGeometry, MinimisingMakesIconicAndRestoringUndoesIt) {
  std::string cls = RecordingClass();
  HWND hwnd = CreateWindowExA(0, cls.c_str(), "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hwnd));
  // A minimised window leaves the display altogether, and restoring brings it back.
  EXPECT_FALSE(display().IsShown(DisplayWindowOf(hwnd)));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(display().IsShown(DisplayWindowOf(hwnd)));
  DestroyWindow(hwnd);
}

TEST_F(WindowGeometry, MetricsAndWorkArea) {
  display().SetScreenSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  // The work area is the whole screen: no strip is held back for a task bar.
  RECT work{};
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 800);
  EXPECT_EQ(work.bottom, 600);
}

}  // namespace
}  // namespace tallix::testing
