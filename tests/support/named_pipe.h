// A named pipe (FIFO) where a file is expected, and a way to call code that must not wait on
// it: should the call block anyway, the pipe is opened from the other end, which ends the wait,
// and the test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace tallix::testing {

class NamedPipe {
 public:
  explicit NamedPipe(std::string path) : path_(std::move(path)) { made_ = mkfifo(path_.c_str(), 0600) == 0; }
  ~NamedPipe() { unlink(path_.c_str()); }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  bool made() const { return made_; }

  // Runs `call` and returns true when it came back within `limit` without help. When it did
  // not, a writer opens and closes the pipe (a blocked reader then sees its end) until the
  // call returns, and the answer is false.
  template <typename Call>
  bool ReturnsWithoutWaiting(Call call, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(limit) == std::future_status::ready) return true;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) close(writer);
    }
    return false;
  }

 private:
  std::string path_;
  bool made_ = false;
};

}  // namespace tallix::testing
