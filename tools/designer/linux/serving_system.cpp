// Serving on Linux: the kernel's generator, SIGINT and SIGTERM taken by one watcher thread,
// and xdg-open for the browser.
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "linux/detached_program.h"
#include "serving_system.h"

namespace tallix::designer {

bool FillRandom(unsigned char* bytes, std::size_t size) {
  std::size_t have = 0;
  while (have < size) {
    const ssize_t n = getrandom(bytes + have, size - have, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    have += static_cast<std::size_t>(n);
  }
  return true;
}

struct EndingRequest::State {
  sigset_t ending;
  std::thread watcher;
  std::atomic<bool> requested = false;
  std::atomic<bool> stopping = false;
};

// Ctrl+C and SIGTERM go to one watcher thread: every other thread, made after this, has them
// blocked. A browser that closes its connection early must not end the program either.
EndingRequest::EndingRequest() : state_(std::make_unique<State>()) {
  sigemptyset(&state_->ending);
  sigaddset(&state_->ending, SIGINT);
  sigaddset(&state_->ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &state_->ending, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

EndingRequest::~EndingRequest() { StopWatching(); }

void EndingRequest::Watch(std::function<void()> onEnding) {
  State* state = state_.get();
  state->watcher = std::thread([state, onEnding = std::move(onEnding)] {
    int signal = 0;
    sigwait(&state->ending, &signal);
    // The wake-up of StopWatching is no request.
    if (state->stopping) return;
    state->requested = true;
    onEnding();
  });
}

void EndingRequest::StopWatching() {
  if (!state_->watcher.joinable()) return;
  // Ended otherwise than by a signal, the watcher is woken to finish.
  state_->stopping = true;
  if (!state_->requested) pthread_kill(state_->watcher.native_handle(), SIGTERM);
  state_->watcher.join();
}

const char* EndingHint() { return "Ctrl+C ends it."; }

// xdg-open with the file as its one argument (no shell), its output away from ours; the child
// is reaped when it ends.
void OpenInBrowser(const std::filesystem::path& file) {
  pid_t child = 0;
  const int error = StartDetached({"xdg-open", file.string()}, false, &child);
  if (error != 0) {
    std::fprintf(stderr, "tallix-designer: cannot start xdg-open; open the address above in a browser\n");
    return;
  }
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

bool IsRegularFile(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace tallix::designer
