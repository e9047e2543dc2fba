// A gtest fixture over the headless display: a clean display and message queue per test, input
// in client coordinates of a window, pumping of pending messages, and read-back of pixels.
// Link tallix_win32_internal and tallix_test_support.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/headless/headless_display.h"
#include "headless_windows.h"

namespace tallix::testing {

using win32::HeadlessDisplay;
using win32::HeadlessImage;
using win32::MouseButton;

// One message seen by a window procedure, for tests that compare message sequences.
struct SeenMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::SetCurrentDisplay(nullptr);
    display().Reset();
    display().SetStallHandler([] {
      ADD_FAILURE() << "a message loop waited with nothing to do (no idle callback, no timer)";
      PostQuitMessage(0);
    });
    DrainMessages();
  }

  void TearDown() override {
    // Windows left over would leak into the next test; destroy them, top-level by top-level.
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top != nullptr;
         top = GetWindow(GetDesktopWindow(), GW_CHILD)) {
      DestroyWindow(top);
    }
    DrainMessages();
    display().Reset();
  }

 public:
  // Helpers are public: tests use them from their own helper classes and lambdas too.
  static HeadlessDisplay& display() { return HeadlessDisplay::Instance(); }

  // Dispatches everything the queue holds now, painting included, without waiting. Returns
  // false if WM_QUIT came out (it is consumed).
  static bool PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return false;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    return true;
  }

  // Like PumpMessages, and discards a pending quit too.
  static void DrainMessages() {
    for (int i = 0; i < 1000 && !PumpMessages(); ++i) {
    }
  }

  static POINT ToScreen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
  }
  // Input at client coordinates of `hwnd`, then pumped.
  static void MoveMouse(HWND hwnd, int x, int y) {
    POINT p = ToScreen(hwnd, {x, y});
    display().MoveMouse(p.x, p.y);
    PumpMessages();
  }
  static void Press(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft) {
    MoveMouse(hwnd, x, y);
    display().PressButton(button);
    PumpMessages();
  }
  static void Release(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft) {
    MoveMouse(hwnd, x, y);
    display().ReleaseButton(button);
    PumpMessages();
  }
  static void Click(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft) {
    Press(hwnd, x, y, button);
    display().ReleaseButton(button);
    PumpMessages();
  }
  static void PressKey(int virtualKey) {
    display().PressKey(virtualKey);
    PumpMessages();
  }
  // Moves virtual time on and delivers the timers that fell due.
  static void AdvanceClock(std::uint32_t ms) {
    display().AdvanceClock(ms);
    PumpMessages();
  }

  static HeadlessImage ClientPixels(HWND hwnd) { return ::tallix::testing::WindowPixels(hwnd, true); }
  static HeadlessImage WindowPixels(HWND hwnd) { return ::tallix::testing::WindowPixels(hwnd, false); }
};

// Records every message a window receives, then passes it on to the procedure it replaced.
// Install with Attach(hwnd) after creation, or use RecordingWndProc as a class procedure (it
// then records and calls DefWindowProcA).
class MessageRecorder {
 public:
  MessageRecorder() { current() = this; }
  ~MessageRecorder() {
    for (auto& [hwnd, proc] : previous_) {
      if (IsWindow(hwnd)) SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    }
    if (current() == this) current() = nullptr;
  }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void Attach(HWND hwnd) {
    previous_.push_back({hwnd, reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                                   hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)))});
  }

  // Messages seen so far, filtered to `only` when it is not empty; then forgotten.
  std::vector<UINT> Take(const std::vector<UINT>& only = {}) {
    std::vector<UINT> out;
    for (const SeenMessage& m : seen_) {
      if (only.empty() || std::find(only.begin(), only.end(), m.message) != only.end()) {
        out.push_back(m.message);
      }
    }
    seen_.clear();
    return out;
  }
  const std::vector<SeenMessage>& seen() const { return seen_; }
  void Clear() { seen_.clear(); }

  // Optional answer for a message instead of passing it on; return true when handled.
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;

  static LRESULT CALLBACK RecordingWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MessageRecorder* self = current();
    LRESULT result = 0;
    if (self != nullptr) {
      self->seen_.push_back({hwnd, msg, wp, lp});
      if (self->handler && self->handler(hwnd, msg, wp, lp, &result)) return result;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }

 private:
  static MessageRecorder*& current() {
    static MessageRecorder* recorder = nullptr;
    return recorder;
  }
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MessageRecorder* self = current();
    WNDPROC next = DefWindowProcA;
    if (self != nullptr) {
      for (auto& [h, proc] : self->previous_) {
        if (h == hwnd) next = proc;
      }
      self->seen_.push_back({hwnd, msg, wp, lp});
      LRESULT result = 0;
      if (self->handler && self->handler(hwnd, msg, wp, lp, &result)) return result;
    }
    return CallWindowProcA(next, hwnd, msg, wp, lp);
  }

  std::vector<std::pair<HWND, WNDPROC>> previous_;
  std::vector<SeenMessage> seen_;
};

// Names of messages for readable failures of sequence comparisons.
inline std::string MessageName(UINT message) {
  switch (message) {
#define TALLIX_MESSAGE_NAME(m) \
  case m:                      \
    return #m;
    TALLIX_MESSAGE_NAME(WM_CREATE) TALLIX_MESSAGE_NAME(WM_DESTROY) TALLIX_MESSAGE_NAME(WM_MOVE)
    TALLIX_MESSAGE_NAME(WM_SIZE) TALLIX_MESSAGE_NAME(WM_ACTIVATE) TALLIX_MESSAGE_NAME(WM_SETFOCUS)
    TALLIX_MESSAGE_NAME(WM_KILLFOCUS) TALLIX_MESSAGE_NAME(WM_ENABLE) TALLIX_MESSAGE_NAME(WM_PAINT)
    TALLIX_MESSAGE_NAME(WM_CLOSE) TALLIX_MESSAGE_NAME(WM_QUIT) TALLIX_MESSAGE_NAME(WM_ERASEBKGND)
    TALLIX_MESSAGE_NAME(WM_SHOWWINDOW) TALLIX_MESSAGE_NAME(WM_ACTIVATEAPP)
    TALLIX_MESSAGE_NAME(WM_CANCELMODE) TALLIX_MESSAGE_NAME(WM_SETCURSOR)
    TALLIX_MESSAGE_NAME(WM_MOUSEACTIVATE) TALLIX_MESSAGE_NAME(WM_GETMINMAXINFO)
    TALLIX_MESSAGE_NAME(WM_WINDOWPOSCHANGING) TALLIX_MESSAGE_NAME(WM_WINDOWPOSCHANGED)
    TALLIX_MESSAGE_NAME(WM_STYLECHANGING) TALLIX_MESSAGE_NAME(WM_STYLECHANGED)
    TALLIX_MESSAGE_NAME(WM_NCCREATE) TALLIX_MESSAGE_NAME(WM_NCDESTROY)
    TALLIX_MESSAGE_NAME(WM_NCCALCSIZE) TALLIX_MESSAGE_NAME(WM_NCHITTEST)
    TALLIX_MESSAGE_NAME(WM_NCPAINT) TALLIX_MESSAGE_NAME(WM_NCACTIVATE)
    TALLIX_MESSAGE_NAME(WM_NCMOUSEMOVE) TALLIX_MESSAGE_NAME(WM_NCLBUTTONDOWN)
    TALLIX_MESSAGE_NAME(WM_NCLBUTTONUP) TALLIX_MESSAGE_NAME(WM_KEYDOWN) TALLIX_MESSAGE_NAME(WM_KEYUP)
    TALLIX_MESSAGE_NAME(WM_CHAR) TALLIX_MESSAGE_NAME(WM_SYSKEYDOWN) TALLIX_MESSAGE_NAME(WM_SYSKEYUP)
    TALLIX_MESSAGE_NAME(WM_SYSCHAR) TALLIX_MESSAGE_NAME(WM_SYSCOMMAND) TALLIX_MESSAGE_NAME(WM_TIMER)
    TALLIX_MESSAGE_NAME(WM_MOUSEMOVE) TALLIX_MESSAGE_NAME(WM_LBUTTONDOWN)
    TALLIX_MESSAGE_NAME(WM_LBUTTONUP) TALLIX_MESSAGE_NAME(WM_LBUTTONDBLCLK)
    TALLIX_MESSAGE_NAME(WM_RBUTTONDOWN) TALLIX_MESSAGE_NAME(WM_RBUTTONUP)
    TALLIX_MESSAGE_NAME(WM_NCRBUTTONDOWN) TALLIX_MESSAGE_NAME(WM_NCRBUTTONUP)
    TALLIX_MESSAGE_NAME(WM_CONTEXTMENU)
    TALLIX_MESSAGE_NAME(WM_PARENTNOTIFY) TALLIX_MESSAGE_NAME(WM_CAPTURECHANGED)
    TALLIX_MESSAGE_NAME(WM_MOVING) TALLIX_MESSAGE_NAME(WM_ENTERSIZEMOVE)
    TALLIX_MESSAGE_NAME(WM_EXITSIZEMOVE) TALLIX_MESSAGE_NAME(WM_MOUSELEAVE)
    TALLIX_MESSAGE_NAME(WM_SETICON) TALLIX_MESSAGE_NAME(WM_SETTEXT) TALLIX_MESSAGE_NAME(WM_COMMAND)
#undef TALLIX_MESSAGE_NAME
    default: {
      char buf[16];
      snprintf(buf, sizeof buf, "0x%04X", message);
      return buf;
    }
  }
}

inline std::string MessageNames(const std::vector<UINT>& messages) {
  std::string out;
  for (UINT m : messages) out += (out.empty() ? "" : " ") + MessageName(m);
  return out;
}

// A fixture's window class under a fixed name: registered by the first test that asks for
// it; classes outlive the tests, so later tests find it already there.
inline LPCSTR FixtureClass(LPCSTR name, WNDPROC proc, HBRUSH background = nullptr) {
  WNDCLASSA existing{};
  if (!GetClassInfoA(nullptr, name, &existing)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    EXPECT_NE(RegisterClassA(&wc), 0);
  }
  return name;
}

// EXPECT_MESSAGES(recorder.Take(), {WM_A, WM_B}) with both sequences printed by name.
#define EXPECT_MESSAGES(actual, ...)                                                     \
  do {                                                                                   \
    const std::vector<UINT> tallix_expected_ = __VA_ARGS__;                              \
    const std::vector<UINT> tallix_actual_ = (actual);                                   \
    EXPECT_EQ(::tallix::testing::MessageNames(tallix_actual_),                           \
              ::tallix::testing::MessageNames(tallix_expected_));                        \
  } while (0)

}  // namespace tallix::testing
