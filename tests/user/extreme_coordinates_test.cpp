// Positions and sizes at the ends of the 32-bit range (a configuration may say
// ButtonX=-2147483648): rectangles saturate instead of wrapping around, and painting,
// conversions and hit tests of such windows go on without overflowing.
#include "test_window.h"

#include <climits>

namespace tallix::testing {
namespace {

// The range is lopsided: kMin + kMax is -1, and -kMin does not fit an int. Sums such as kMin + 101
// stay in range, so the expected values below can be written without overflowing in the test
// itself.
constexpr int kMin = INT_MIN;
constexpr int kMax = INT_MAX;

// Each test places children in one small visible parent, so a child's screen position is its own
// position plus 101, clamped to the int range.
class ExtremeCoordinates : public HeadlessFixture {
 protected:
  void SetUp() override {
    // The base class resets the display and empties the queue, so this has to come before the
    // parent is created.
    HeadlessFixture::SetUp();
    cls_ = RecordingClass(0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Client origin on the screen: (101, 101).
    parent_ = CreateWindowExA(0, cls_.c_str(), "", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null parent.
    ASSERT_NE(parent_, nullptr);
    PumpMessages();
  }

  std::string cls_;
  HWND parent_ = nullptr;
};

struct Placement {
  const char* what;
  int x, y, cx, cy;
  // Edges clamp one by one, so a window pushed past the maximum collapses: x = kMax with width 70
  // gives left = right = kMax.
  RECT onScreen;  // the window rectangle, saturated; the parent's client starts at (101, 101)
  // This is not always the width of onScreen. The far edge is clamped in the parent's coordinates:
  // at x = 5 with width kMax the right edge stops at kMax, leaving kMax - 5, while the screen
  // rectangle from 106 to kMax is narrower.
  SIZE client;
};

// In the first row the left edge is kMin + 101 and the right edge is kMin + 101 + kMax = 100, so
// the full width survives without clamping. The later rows with kMax as a position lose their
// extent on that axis.
const Placement kPlacements[] = {
    {"leftmost, as wide as can be", kMin, 10, kMax, 30, {kMin + 101, 111, 100, 141}, {kMax, 30}},
    {"leftmost, picture-sized", kMin, 10, 220, 48, {kMin + 101, 111, kMin + 321, 159}, {220, 48}},
    {"rightmost", kMax, 10, 70, 30, {kMax, 111, kMax, 141}, {0, 30}},
    {"bottommost", 10, kMax, 70, 30, {111, kMax, 181, kMax}, {70, 0}},
    {"topmost and rightmost, huge", kMax, kMin, kMax, kMax, {kMax, kMin + 101, kMax, 100}, {0, kMax}},
    {"inside, larger than the range allows", 5, 5, kMax, kMax, {106, 106, kMax, kMax}, {kMax - 5, kMax - 5}},
};

// Compares edge by edge with non-fatal checks, so one failure shows all the wrong edges; the
// caller's SCOPED_TRACE tells which row it was.
void ExpectRect(const RECT& expected, const RECT& actual) {
  EXPECT_EQ(expected.left, actual.left);
  EXPECT_EQ(expected.top, actual.top);
  EXPECT_EQ(expected.right, actual.right);
  EXPECT_EQ(expected.bottom, actual.bottom);
}

// Takes each placement along three routes, creation, MoveWindow and SetWindowPos, and expects the
// same rectangles from all of them.
TEST_F(ExtremeCoordinates, WindowsAreCreatedMovedAndSizedWithSaturatedRectangles) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.what);
    // An x of -2147483648 is CW_USEDEFAULT to CreateWindowEx (a child goes to 0, 0); the
    // creation case of those rows is the next test's.
    HWND created = p.x == static_cast<int>(CW_USEDEFAULT)
                       ? nullptr
                       : CreateWindowExA(0, cls_.c_str(), "", WS_CHILD | WS_VISIBLE, p.x, p.y, p.cx, p.cy, parent_,
                                         nullptr, nullptr, nullptr);
    // Starts small and ordinary, because a move gives kMin no default-position meaning and so can
    // reach the true left end.
    HWND moved = CreateWindowExA(0, cls_.c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent_, nullptr, nullptr,
                                 nullptr);
    MoveWindow(moved, p.x, p.y, p.cx, p.cy, TRUE);
    HWND positioned = CreateWindowExA(0, cls_.c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent_, nullptr,
                                      nullptr, nullptr);
    SetWindowPos(positioned, nullptr, p.x, p.y, p.cx, p.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND w : {created, moved, positioned}) {
      if (w == nullptr) continue;
      RECT r;
      GetWindowRect(w, &r);
      ExpectRect(p.onScreen, r);
      GetClientRect(w, &r);
      // A client rectangle starts at (0, 0), so right and bottom are its width and height.
      EXPECT_EQ(r.right, p.client.cx);
      EXPECT_EQ(r.bottom, p.client.cy);
      // Painting them and their parent reaches no pixel outside the parent, and wraps nothing.
      InvalidateRect(w, nullptr, TRUE);
      // RDW_UPDATENOW paints within this call, while the window still has its extreme rectangle.
      RedrawWindow(parent_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      PumpMessages();
    }
    // The children go before the next row, so that no earlier placement takes part in its
    // painting.
    if (created != nullptr) DestroyWindow(created);
    DestroyWindow(moved);
    DestroyWindow(positioned);
  }
}

TEST_F(ExtremeCoordinates, ACreatedChildAtTheDefaultPositionStartsAtTheOrigin) {
  // x = -2147483648 is CW_USEDEFAULT, which puts a child at (0, 0) and leaves y unused, as on
  // Windows; the far edge of the widest width saturates.
  HWND child = CreateWindowExA(0, cls_.c_str(), "", WS_CHILD | WS_VISIBLE, kMin, 120, kMax, 43, parent_, nullptr,
                               nullptr, nullptr);
  RECT r;
  GetWindowRect(child, &r);
  // The given y of 120 has no effect: top is 101 and bottom 101 + 43 = 144. The right edge, 101 +
  // kMax, clamps to kMax.
  ExpectRect(RECT{101, 101, kMax, 144}, r);
  RedrawWindow(parent_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
}

TEST_F(ExtremeCoordinates, PointConversionsSaturate) {
  HWND far_left = CreateWindowExA(0, cls_.c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent_, nullptr,
                                  nullptr, nullptr);
  // Moved rather than created there, since kMin as a creation x would mean the default position.
  MoveWindow(far_left, kMin, kMin, 100, 100, TRUE);
  // Its screen origin would be kMax - 50 + 101, which is past the range, so it counts as kMax.
  HWND far_right = CreateWindowExA(0, cls_.c_str(), "", WS_CHILD | WS_VISIBLE, kMax - 50, kMax - 50, 10, 10, parent_,
                                   nullptr, nullptr, nullptr);
  struct Case {
    const char* what;
    HWND from;
    HWND to;  // null: the screen
    POINT in;
    POINT out;
  };
  const Case cases[] = {
      {"far left client to screen", far_left, nullptr, {0, 0}, {kMin + 101, kMin + 101}},
      {"far left client's left end to screen", far_left, nullptr, {kMin, kMin}, {kMin, kMin}},
      {"far right client to screen", far_right, nullptr, {0, 0}, {kMax, kMax}},
      {"far right client's right end to screen", far_right, nullptr, {kMax, kMax}, {kMax, kMax}},
      {"screen to far left client", nullptr, far_left, {kMax, kMax}, {kMax, kMax}},
      {"screen to far right client", nullptr, far_right, {kMin, kMin}, {kMin, kMin}},
      {"far left to far right", far_left, far_right, {0, 0}, {kMin, kMin}},
      {"far right to far left", far_right, far_left, {0, 0}, {kMax, kMax}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    POINT p = c.in;
    // Converts in place, which is why p is loaded from c.in again before the second function is
    // tried.
    MapWindowPoints(c.from, c.to, &p, 1);
    EXPECT_EQ(p.x, c.out.x);
    EXPECT_EQ(p.y, c.out.y);
    // The single-window functions must agree with MapWindowPoints; the window-to-window rows have
    // no such counterpart.
    if (c.to == nullptr) {
      p = c.in;
      ClientToScreen(c.from, &p);
      EXPECT_EQ(p.x, c.out.x);
    } else if (c.from == nullptr) {
      p = c.in;
      ScreenToClient(c.to, &p);
      EXPECT_EQ(p.x, c.out.x);
    }
  }
  // The third point is far_left's own corner, yet it lies outside the parent, which clips its
  // children, so no hit test may find the child there.
  for (POINT screen : {POINT{kMin, kMin}, POINT{kMax, kMax}, POINT{kMin + 101, kMin + 101}, POINT{kMax, 150}}) {
    SCOPED_TRACE(std::to_string(screen.x) + ", " + std::to_string(screen.y));
    EXPECT_NE(WindowFromPoint(screen), far_left);
    EXPECT_NE(WindowFromPoint(screen), far_right);
    POINT client = screen;
    ScreenToClient(parent_, &client);
    EXPECT_NE(ChildWindowFromPoint(parent_, client), far_left);
    EXPECT_NE(ChildWindowFromPoint(parent_, client), far_right);
  }
}

TEST_F(ExtremeCoordinates, RectangleFunctionsSaturate) {
  struct Case {
    const char* what;
    RECT in;
    int dx, dy;
    RECT offset;   // OffsetRect by (dx, dy)
    RECT inflated; // InflateRect by (dx, dy)
  };
  // InflateRect subtracts dx from the left edge. With dx = kMin that is kMin - kMin = 0, whereas
  // negating dx first would overflow.
  const Case cases[] = {
      {"left edge past the minimum", {kMin, 0, 10, 10}, -5, 0, {kMin, 0, 5, 10}, {kMin + 5, 0, 5, 10}},
      {"right edge past the maximum", {0, 0, kMax - 2, 10}, 5, 5, {5, 5, kMax, 15}, {-5, -5, kMax, 15}},
      {"whole range shrunk", {kMin, kMin, kMax, kMax}, kMin, kMin, {kMin, kMin, -1, -1}, {0, 0, -1, -1}},
      {"whole range moved right", {kMin, kMin, kMax, kMax}, kMax, kMax, {-1, -1, kMax, kMax}, {kMin, kMin, kMax, kMax}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RECT r = c.in;
    OffsetRect(&r, c.dx, c.dy);
    ExpectRect(c.offset, r);
    r = c.in;
    InflateRect(&r, c.dx, c.dy);
    ExpectRect(c.inflated, r);
  }
  // The frame would push each edge outwards, but all four are already at their limits and must
  // stay.
  RECT adjusted{kMin, kMin, kMax, kMax};
  AdjustWindowRectEx(&adjusted, WS_POPUP | WS_CAPTION, FALSE, WS_EX_DLGMODALFRAME);
  ExpectRect(RECT{kMin, kMin, kMax, kMax}, adjusted);
}

TEST_F(ExtremeCoordinates, DrawingAndCopyingAtTheEndsOfTheRange) {
  // What the image button does: copy its parent's face from under itself, wherever it is.
  HWND far_left = CreateWindowExA(0, cls_.c_str(), "", WS_CHILD | WS_VISIBLE, 0, 0, 220, 48, parent_, nullptr,
                                  nullptr, nullptr);
  MoveWindow(far_left, kMin, 10, 220, 48, TRUE);
  HWND far_right = CreateWindowExA(0, cls_.c_str(), "", WS_CHILD | WS_VISIBLE, kMax, 10, 70, 30, parent_, nullptr,
                                   nullptr, nullptr);
  for (HWND w : {far_left, far_right}) {
    RECT source;
    GetWindowRect(w, &source);
    // Converts only left and top, the first POINT within the RECT; right and bottom stay in screen
    // coordinates and are not used below.
    ScreenToClient(parent_, reinterpret_cast<POINT*>(&source));
    HDC parentDc = GetDC(parent_);
    HDC copy = CreateCompatibleDC(parentDc);
    HBITMAP bitmap = CreateCompatibleBitmap(parentDc, 220, 48);
    HGDIOBJ old = SelectObject(copy, bitmap);
    // The source lies wholly outside the parent's client area, and the copy must still report
    // success.
    EXPECT_TRUE(BitBlt(copy, 0, 0, 220, 48, parentDc, source.left, source.top, SRCCOPY));
    EXPECT_TRUE(StretchBlt(copy, 0, 0, 22, 4, parentDc, source.left, source.top, 220, 48, SRCCOPY));
    HDC own = GetDC(w);
    RECT whole{kMin, kMin, kMax, kMax};
    EXPECT_NE(FillRect(own, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_TRUE(BitBlt(own, kMax - 10, kMin, 100, 100, copy, kMin, kMax, SRCCOPY));
    // A negative width extends left from x, here beyond kMin.
    EXPECT_TRUE(PatBlt(own, kMin, kMin, -100, kMax, PATCOPY));
    SetViewportOrgEx(own, kMax, kMin, nullptr);
    // Pushes an origin already at the limits further out, kMax + kMax and kMin + kMin, before
    // drawing through it.
    OffsetViewportOrgEx(own, kMax, kMin, nullptr);
    EXPECT_TRUE(BitBlt(own, 0, 0, 10, 10, copy, 0, 0, SRCCOPY));
    ReleaseDC(w, own);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(parent_, parentDc);
  }
  // Nothing of either reached the parent's face.
  HDC parentDc = GetDC(parent_);
  EXPECT_EQ(GetPixel(parentDc, 0, 0), RGB(255, 255, 255));
  // The one-pixel border leaves a client area of 298 x 198, so this is its last pixel. The black
  // fill would show here or at (0, 0) had it spread over the white parent.
  EXPECT_EQ(GetPixel(parentDc, 297, 197), RGB(255, 255, 255));
  ReleaseDC(parent_, parentDc);
}

}  // namespace
}  // namespace tallix::testing
