#include "startup_probe.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tallix::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The program in argv[0] must be given as a path, since posix_spawn does not search PATH. The
// inherited DISPLAY is dropped so that the one in extraEnv is the only one the child can find.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) envStrings.emplace_back(*e);
  }
  envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
  // Pointers are taken only once envStrings is complete: adding a string later could move the
  // others and leave these dangling.
  std::vector<char*> env;
  for (std::string& e : envStrings) env.push_back(e.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // The error comes back as the return value, not through errno.
  const int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(err));
  return pid;
}

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

// Also right for a process that has already ended: the signal then does nothing and waitpid
// collects it.
void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Waits up to `timeout` for the process to end by itself; fills in what it used.
bool Reap(pid_t pid, std::chrono::milliseconds timeout, StartupRun& run) {
  const Clock::time_point end = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage(RUSAGE_CHILDREN) would mix in
    // earlier runs and Xvfb servers already reaped.
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) {
      run.processorSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
      run.peakMegabytes = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
      return true;
    }
    // Tested after wait4, so the process is looked at at least once whatever the timeout.
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Gives the window the keyboard and presses and releases Enter on it, as a user would.
void PressEnter(Display* display, Window window) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XKeyEvent key{};
  key.display = display;
  key.window = window;
  key.root = DefaultRootWindow(display);
  key.subwindow = None;
  key.time = CurrentTime;
  key.same_screen = True;
  key.keycode = XKeysymToKeycode(display, XK_Return);
  for (int type : {KeyPress, KeyRelease}) {
    key.type = type;
    XEvent event{};
    event.xkey = key;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  // The requests may still sit in Xlib's buffer, and Reap makes no X call that would send them.
  XFlush(display);
}

// Whether the process has ended, leaving it to be reaped (and its usage read) later.
bool Exited(pid_t pid) {
  siginfo_t info{};
  // waitid also returns 0 when the child is still running; si_pid then stays 0, which tells the
  // two apart. WNOWAIT keeps the ended child for wait4.
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// A viewable top-level window whose _NET_WM_PID is pid (no window manager: the top-level
// windows are the root's children).
Window FindShownWindow(Display* display, pid_t pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable) {
      continue;
    }
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // Xlib hands out 32-bit property items as an array of long, hence the cast to unsigned long
    // even where long has 64 bits.
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                           &format, &items, &after, &data) == Success &&
        data != nullptr && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
      found = children[i];
    }
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Xlib's default handler ends the process on an error. A window may vanish between being listed
// and being queried; with this handler the failing call just reports failure and polling goes on.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::optional<WindowImage> Grab(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  WindowImage result;
  result.width = attributes.width;
  result.height = attributes.height;
  const size_t rowBytes = static_cast<size_t>(attributes.width) * 4;
  result.pixels.resize(rowBytes * attributes.height);
  // Rows are copied one by one because bytes_per_line may include padding; the packed result lets
  // two images be compared as plain vectors.
  for (int y = 0; y < attributes.height; ++y) {
    std::memcpy(&result.pixels[y * rowBytes], image->data + y * image->bytes_per_line, rowBytes);
  }
  XDestroyImage(image);
  return result;
}

}  // namespace

namespace {

// Whether the X server of display `n` is process `pid`, as its lock file says.
bool HoldsLock(int n, pid_t pid) {
  std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
  long holder = 0;
  return static_cast<bool>(lock >> holder) && holder == pid;
}

}  // namespace

PrivateXServer::PrivateXServer() {
  XSetErrorHandler(IgnoreXErrors);
  for (int n = 130; n < 170 && display_ == nullptr; ++n) {
    // A display in use is left to Xvfb to refuse (it ends at once and the next number is
    // tried): lock files of servers that were killed stay behind and would use up the range.
    name_ = std::string(1, ':').append(std::to_string(n));  // not ":" + ...: a false -Wrestrict in gcc 12
    server_ = Spawn({"/usr/bin/Xvfb", name_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {});
    for (int i = 0; i < 100 && display_ == nullptr; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (Exited(server_)) break;
      // Only our own server: another benchmark starting at the same moment may hold the number,
      // and would take its server away from under us when it ends.
      if (!HoldsLock(n, server_)) continue;
      display_ = XOpenDisplay(name_.c_str());
    }
    if (display_ == nullptr) {
      kill(server_, SIGKILL);
      waitpid(server_, nullptr, 0);
      server_ = -1;
    }
  }
  if (display_ == nullptr) throw std::runtime_error("cannot start a private Xvfb");
  // The pointer rests in a corner, away from any button.
  XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, 0, 0);
  XSync(display_, False);
}

PrivateXServer::~PrivateXServer() {
  // Closed while the server still runs, as Xlib ends the process when it finds its connection
  // broken.
  if (display_ != nullptr) XCloseDisplay(display_);
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

StartupRun MeasureStartup(const PrivateXServer& server, const std::vector<std::string>& argv,
                          const std::optional<WindowImage>& expected,
                          std::chrono::milliseconds settle, std::chrono::seconds timeout) {
  Display* display = server.display();
  const Clock::time_point start = Clock::now();
  const pid_t pid = Spawn(argv, {"DISPLAY=" + server.name()});
  StartupRun run;
  std::optional<WindowImage> last;
  Clock::time_point lastChange = start;
  Window shown = 0;
  for (;;) {
    const Clock::time_point now = Clock::now();
    // This limit covers only the wait for the frame; closing has its own ten seconds below.
    if (now - start > timeout) {
      KillAndReap(pid);
      throw std::runtime_error(argv[0] + ": no expected frame in time");
    }
    if (Exited(pid)) {
      KillAndReap(pid);
      throw std::runtime_error(argv[0] + " ended by itself");
    }
    const Window window = FindShownWindow(display, pid);
    std::optional<WindowImage> image = window != 0 ? Grab(display, window) : std::nullopt;
    if (image) {
      if (expected) {
        if (*image == *expected) {
          run.secondsToFrame = std::chrono::duration<double>(Clock::now() - start).count();
          run.frame = std::move(*image);
          shown = window;
          break;
        }
      } else {
        // Each change restarts the settling period, and the first image counts as a change.
        if (!last || !(*last == *image)) {
          last = std::move(image);
          lastChange = now;
        } else if (now - lastChange >= settle) {
          // The settling period is left out: with a last change at 200 ms and a settle of 1500 ms,
          // the loop ends near 1700 ms but 0.2 s is reported.
          run.secondsToFrame = std::chrono::duration<double>(lastChange - start).count();
          run.frame = std::move(*last);
          shown = window;
          break;
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  PressEnter(display, shown);
  if (!Reap(pid, std::chrono::seconds(10), run)) {
    KillAndReap(pid);
    throw std::runtime_error(argv[0] + " did not end on Enter");
  }
  // Let the server forget the ended client's windows before the next run.
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return run;
}

}  // namespace tallix::bench
