// The SDL2 display on a real X server (Xvfb in the test script): windows appear where they
// should with exact colours, xdotool input reaches the right client coordinates, dragging
// where the window answers HTCAPTION moves it, and a popup shows on top without taking its
// owner's keyboard focus.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "backend/sdl/sdl_display.h"
#include "headless_fixture.h"
#include "user/window_registry.h"

// Xlib last: its macros (None, Bool, Status...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tallix::testing {
namespace {

using win32::SdlDisplay;

// Each test creates real windows through the SDL display and judges them from outside, over a
// second X connection that reads the root window's pixels and the server's focus. Input comes from
// xdotool as a separate process, so nothing arrives until PumpUntil has run the message loop for a
// while. The fixture makes its display the current one before a test creates windows, and takes it
// away only after they are destroyed. The derived fixture repeats this with the scale forced to 2.
class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = SdlDisplay::Open();
    // The skip leaves SetUp at once, but TearDown still runs, which is why it tests display_
    // before touching anything else.
    if (display_ == nullptr) GTEST_SKIP() << "no X display (DISPLAY=" << (getenv("DISPLAY") ? getenv("DISPLAY") : "") << ")";
    x_ = XOpenDisplay(nullptr);
    ASSERT_NE(x_, nullptr);
    win32::SetCurrentDisplay(display_.get());
    // Parks the pointer above all the windows these tests open, so that none of them starts with
    // the pointer over it. The result is ignored here; a missing xdotool shows up in Run instead.
    std::system("xdotool mousemove 1000 10 >/dev/null 2>&1");
  }
  void TearDown() override {
    if (display_ == nullptr) return;
    // Asks for the first child afresh each round, because a destroyed window can no longer lead to
    // its sibling and may have taken an owned popup with it.
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top != nullptr; top = GetWindow(GetDesktopWindow(), GW_CHILD)) {
      DestroyWindow(top);
    }
    MSG msg;
    // Empties the queue so that messages left by this test do not reach the next one in the same
    // process.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // The current display is a raw pointer to what display_ owns, so it is cleared before the
    // object goes.
    win32::SetCurrentDisplay(nullptr);
    display_.reset();
    XCloseDisplay(x_);
  }

  // Pumps messages (real time) until `done` holds or `ms` pass; returns whether it held.
  static bool PumpUntil(const std::function<bool()>& done, int ms = 3000) {
    std::uint32_t end = SDL_GetTicks() + static_cast<std::uint32_t>(ms);
    while (SDL_GetTicks() < end) {
      MSG msg;
      // The whole queue is dispatched before the condition is tested, so `done` sees the effect of
      // everything that has arrived so far.
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (done()) return true;
      SDL_Delay(10);
    }
    // One last look, for a condition that came true during the final delay.
    return done();
  }

  std::uint32_t ScreenPixel(int x, int y) {
    XImage* img = XGetImage(x_, DefaultRootWindow(x_), x, y, 1, 1, AllPlanes, ZPixmap);
    // A value above 24 bits cannot equal a masked pixel, so a failed read never matches an
    // expected colour. The result is 0xRRGGBB, the reverse of a COLORREF's byte order.
    if (img == nullptr) return 0xFFFFFFFF;
    std::uint32_t p = static_cast<std::uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
  }

  // The first point of `r` (screen) whose colour differs from `colour`, or (-1, -1).
  POINT FirstMismatch(const RECT& r, std::uint32_t colour) {
    XImage* img = XGetImage(x_, DefaultRootWindow(x_), r.left, r.top, r.right - r.left, r.bottom - r.top, AllPlanes, ZPixmap);
    // An unreadable image counts as a mismatch at the first point, so a failed read cannot pass
    // for a full match.
    if (img == nullptr) return POINT{r.left, r.top};
    POINT bad{-1, -1};
    // A negative x means nothing has been found yet, which holds only while `r` has no negative
    // coordinates.
    for (int y = 0; y < r.bottom - r.top && bad.x < 0; ++y) {
      for (int x = 0; x < r.right - r.left; ++x) {
        if ((XGetPixel(img, x, y) & 0xFFFFFF) != colour) {
          bad = POINT{r.left + x, r.top + y};
          break;
        }
      }
    }
    XDestroyImage(img);
    return bad;
  }

  static std::string ClassWithBrush(COLORREF colour, WNDPROC proc = MessageRecorder::RecordingWndProc) {
    // A class name can be registered only once per process, so the counter gives each call its
    // own.
    static int n = 0;
    std::string name = "SdlTest" + std::to_string(++n);
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = CreateSolidBrush(colour);
    wc.lpszClassName = name.c_str();
    RegisterClassA(&wc);
    return name;
  }

  static void Run(const std::string& command) {
    int rc = std::system(command.c_str());
    // A fatal assertion in a helper leaves only the helper: the test is marked failed but carries
    // on after Run. A command ending in `&` returns 0 at once, whatever happens to it later.
    ASSERT_EQ(rc, 0) << command;
  }

  std::unique_ptr<SdlDisplay> display_;
  Display* x_ = nullptr;
};

TEST_F(SdlDisplayTest, WindowAppearsAtItsPlaceWithExactPixels) {
  MessageRecorder rec;
  std::string cls = ClassWithBrush(RGB(12, 34, 56));
  HWND hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME, cls.c_str(), "exact", WS_POPUP | WS_VISIBLE, 100, 120, 80, 60,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // The dialog frame takes 3 pixels on each side of the window at (100, 120)-(180, 180).
  RECT client{103, 123, 177, 177};
  ASSERT_TRUE(PumpUntil([&] { return FirstMismatch(client, 0x0C2238).x < 0; }))
      << "first wrong pixel at " << FirstMismatch(client, 0x0C2238).x << "," << FirstMismatch(client, 0x0C2238).y
      << ": " << std::hex << ScreenPixel(FirstMismatch(client, 0x0C2238).x, FirstMismatch(client, 0x0C2238).y);
  // The frame is there, around it, and nothing of the window outside its rectangle.
  EXPECT_NE(ScreenPixel(100, 120), 0x0C2238u);
  EXPECT_NE(ScreenPixel(179, 179), 0x0C2238u);
  EXPECT_NE(ScreenPixel(99, 150), ScreenPixel(101, 150));
}

TEST_F(SdlDisplayTest, ClickArrivesAtTheRightClientCoordinates) {
  MessageRecorder rec;
  std::string cls = ClassWithBrush(RGB(200, 200, 200));
  HWND hwnd = CreateWindowExA(0, cls.c_str(), "click", WS_POPUP | WS_VISIBLE, 200, 200, 120, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(250, 250) == 0xC8C8C8; }));
  rec.Clear();
  // The popup has no frame, so client coordinates are the screen point less (200, 200): (30, 45).
  Run("xdotool mousemove 230 245 click 1");
  const SeenMessage* down = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    for (const SeenMessage& m : rec.seen()) {
      // Points into the recorder's list. It stays usable below because PumpUntil returns as soon
      // as it is set and no message is pumped after that.
      if (m.message == WM_LBUTTONDOWN) down = &m;
    }
    return down != nullptr;
  }));
  EXPECT_EQ(down->hwnd, hwnd);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(down->lParam)), 30);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(down->lParam)), 45);
}

TEST_F(SdlDisplayTest, DragWhereTheWindowAnswersHtCaptionMovesIt) {
  MessageRecorder rec;
  rec.handler = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_NCHITTEST) return false;
    *r = HTCAPTION;
    return true;
  };
  std::string cls = ClassWithBrush(RGB(0, 160, 0));
  HWND hwnd = CreateWindowExA(0, cls.c_str(), "drag", WS_POPUP | WS_VISIBLE, 300, 300, 100, 80, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(350, 340) == 0x00A000; }));
  // xdotool runs beside the loop: the move loop runs inside the dispatch of the press.
  Run("(xdotool mousemove 310 310 mousedown 1 sleep 0.3 mousemove 330 320 sleep 0.3 mousemove 360 350 "
      "sleep 0.3 mouseup 1) >/dev/null 2>&1 &");
  // The press at (310, 310) and the release at (360, 350) move the window by (50, 40), from (300,
  // 300) to (350, 340). The released capture shows that the move loop has ended too.
  ASSERT_TRUE(PumpUntil([&] {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r.left == 350 && r.top == 340 && GetCapture() == nullptr;
  }, 5000));
  // And the display agrees: the window's colour is now at its new place, not at the old one.
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(445, 415) == 0x00A000 && ScreenPixel(305, 305) != 0x00A000; }));
}

TEST_F(SdlDisplayTest, PopupAppearsOnTopWithoutTakingTheOwnersKeyboardFocus) {
  MessageRecorder rec;
  std::string owner_cls = ClassWithBrush(RGB(0, 0, 255));
  HWND owner = CreateWindowExA(0, owner_cls.c_str(), "owner", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(200, 200) == 0x0000FF; }));
  ::Window owner_x = display_->NativeWindow(win32::FindWindowRecord(owner)->display);
  ASSERT_TRUE(PumpUntil([&] {
    ::Window focus;
    int revert;
    XGetInputFocus(x_, &focus, &revert);
    return focus == owner_x;
  }));
  ASSERT_EQ(GetFocus(), owner);
  // Drops the focus and activation messages of the owner's own creation, so that the later check
  // sees only what the popup caused.
  rec.Clear();

  // The popup bypasses the recorder, so what is recorded from here on belongs to the owner.
  std::string popup_cls = ClassWithBrush(RGB(255, 255, 0), DefWindowProcA);
  HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, popup_cls.c_str(), "", WS_POPUP | WS_BORDER, 150, 150, 60, 30,
                               owner, nullptr, nullptr, nullptr);
  // The popup was created without WS_VISIBLE; SW_SHOWNA shows it without activating it.
  ShowWindow(popup, SW_SHOWNA);
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(180, 165) == 0xFFFF00; }));
  // The condition never holds, so this waits the full 300 ms, and its false result is expected.
  PumpUntil([] { return false; }, 300);  // let any focus traffic arrive
  ::Window focus;
  int revert;
  XGetInputFocus(x_, &focus, &revert);
  EXPECT_EQ(focus, owner_x);
  EXPECT_EQ(GetFocus(), owner);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_MESSAGES(rec.Take({WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATE, WM_NCACTIVATE}), {});
  // Keys still reach the owner.
  Run("xdotool key a");
  EXPECT_TRUE(PumpUntil([&] {
    for (const SeenMessage& m : rec.seen()) {
      if (m.message == WM_CHAR && m.hwnd == owner && m.wParam == 'a') return true;
    }
    return false;
  }));
}

// The same display on a desktop that asks for scale 2.
class ScaledSdlDisplayTest : public SdlDisplayTest {
 protected:
  void SetUp() override {
    const char* was = std::getenv("TALLIX_SCALE");
    saved_ = was != nullptr ? std::string(was) : std::string();
    // Tells an unset variable from an empty one, which saved_ alone could not.
    had_ = was != nullptr;
    // Must come before the base SetUp, which opens the display.
    setenv("TALLIX_SCALE", "2", 1);
    SdlDisplayTest::SetUp();
  }
  void TearDown() override {
    SdlDisplayTest::TearDown();
    if (had_) {
      setenv("TALLIX_SCALE", saved_.c_str(), 1);
    } else {
      unsetenv("TALLIX_SCALE");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// Green, with one red pixel at (10, 5) of the client area.
LRESULT CALLBACK OneRedPixelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetPixel(dc, 10, 5, RGB(255, 0, 0));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return MessageRecorder::RecordingWndProc(hwnd, msg, wp, lp);
}

TEST_F(ScaledSdlDisplayTest, EveryPixelIsASquareAndThePointerDividesBack) {
  ASSERT_EQ(display_->Scale(), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), DisplayWidth(x_, DefaultScreen(x_)) / 2);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), DisplayHeight(x_, DefaultScreen(x_)) / 2);
  MessageRecorder rec;
  std::string cls = ClassWithBrush(RGB(0, 160, 0), OneRedPixelProc);
  HWND hwnd = CreateWindowExA(0, cls.c_str(), "scaled", WS_POPUP | WS_VISIBLE, 100, 80, 40, 30, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // At (200, 160) on the screen, 80 x 60; the red pixel is the square (220, 170)-(222, 172).
  ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(221, 171) == 0xFF0000; }));
  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  // Three pixels of the red square, then one neighbour beyond each of its four sides, then the
  // window's first and last pixels.
  const Probe probes[] = {{220, 170, 0xFF0000}, {221, 170, 0xFF0000}, {220, 171, 0xFF0000}, {219, 170, 0x00A000},
                          {222, 171, 0x00A000}, {220, 169, 0x00A000}, {221, 172, 0x00A000}, {200, 160, 0x00A000},
                          {279, 219, 0x00A000}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(ScreenPixel(p.x, p.y), p.colour);
  }
  EXPECT_NE(ScreenPixel(280, 200), 0x00A000u);
  EXPECT_NE(ScreenPixel(240, 220), 0x00A000u);
  // Both device pixels of a square are the same picture pixel.
  for (int dx : {0, 1}) {
    SCOPED_TRACE(dx);
    rec.Clear();
    // The two rounds click opposite corners of the square, (220, 171) and (221, 170). Less the
    // window's origin (200, 160) and halved with the remainder dropped, both give client (10, 5).
    Run("xdotool mousemove " + std::to_string(220 + dx) + " " + std::to_string(171 - dx) + " click 1");
    const SeenMessage* down = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      for (const SeenMessage& m : rec.seen()) {
        if (m.message == WM_LBUTTONDOWN) down = &m;
      }
      return down != nullptr;
    }));
    EXPECT_EQ(down->hwnd, hwnd);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(down->lParam)), 10);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(down->lParam)), 5);
    POINT p{};
    GetCursorPos(&p);
    // Screen positions are halved as well: 220 and 221 give 110, 170 and 171 give 85.
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 85);
  }
}

}  // namespace
}  // namespace tallix::testing
