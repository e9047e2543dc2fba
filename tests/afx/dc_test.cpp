// The DC and GDI object wrappers release exactly what they acquired: no GDI object outlives a
// scope that used them, and temporary wrappers never release anything.
#include <gtest/gtest.h>

#include <functional>

#include "afx_test_support.h"
#include "gdi/surface_dc.h"
#include "headless_fixture.h"

namespace {

using tallix::win32::LiveGdiObjectCount;

// Runs code that uses device contexts and GDI objects, then checks the handles or the number of
// live objects once the wrappers are gone. Most cases are closures in one table, and a single loop
// counts objects around each. The fixture gives them a visible window, whose WM_PAINT handler
// calls whatever function the test has stored there, so a case can supply its own painting code.
class CPaintingWindow : public CWnd {
 public:
  std::function<void(CWnd*)> paint;

 protected:
  afx_msg void OnPaint() {
    // Calling an empty std::function throws, and the window is already visible before a test
    // stores one.
    if (paint) paint(this);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWindow, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class DcWrapperTest : public tallix::testing::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    ASSERT_TRUE(window.CreateEx(0, afx_test::RecordingClass(), "w", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, NULL, NULL));
    PumpMessages();
  }
  CPaintingWindow window;
};

TEST_F(DcWrapperTest, ScopesLeaveNoGdiObjectBehind) {
  struct Case {
    const char* name;
    std::function<void()> use;
  } cases[] = {
      {"client dc", [&] {
         CClientDC dc(&window);
         // A failed ASSERT returns from this lambda only, so the loop still compares the counts.
         ASSERT_NE(dc.GetSafeHdc(), nullptr);
         dc.FillSolidRect(0, 0, 10, 10, RGB(1, 2, 3));
       }},
      {"window dc", [&] {
         CWindowDC dc(&window);
         ASSERT_NE(dc.GetSafeHdc(), nullptr);
       }},
      {"screen dc", [] {
         CClientDC dc(NULL);
         ASSERT_NE(dc.GetSafeHdc(), nullptr);
       }},
      {"paint dc in WM_PAINT", [&] {
         bool painted = false;
         window.paint = [&](CWnd* w) {
           CPaintDC dc(w);
           painted = dc.GetSafeHdc() != NULL;
         };
         window.Invalidate();
         // UpdateWindow sends WM_PAINT directly instead of queuing it, so painted is set by the
         // time it returns.
         window.UpdateWindow();
         // The closure refers to the local painted, so it must not stay behind for a later
         // WM_PAINT.
         window.paint = nullptr;
         EXPECT_TRUE(painted);
       }},
      {"memory dc with a bitmap selected and put back", [&] {
         CClientDC screen(&window);
         CDC memory;
         ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
         CBitmap bitmap;
         ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 8, 8));
         CBitmap* previous = memory.SelectObject(&bitmap);
         ASSERT_NE(previous, nullptr);
         memory.FillSolidRect(0, 0, 8, 8, RGB(255, 0, 0));
         EXPECT_TRUE(screen.BitBlt(0, 0, 8, 8, &memory, 0, 0, SRCCOPY));
         // bitmap is declared after memory and so destroyed first; it has to be out of the context
         // by then, since a GDI object must not be deleted while selected.
         memory.SelectObject(previous);
       }},
      {"memory dc destroyed with its bitmap still selected", [&] {
         CDC memory;
         ASSERT_TRUE(memory.CreateCompatibleDC(NULL));
         CBitmap bitmap;
         ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 1, NULL));
         memory.SelectObject(&bitmap);
         memory.DeleteDC();  // the context lets go of the bitmap, which the wrapper then deletes
       }},
      {"temporary wrappers", [&] {
         HDC raw = CreateCompatibleDC(NULL);
         CDC* wrapped = CDC::FromHandle(raw);
         EXPECT_EQ(CDC::FromHandle(raw), wrapped);
         wrapped->SetBkMode(TRANSPARENT);
         CGdiObject::FromHandle(GetStockObject(BLACK_BRUSH));
         // wrapped is dangling after this call, which is why the mode is read back through raw.
         AfxFreeTempMaps();
         EXPECT_EQ(GetBkMode(raw), TRANSPARENT);  // the context outlived its wrapper
         DeleteDC(raw);
       }},
      {"detached bitmap is the caller's", [] {
         CBitmap bitmap;
         ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 1, NULL));
         HGDIOBJ kept = bitmap.Detach();
         { CBitmap other; }
         EXPECT_NE(GetObjectType(kept), 0u);
         DeleteObject(kept);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counted anew for each case, so a leak is reported under the case that caused it and not
    // under later ones.
    const std::size_t before = LiveGdiObjectCount();
    c.use();
    AfxFreeTempMaps();
    EXPECT_EQ(LiveGdiObjectCount(), before);
  }
}

TEST_F(DcWrapperTest, SelectedOutObjectStaysUsableAcrossIdle) {
  // A control keeps the bitmap SelectObject handed back, to select it again much later.
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(NULL));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 1, NULL));
  CGdiObject* previous = memory.SelectObject(&bitmap);
  ASSERT_NE(previous, nullptr);
  const HGDIOBJ previousHandle = previous->GetSafeHandle();
  AfxFreeTempMaps();
  EXPECT_EQ(previous->GetSafeHandle(), previousHandle);
  // Selecting an object returns the one it replaces, so getting bitmap back proves the old handle
  // was still selectable. It also frees bitmap from the context before its destructor runs.
  EXPECT_EQ(CDC::SelectGdiObject(memory.GetSafeHdc(), previous->GetSafeHandle())->GetSafeHandle(),
            bitmap.GetSafeHandle());
}

TEST_F(DcWrapperTest, StockObjectWrapperNeverDeletesTheStockObject) {
  const HGDIOBJ stock = GetStockObject(WHITE_BRUSH);
  {
    CBrush brush;
    ASSERT_TRUE(brush.CreateStockObject(WHITE_BRUSH));
  }
  EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_BRUSH));
}

}  // namespace
