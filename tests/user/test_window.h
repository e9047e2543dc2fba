// A registered class whose procedure records messages, and small creation helpers.
#pragma once

#include <windows.h>

#include <string>

#include "headless_fixture.h"

namespace tallix::testing {

inline std::string RecordingClass(UINT style = 0, HBRUSH background = nullptr) {
  static int counter = 0;
  std::string name = "Recording" + std::to_string(++counter);
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = MessageRecorder::RecordingWndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = background;
  wc.lpszClassName = name.c_str();
  EXPECT_NE(RegisterClassA(&wc), 0);
  return name;
}

}  // namespace tallix::testing
