// The tooltip with injected time: it shows after the pointer rests over the tool for the
// initial delay, and hides on leaving, on a press and after the pop-up delay.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include "control_test_support.h"

namespace tallix::test {
namespace {

class TooltipTest : public ControlParentFixture {
 protected:
  void SetUp() override {
    ControlParentFixture::SetUp();
    tool_ = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 20, 100, 40, parent_,
                            reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // The owner relays every message of the tool, as a class library's PreTranslateMessage does.
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(tool_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayingProc)));
    tip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0, 0, 0, 0, 0, parent_, nullptr, nullptr, nullptr);
    ASSERT_NE(tip_, nullptr);
    current() = this;
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = tool_;
    info.uId = 1;
    info.rect = {0, 0, 70, 30};  // only the top-left part of the button
    info.lpszText = const_cast<LPSTR>(text_.c_str());
    ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
    SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, 400);
    SendMessageA(tip_, TTM_ACTIVATE, TRUE, 0);
  }
  void TearDown() override {
    current() = nullptr;
    ControlParentFixture::TearDown();
  }

  static TooltipTest*& current() {
    static TooltipTest* test = nullptr;
    return test;
  }
  static LRESULT CALLBACK RelayingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    TooltipTest* self = current();
    if (self != nullptr && msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) {
      MSG relayed = {hwnd, msg, wp, lp, 0, {}};
      GetCursorPos(&relayed.pt);
      SendMessageA(self->tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    return CallWindowProcA(self ? self->previous_ : DefWindowProcA, hwnd, msg, wp, lp);
  }

  bool TipShown() const { return IsWindowVisible(tip_) != FALSE; }

  HWND tool_ = nullptr;
  HWND tip_ = nullptr;
  WNDPROC previous_ = nullptr;
  std::string text_ = Cp936Text();
  static std::string Cp936Text() { return "\xCD\xCB\xB3\xF6 exit"; }  // 退出 exit
};

TEST_F(TooltipTest, DelaysFollowTheDoubleClickTime) {
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), static_cast<LRESULT>(GetDoubleClickTime()));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), static_cast<LRESULT>(GetDoubleClickTime() * 10));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(TooltipTest, ShowsAfterRestingAndHidesAfterThePopupTime) {
  MoveMouse(tool_, 10, 10);
  AdvanceClock(GetDoubleClickTime() - 100);
  EXPECT_FALSE(TipShown());
  AdvanceClock(150);
  ASSERT_TRUE(TipShown());
  // A top-level popup, not a child, and not the active window.
  EXPECT_EQ(GetAncestor(tip_, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(tip_, GW_OWNER), parent_);
  EXPECT_NE(GetActiveWindow(), tip_);
  AdvanceClock(GetDoubleClickTime() * 10 + 200);
  EXPECT_FALSE(TipShown());
  // Not again while the pointer stays on the same tool.
  AdvanceClock(2000);
  EXPECT_FALSE(TipShown());
}

TEST_F(TooltipTest, HidesOnLeavingTheToolRectangleAndOnAPress) {
  MoveMouse(tool_, 10, 10);
  AdvanceClock(600);
  ASSERT_TRUE(TipShown());
  MoveMouse(tool_, 90, 35);  // still on the button, outside the tool's rectangle
  EXPECT_FALSE(TipShown());

  MoveMouse(tool_, 12, 12);
  AdvanceClock(600);
  ASSERT_TRUE(TipShown());
  Press(tool_, 12, 12);
  EXPECT_FALSE(TipShown());
  Release(tool_, 12, 12);
  AdvanceClock(1000);
  EXPECT_FALSE(TipShown());
}

TEST_F(TooltipTest, LeavingToTheParentHidesWithoutRelayedMessages) {
  MoveMouse(tool_, 10, 10);
  AdvanceClock(600);
  ASSERT_TRUE(TipShown());
  MoveMouse(parent_, 250, 150);  // the parent relays nothing
  AdvanceClock(200);
  EXPECT_FALSE(TipShown());
}

TEST_F(TooltipTest, InactiveShowsNothingAndTextUpdatesInPlace) {
  SendMessageA(tip_, TTM_ACTIVATE, FALSE, 0);
  MoveMouse(tool_, 10, 10);
  AdvanceClock(1000);
  EXPECT_FALSE(TipShown());

  SendMessageA(tip_, TTM_ACTIVATE, TRUE, 0);
  TOOLINFOA info{};
  info.cbSize = sizeof info;
  info.hwnd = tool_;
  info.uId = 1;
  info.lpszText = const_cast<LPSTR>("a much longer text that should wrap at the maximum width of the tip, twice "
                                    "over, because it goes on and on and on and on and on and on");
  SendMessageA(tip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
  MoveMouse(tool_, 11, 11);
  AdvanceClock(1000);
  ASSERT_TRUE(TipShown());
  RECT rect;
  GetWindowRect(tip_, &rect);
  EXPECT_LE(rect.right - rect.left, 400 + 12);
  EXPECT_GT(rect.bottom - rect.top, 30);  // wrapped onto several lines
}

TEST_F(TooltipTest, DrawsTheThemedLookBelowThePointer) {
  // Colours set by the program have no effect under visual styles.
  SendMessageA(tip_, TTM_SETTIPBKCOLOR, RGB(255, 255, 0), 0);
  SendMessageA(tip_, TTM_SETTIPTEXTCOLOR, RGB(255, 0, 0), 0);
  MoveMouse(tool_, 10, 10);
  AdvanceClock(600);
  ASSERT_TRUE(TipShown());

  // The text area starts 20 pixels below the pointer, 2 pixels inside a 1-pixel frame.
  RECT text{0, 0, 400, 0};
  HDC dc = GetDC(tip_);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &text, DT_CALCRECT | DT_WORDBREAK);
  SelectObject(dc, old);
  ReleaseDC(tip_, dc);
  POINT pointer;
  GetCursorPos(&pointer);
  RECT rect;
  GetWindowRect(tip_, &rect);
  EXPECT_EQ(rect.left, pointer.x - 1);
  EXPECT_EQ(rect.top, pointer.y + 19);
  EXPECT_EQ(rect.right - rect.left, text.right + 6);
  EXPECT_EQ(rect.bottom - rect.top, text.bottom + 6);

  const tallix::win32::HeadlessImage pixels = WindowPixels(tip_);
  ASSERT_EQ(pixels.width, rect.right - rect.left);
  constexpr uint32_t kFrame = 0x767676, kFace = 0xFFFFFF, kText = 0x575757;
  const struct {
    int x, y;
    uint32_t colour;
  } kSamples[] = {
      {0, 0, kFrame}, {pixels.width - 1, 0, kFrame}, {0, pixels.height - 1, kFrame},
      {pixels.width - 1, pixels.height - 1, kFrame}, {pixels.width / 2, 0, kFrame},
      {1, 1, kFace}, {2, 2, kFace}, {pixels.width - 2, pixels.height - 2, kFace},
  };
  for (const auto& sample : kSamples) {
    SCOPED_TRACE(std::to_string(sample.x) + ", " + std::to_string(sample.y));
    EXPECT_EQ(pixels.At(sample.x, sample.y), sample.colour);
  }
  // The text is drawn in the theme's grey (its smoothed edges blend it with the face), nowhere
  // in the colours the program set: inside the frame every pixel is a grey between the two.
  uint32_t darkest = kFace;
  for (int y = 1; y < pixels.height - 1; ++y) {
    for (int x = 1; x < pixels.width - 1; ++x) {
      const uint32_t p = pixels.At(x, y);
      const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r != g || g != b || r < (kText & 0xFF)) {
        ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex << p;
        return;
      }
      darkest = std::min(darkest, p);
    }
  }
  // A small font's strokes never quite cover a whole pixel: the darkest is near the ink.
  EXPECT_LE(darkest & 0xFF, (kText & 0xFF) + 16);
}

}  // namespace
}  // namespace tallix::test
