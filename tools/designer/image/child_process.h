// A program run with an argument vector, never through a shell, so that no name or label given
// to it can be read as anything but one argument. Its output and error output come back as lines
// through one pipe; however the run ends, the program is stopped and reaped.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "unique_fd.h"

namespace tallix::designer {

class ChildProcess {
 public:
  // Starts arguments[0] (looked up on PATH when it holds no '/') with the arguments, this
  // process's environment with `environmentChanges` ("NAME=VALUE") put over it, and nothing to
  // read on its input. Signals the caller blocks or ignores are back at their defaults in the
  // program. Null, with `error` set to the errno, when it cannot be started.
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments,
                                             const std::vector<std::string>& environmentChanges, int* error);

  ~ChildProcess();  // stops the program if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits at most `timeoutMs` for output and answers the lines completed by it, split at '\n'
  // or '\r' (a progress line rewritten in place ends with '\r'), without their ends and without
  // empty ones. `ended` turns true once the program's output has ended; what was left of a last
  // line without its end is answered then.
  std::vector<std::string> ReadLines(int timeoutMs, bool* ended);

  // Waits until the program ends; its wait status.
  int Wait();

  // Asks the program to end (SIGTERM), ends it (SIGKILL) if it has not within a second, and
  // reaps it.
  void Stop();

 private:
  ChildProcess(pid_t pid, UniqueFd output) : pid_(pid), output_(std::move(output)) {}

  pid_t pid_;
  UniqueFd output_;
  std::string pending_;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace tallix::designer
