// The erase and paint cycle, update regions, and what ends up in a window's pixels.
#include "test_window.h"

namespace tallix::testing {
namespace {

// Checks when windows are asked to erase and paint, and which pixels result. Tests mark areas as
// needing paint by invalidating them or by having the display expose them, then pump the queue or
// force an update, and compare the recorded messages. The order matters: an invalidated area is
// erased from within BeginPaint, while an exposed one is erased before WM_PAINT arrives. The pixel
// tests draw through class brushes or a window DC and read the image back. The recorder is emptied
// by ShownWindow and by each Take, so every check covers one phase.
class Painting : public HeadlessFixture {
 protected:
  // A shown captionless top-level window, its pending painting done and its messages forgotten.
  HWND ShownWindow(MessageRecorder& rec, DWORD style = 0, HBRUSH background = nullptr, int w = 100, int h = 80) {
    std::string cls = RecordingClass(0, background);
    HWND hwnd = CreateWindowExA(0, cls.c_str(), "", WS_POPUP | WS_VISIBLE | style, 20, 30, w, h, nullptr, nullptr, nullptr, nullptr);
    PumpMessages();
    rec.Clear();
    return hwnd;
  }
};

TEST_F(Painting, InvalidationWithEraseErasesInsideBeginPaintThenValidates) {
  MessageRecorder rec;
  HWND hwnd = ShownWindow(rec);
  RECT r{10, 10, 20, 20};
  InvalidateRect(hwnd, &r, TRUE);
  RECT update;
  // The FALSE asks for the rectangle without triggering an erase, so the update stays pending for
  // the pump.
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &r));
  PumpMessages();
  // WM_PAINT comes first because the erase is sent by BeginPaint while the paint is being handled.
  // Afterwards the update region is empty.
  EXPECT_MESSAGES(rec.Take({WM_PAINT, WM_ERASEBKGND}), {WM_PAINT, WM_ERASEBKGND});
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  // Without erase: only WM_PAINT.
  InvalidateRect(hwnd, nullptr, FALSE);
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_PAINT, WM_ERASEBKGND}), {WM_PAINT});
  // Validated before the queue looks: nothing.
  InvalidateRect(hwnd, nullptr, TRUE);
  ValidateRect(hwnd, nullptr);
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_PAINT, WM_ERASEBKGND}), {});
}

TEST_F(Painting, NothingPaintsInsideAHiddenWindowUntilItIsShown) {
  MessageRecorder rec;
  std::string cls = RecordingClass();
  HWND parent = CreateWindowExA(0, cls.c_str(), "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, parent, nullptr, nullptr, nullptr);
  InvalidateRect(child, nullptr, TRUE);
  // The child has WS_VISIBLE, but its parent is hidden, so even a forced update must send nothing.
  UpdateWindow(child);
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_PAINT, WM_ERASEBKGND}), {});
  ShowWindow(parent, SW_SHOW);
  PumpMessages();
  std::vector<std::pair<HWND, UINT>> seen;
  for (const SeenMessage& m : rec.seen()) {
    if (m.message == WM_PAINT || m.message == WM_ERASEBKGND) seen.push_back({m.hwnd, m.message});
  }
  // On showing, the whole tree is erased from the parent down before any window paints, unlike the
  // invalidation case, where the erase falls inside WM_PAINT.
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{
                      {parent, WM_ERASEBKGND}, {child, WM_ERASEBKGND}, {parent, WM_PAINT}, {child, WM_PAINT}}));
  DestroyWindow(parent);
}

TEST_F(Painting, PaintComesOnlyWhenNothingElseIsQueued) {
  MessageRecorder rec;
  HWND hwnd = ShownWindow(rec);
  InvalidateRect(hwnd, nullptr, FALSE);
  PostMessageA(hwnd, WM_USER, 0, 0);
  SetTimer(hwnd, 1, 10, nullptr);
  display().AdvanceClock(20);
  PumpMessages();
  // The paint was requested first but still waits for the posted message, and the timer comes
  // after both. The clock moved two periods of 10 ms, yet one WM_TIMER is delivered.
  EXPECT_MESSAGES(rec.Take({WM_USER, WM_PAINT, WM_TIMER}), {WM_USER, WM_PAINT, WM_TIMER});
  KillTimer(hwnd, 1);
}

TEST_F(Painting, BeginPaintInsideItsOwnEraseHandlerValidatesAndDoesNotRecurse) {
  MessageRecorder rec;
  HWND hwnd = ShownWindow(rec);
  int erases = 0;
  rec.handler = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (msg == WM_ERASEBKGND) {
      ++erases;
      PAINTSTRUCT ps;
      // The window is already being erased, so this call must not send WM_ERASEBKGND again. It
      // still has to return a DC and a non-empty rectangle, and it validates the area.
      HDC dc = BeginPaint(h, &ps);
      EXPECT_NE(dc, nullptr);
      EXPECT_FALSE(IsRectEmpty(&ps.rcPaint));
      EndPaint(h, &ps);
      *result = TRUE;
      return true;
    }
    if (msg == WM_PAINT) {  // does nothing at all, like a handler that paints only when iconic
      *result = 0;
      return true;
    }
    return false;
  };
  // An exposure is used because it erases outside WM_PAINT, which puts BeginPaint in the erase
  // handler with no paint in progress.
  display().Expose(DisplayWindowOf(hwnd), RECT{0, 0, 100, 80});
  PumpMessages();
  EXPECT_EQ(erases, 1);
  // The WM_PAINT handler validates nothing, so the absence of that message shows that the nested
  // BeginPaint and EndPaint had already cleared the update region.
  EXPECT_MESSAGES(rec.Take({WM_ERASEBKGND, WM_PAINT}), {WM_ERASEBKGND});
}

TEST_F(Painting, ParentsPaintBeforeChildrenAndIncludeThemUnlessClipChildren) {
  for (DWORD clip : {DWORD{0}, static_cast<DWORD>(WS_CLIPCHILDREN)}) {
    SCOPED_TRACE(clip ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
    MessageRecorder rec;
    HWND parent = ShownWindow(rec, clip);
    std::string cls = RecordingClass();
    HWND child = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, nullptr, nullptr, nullptr);
    HWND grandchild = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, child, nullptr, nullptr, nullptr);
    PumpMessages();
    rec.Clear();
    // Just the parent is invalidated; whether its descendants paint too depends on the clip style.
    InvalidateRect(parent, nullptr, TRUE);
    PumpMessages();
    std::vector<HWND> painted;
    for (const SeenMessage& m : rec.seen()) {
      if (m.message == WM_PAINT) painted.push_back(m.hwnd);
    }
    if (clip) {
      EXPECT_EQ(painted, std::vector<HWND>{parent});
    } else {
      // Without WS_CLIPCHILDREN the parent's update covers the area of its children, so they must
      // repaint on top of it, outermost first.
      EXPECT_EQ(painted, (std::vector<HWND>{parent, child, grandchild}));
    }
    DestroyWindow(parent);
  }
}

TEST_F(Painting, DefaultEraseFillsWithTheClassBrushAndShowsOnTheDisplay) {
  MessageRecorder rec;
  // A class brush may be a system colour index plus one, the offset keeping index 0 distinct from
  // a null brush. The 3 pixel frame leaves 40 - 6 = 34 by 30 - 6 = 24 pixels of client area.
  HWND hwnd = ShownWindow(rec, WS_DLGFRAME, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), 40, 30);
  HeadlessImage client = ClientPixels(hwnd);
  ASSERT_EQ(client.width, 34);
  ASSERT_EQ(client.height, 24);
  COLORREF c = GetSysColor(COLOR_WINDOW);
  // Reorders the COLORREF, which has red lowest, into the 0xRRGGBB form of the image.
  std::uint32_t expected = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  for (int y = 0; y < client.height; ++y) {
    for (int x = 0; x < client.width; ++x) {
      // ASSERT stops at the first wrong pixel, where EXPECT could report all 816 of them.
      ASSERT_EQ(client.At(x, y), expected) << "at " << x << "," << y;
    }
  }
  // The frame is the platform's: not the client colour.
  HeadlessImage whole = WindowPixels(hwnd);
  ASSERT_EQ(whole.width, 40);
  EXPECT_NE(whole.At(0, 0), expected);
}

TEST_F(Painting, ChildDcIsClippedToTheParentsClientArea) {
  MessageRecorder rec;
  HWND parent = ShownWindow(rec, 0, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 50, 50);
  std::string cls = RecordingClass();
  // Half outside the parent.
  HWND child = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 40, 40, 20, 20, parent, nullptr, nullptr, nullptr);
  PumpMessages();
  HDC dc = GetDC(child);
  // Larger than the child on all sides, so the extent of the fill is decided by clipping alone.
  RECT all{-100, -100, 100, 100};
  FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(child, dc);
  HeadlessImage img = ClientPixels(parent);
  // The visible part of the child is 40 to 49 in both directions. (39, 39) is just outside it,
  // (49, 49) is the parent's last pixel, and (45, 10) shares the child's columns but lies above
  // it.
  EXPECT_EQ(img.At(39, 39), 0x000000u);
  EXPECT_EQ(img.At(40, 40), 0xFFFFFFu);
  EXPECT_EQ(img.At(49, 49), 0xFFFFFFu);
  EXPECT_EQ(img.At(45, 10), 0x000000u);
  DestroyWindow(parent);
}

TEST_F(Painting, ClipChildrenKeepsTheParentsDrawingOffItsChildren) {
  for (DWORD clip : {DWORD{0}, static_cast<DWORD>(WS_CLIPCHILDREN)}) {
    SCOPED_TRACE(clip ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
    MessageRecorder rec;
    HWND parent = ShownWindow(rec, clip, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 50, 50);
    std::string cls = RecordingClass(0, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, nullptr, nullptr, nullptr);
    // The child must have painted itself white before the parent draws; otherwise the clipped case
    // would have nothing to preserve.
    PumpMessages();
    HDC dc = GetDC(parent);
    RECT all{0, 0, 50, 50};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(parent, dc);
    // (15, 15) lies inside the child, which covers 10 to 29. It stays white when the parent's DC
    // leaves out children and turns black when it does not.
    EXPECT_EQ(ClientPixels(parent).At(15, 15), clip ? 0xFFFFFFu : 0x000000u);
    DestroyWindow(parent);
  }
}

TEST_F(Painting, AnExposureErasesAtOnceAndPaintsLater) {
  MessageRecorder rec;
  HWND hwnd = ShownWindow(rec, WS_DLGFRAME);
  // The 10 x 10 corner covers part of the 3 pixel frame and part of the client area, so both
  // WM_NCPAINT and WM_ERASEBKGND are due.
  display().Expose(DisplayWindowOf(hwnd), RECT{0, 0, 10, 10});
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue looks at the display
  EXPECT_MESSAGES(rec.Take({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}), {WM_NCPAINT, WM_ERASEBKGND});
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}), {WM_PAINT});
}

TEST_F(Painting, UpdateWindowPaintsSynchronouslyAndRedrawWindowHonoursItsFlags) {
  MessageRecorder rec;
  HWND hwnd = ShownWindow(rec);
  InvalidateRect(hwnd, nullptr, TRUE);
  // There is no pump here: UpdateWindow sends WM_PAINT straight to the window and returns after it
  // has been handled.
  UpdateWindow(hwnd);
  EXPECT_MESSAGES(rec.Take({WM_PAINT, WM_ERASEBKGND}), {WM_PAINT, WM_ERASEBKGND});
  // RDW_ERASENOW erases at once but leaves the paint pending. The RDW_UPDATENOW call then delivers
  // that paint without a second erase, because the background is already done.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
  EXPECT_MESSAGES(rec.Take({WM_PAINT, WM_ERASEBKGND}), {WM_ERASEBKGND});
  RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
  EXPECT_MESSAGES(rec.Take({WM_PAINT, WM_ERASEBKGND}), {WM_PAINT});
}

}  // namespace
}  // namespace tallix::testing
