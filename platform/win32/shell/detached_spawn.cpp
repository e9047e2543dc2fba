// The double fork: a fork()ed intermediate posix_spawn()s the program with POSIX_SPAWN_SETSID,
// reports the outcome through a close-on-exec pipe and exits at once; we reap the
// intermediate. Asked to watch the program, the intermediate first waits for it and reports
// how it ended; the caller waits for that report only briefly and, when it is late, ends the
// intermediate, so the program carries on as the system's child. Everything the intermediate needs is built before the fork, so between fork
// and _exit it calls only posix_spawn, write and _exit.
#include "shell/detached_spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

extern char** environ;

namespace tallix::win32 {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attr_);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                         POSIX_SPAWN_SETSIGDEF);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr_, &none);
    // Whatever this process ignores or catches, the program starts with the defaults.
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigdefault(&attr_, &all);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

class SpawnFileActions {
 public:
  SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;
  int ChangeDirectory(const std::string& dir) {
    return posix_spawn_file_actions_addchdir_np(&actions_, dir.c_str());
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// One int from the pipe, waiting at most `timeoutMs` (negative: as long as it takes); nullopt
// when none came: the time ran out, or the writer ended without writing.
std::optional<int> ReadInt(int fd, int timeoutMs) {
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int wait = -1;
    if (timeoutMs >= 0) {
      struct timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      const long elapsed = (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
      if (elapsed >= timeoutMs) return std::nullopt;
      wait = static_cast<int>(timeoutMs - elapsed);
    }
    struct pollfd readable = {fd, POLLIN, 0};
    const int ready = poll(&readable, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    int value = 0;
    ssize_t got;
    do {
      got = read(fd, &value, sizeof value);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof value)) return std::nullopt;
    return value;
  }
}

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

SpawnOutcome SpawnDetached(const SpawnRequest& request) {
  SpawnOutcome outcome;
  if (request.program.empty()) {
    outcome.error = ENOENT;
    return outcome;
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(request.program.c_str()));
  for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  SpawnAttributes attributes;
  SpawnFileActions actions;
  if (!request.workingDirectory.empty()) {
    if (int error = actions.ChangeDirectory(request.workingDirectory)) {
      outcome.error = error;
      return outcome;
    }
  }

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    outcome.error = errno;
    return outcome;
  }
  FileDescriptor readEnd(fds[0]);
  FileDescriptor writeEnd(fds[1]);
  const bool watch = request.waitForExitMs > 0;

  const pid_t intermediate = fork();
  if (intermediate < 0) {
    outcome.error = errno;
    return outcome;
  }
  if (intermediate == 0) {
    pid_t program = 0;
    int error = posix_spawn(&program, request.program.c_str(), actions.get(), attributes.get(),
                            argv.data(), environ);
    ssize_t ignored = write(writeEnd.get(), &error, sizeof error);
    if (error == 0 && watch) {
      // The program is this process's child: its end is told through the pipe. Should the
      // caller stop waiting first, it ends this process, and the program is the system's.
      int status = 0;
      while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
      }
      ignored = write(writeEnd.get(), &status, sizeof status);
    }
    (void)ignored;
    _exit(0);
  }
  writeEnd.Close();
  outcome.error = ReadInt(readEnd.get(), -1).value_or(ECHILD);
  if (outcome.error == 0 && watch) {
    if (std::optional<int> status = ReadInt(readEnd.get(), request.waitForExitMs)) {
      outcome.ended = true;
      outcome.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
    } else {
      kill(intermediate, SIGKILL);
    }
  }
  while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
  }
  return outcome;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name.empty()) return {};
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    // An empty entry of PATH means the current directory. The path is built by appending:
    // gcc 12 warns falsely (-Wrestrict, GCC bug 105329) when a one-character literal is
    // assigned to a std::string.
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate += '/';
    candidate += name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

}  // namespace tallix::win32
