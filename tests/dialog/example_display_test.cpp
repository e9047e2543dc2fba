// The example dialog on a real X display, driven with xdotool: the tooltip appears over the
// owner-drawn button after resting there, a click reaches the dialog and hides the tip, and
// Enter ends the dialog through its default button.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include "x11_probe.h"

#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

// POSIX leaves this declaration to the program. Passing it to posix_spawn hands the child the
// test's DISPLAY.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Owns one child and the read end of its standard output. Start comes first and once, ReadLine
// takes lines in order, and Wait reaps the child; if a failed assertion skips Wait, the destructor
// kills and reaps it.
class ExampleProcess {
 public:
  ~ExampleProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  bool Start(const char* path) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {const_cast<char*>(path), nullptr};
    const int error = posix_spawn(&pid_, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never report end of file after the child
    // exits.
    close(fds[1]);
    out_ = fds[0];
    return error == 0;
  }
  // The next line of its output, or "" after `seconds`.
  std::string ReadLine(int seconds = 10) {
    // One deadline covers every poll, so output that trickles in without a newline cannot stretch
    // the wait.
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (true) {
      const size_t newline = buffer_.find('\n');
      if (newline != std::string::npos) {
        std::string line = buffer_.substr(0, newline);
        // Text past the newline stays for the next call. If one read brings two lines, the second
        // is served without touching the pipe.
        buffer_.erase(0, newline + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return "";
      pollfd p = {out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) return "";
      char chunk[256];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  int Wait() {
    int status = -1;
    waitpid(pid_, &status, 0);
    // The system may reuse the ID once the child is reaped, so the destructor must not signal it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

bool WaitFor(const std::function<bool()>& condition, int ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Checks once more after the deadline, so a condition met during the final sleep still counts.
  return condition();
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(ExampleDialogOnDisplay, TooltipClickAndEnter) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  X11Probe x;
  if (!x.ok()) GTEST_SKIP() << "cannot open the display";
  // The face of a tooltip under visual styles.
  const unsigned long infoPixel = 0xFFFFFF;

  // Parks the pointer near the screen's corner before the example starts, so the later move is
  // what brings it onto the button.
  Shell("xdotool mousemove 5 5");
  ExampleProcess example;
  ASSERT_TRUE(example.Start(TALLIX_EXAMPLE_PATH));
  std::istringstream line(example.ReadLine());
  std::string word;
  long left = 0, top = 0, right = 0, bottom = 0;
  line >> word >> left >> top >> right >> bottom;
  // A timeout gives an empty line, which leaves word empty and fails here, before the zero
  // coordinates are used.
  ASSERT_EQ(word, "button");
  ASSERT_GT(right - left, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the dialog maps and paints
  // Without this, a matching window already on the display would pass for the tooltip below.
  EXPECT_FALSE(x.PopupWithColour(infoPixel));

  Shell("xdotool mousemove " + std::to_string(left + 20) + " " + std::to_string(top + 10));
  EXPECT_TRUE(WaitFor([&] { return x.PopupWithColour(infoPixel); }, 4000)) << "no tooltip after resting";

  Shell("xdotool click 1");
  EXPECT_EQ(example.ReadLine(), "clicked 1");
  EXPECT_TRUE(WaitFor([&] { return !x.PopupWithColour(infoPixel); }, 2000)) << "the click left the tip up";

  Shell("xdotool key Return");
  EXPECT_EQ(example.ReadLine(), "ended 1");
  EXPECT_EQ(example.Wait(), 0);
}

}  // namespace
