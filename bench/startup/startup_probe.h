// What the start-up benchmark needs from X and from processes: a private Xvfb (so that the
// runs neither disturb nor are disturbed by tests on a shared display), a watch on the first
// frame a process shows, the Enter key that closes it, and what the process used.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tallix::bench {

class PrivateXServer {
 public:
  PrivateXServer();  // starts Xvfb on a free display number; throws on failure
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& name() const { return name_; }
  Display* display() const { return display_; }

 private:
  pid_t server_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// The pixels of a window as the screen shows them.
struct WindowImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // 32-bit ZPixmap rows
  bool operator==(const WindowImage&) const = default;
};

struct StartupRun {
  double secondsToFrame = 0;    // from spawning to the expected frame on the screen
  double processorSeconds = 0;  // user and system time of the whole run, closing included
  double peakMegabytes = 0;     // the process's maximum resident set
  WindowImage frame;            // what was on the screen at that moment
};

// Spawns argv on the server's display (stdout and stderr to /dev/null), waits for a mapped
// top-level window of the process whose content equals `expected` (or, without one, that
// has stayed unchanged for `settle`), gives that window the keyboard and presses Enter, and
// collects what the process used once it has ended. Throws on a timeout, if the process ends
// by itself before its frame, or if Enter does not end it.
StartupRun MeasureStartup(const PrivateXServer& server, const std::vector<std::string>& argv,
                          const std::optional<WindowImage>& expected,
                          std::chrono::milliseconds settle = std::chrono::milliseconds(1500),
                          std::chrono::seconds timeout = std::chrono::seconds(30));

}  // namespace tallix::bench
