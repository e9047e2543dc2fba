// The headless display as tests use it: idle callbacks drive loops that never return to the
// test, a stall is reported instead of hanging, and pixels are read back where they were drawn.
#include "headless_fixture.h"

namespace tallix::testing {
namespace {

class HeadlessDisplayTest : public HeadlessFixture {};

LRESULT CALLBACK RedProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{2, 3, 5, 7};
    FillRect(dc, &r, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST_F(HeadlessDisplayTest, ReadsBackWhatWasPaintedAtClientCoordinates) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = RedProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "RedClass";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME, "RedClass", "", WS_POPUP | WS_VISIBLE, 5, 5, 16, 16, nullptr,
                              nullptr, nullptr, nullptr);
  PumpMessages();
  HeadlessImage client = ClientPixels(hwnd);
  ASSERT_EQ(client.width, 10);
  ASSERT_EQ(client.height, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      bool red = x >= 2 && x < 5 && y >= 3 && y < 7;
      ASSERT_EQ(client.At(x, y), red ? 0xFF0000u : 0xFFFFFFu) << "at " << x << "," << y;
    }
  }
  EXPECT_EQ(WindowPixels(hwnd).width, 16);
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_EQ(ClientPixels(hwnd).width, 0);  // nothing shown, nothing to read
  DestroyWindow(hwnd);
}

TEST_F(HeadlessDisplayTest, IdleCallbacksRunOnePerWaitAndAStallIsReported) {
  std::vector<int> order;
  display().WhenIdle([&] { order.push_back(1); });
  display().WhenIdle([&] {
    order.push_back(2);
    PostQuitMessage(0);
  });
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  int stalls = 0;
  display().SetStallHandler([&] {
    ++stalls;
    PostQuitMessage(0);
  });
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(stalls, 1);
}

}  // namespace
}  // namespace tallix::testing
