// The one thread's message queue: posted messages, input messages made from display events,
// the quit flag, synthesised WM_PAINT and WM_TIMER, and direct calls to window procedures.
#pragma once

#include <windows.h>

#include <cstdint>

#include "user/window_registry.h"

namespace tallix::win32 {

// Calls the window's procedure unless the window is gone (or past WM_NCDESTROY): then 0.
LRESULT SendToWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Like SendToWindow, but also reaches a window during its own destruction messages.
LRESULT SendDuringDestruction(Window* w, UINT msg, WPARAM wp, LPARAM lp);

// Queues an input message (mouse or keyboard) behind the other input.
void QueueInputMessage(const MSG& msg);
// Drops everything queued for a window that is going away, and its timers.
void ForgetMessagesFor(HWND hwnd);

std::uint32_t NowMs();

// Runs one wait of the message loop: presents what was painted, then lets the display block
// until input or the next timer.
void WaitForInput();

}  // namespace tallix::win32
