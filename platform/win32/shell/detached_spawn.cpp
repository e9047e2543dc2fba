// The double fork: a fork()ed intermediate posix_spawn()s the program with POSIX_SPAWN_SETSID,
// reports the outcome through a close-on-exec pipe and exits at once; we reap the
// intermediate. Asked to watch the program, the intermediate first waits for it and reports
// how it ended; the caller waits for that report only briefly and, when it is late, ends the
// intermediate, so the program carries on as the system's child. Everything the intermediate
// needs is built before the fork, so between fork and _exit it calls only posix_spawn,
// close_range, close, write, waitpid and _exit.
//
// A program watched past the wait is spawned by us directly instead: an intermediate kept for
// as long as the program runs would be a copy of this whole process, whose pages the system
// must then keep twice as this process changes them.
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
  // Input from /dev/null, our output and error, and nothing else: a descriptor the program
  // inherited would stay open for as long as it runs, and whoever reads the other end of a
  // pipe of ours (a terminal, a test harness) would wait for the program to end.
  int StandardStreamsOnly() {
    if (int error = posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0)) {
      return error;
    }
    return posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

long ElapsedMs(const struct timespec& start) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L;
}

// One int from the pipe, waiting at most `timeoutMs` (negative: as long as it takes); nullopt
// when none came: the time ran out, or the writer ended without writing.
std::optional<int> ReadInt(int fd, int timeoutMs) {
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int wait = -1;
    if (timeoutMs >= 0) {
      const long elapsed = ElapsedMs(start);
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

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Between fork and _exit: the intermediate, which may wait as long as the program runs, keeps
// only the pipe it reports through. `highest` is the last descriptor to try when the system
// has no close_range.
void CloseAllBut(int keep, int highest) {
  const unsigned k = static_cast<unsigned>(keep);
  if ((k == 0 || close_range(0, k - 1, 0) == 0) && close_range(k + 1, ~0U, 0) == 0) return;
  for (int fd = 0; fd <= highest; ++fd) {
    if (fd != keep) close(fd);
  }
}

void SleepMs(long ms) {
  struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// The program as our own child, waited for up to request.waitForExitMs and, when it is still
// running then, handed back to be asked later.
SpawnOutcome SpawnWatched(const SpawnRequest& request, const SpawnFileActions& actions,
                          const SpawnAttributes& attributes, char* const* argv) {
  SpawnOutcome outcome;
  pid_t program = 0;
  outcome.error = posix_spawn(&program, request.program.c_str(), actions.get(), attributes.get(), argv, environ);
  if (outcome.error != 0) return outcome;
  // Looked at every few milliseconds: the wait is short and comes once a click, and the
  // descriptor that would tell of the child's end (pidfd_open) is newer than the oldest C
  // library this runs on.
  constexpr long kLookEveryMs = 5;
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  WatchedProgram watched(program);
  for (;;) {
    if (std::optional<int> end = watched.End()) {
      outcome.ended = *end >= 0;
      outcome.exitCode = *end >= 0 ? *end : 0;
      return outcome;
    }
    const long left = request.waitForExitMs - ElapsedMs(start);
    if (left <= 0) break;
    SleepMs(left < kLookEveryMs ? left : kLookEveryMs);
  }
  outcome.stillRunning.emplace(std::move(watched));
  return outcome;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

WatchedProgram& WatchedProgram::operator=(WatchedProgram&& other) noexcept {
  if (this != &other) {
    pid_ = other.pid_;
    other.pid_ = 0;
  }
  return *this;
}

// Dropped while it runs, the program is left to end on its own; one last look reaps it if it
// already has.
WatchedProgram::~WatchedProgram() {
  if (pid_ > 0) End();
}

std::optional<int> WatchedProgram::End() {
  if (pid_ <= 0) return -1;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return std::nullopt;
  pid_ = 0;
  return got > 0 ? ExitCodeOf(status) : -1;
}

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
  if (int error = actions.StandardStreamsOnly()) {
    outcome.error = error;
    return outcome;
  }
  if (!request.workingDirectory.empty()) {
    if (int error = actions.ChangeDirectory(request.workingDirectory)) {
      outcome.error = error;
      return outcome;
    }
  }
  if (request.waitForExitMs > 0 && request.keepWatching) {
    return SpawnWatched(request, actions, attributes, argv.data());
  }

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    outcome.error = errno;
    return outcome;
  }
  FileDescriptor readEnd(fds[0]);
  FileDescriptor writeEnd(fds[1]);
  const bool watch = request.waitForExitMs > 0;
  const long openMax = sysconf(_SC_OPEN_MAX);
  const int highestDescriptor = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) - 1 : 65535;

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
      CloseAllBut(writeEnd.get(), highestDescriptor);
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
      outcome.exitCode = ExitCodeOf(*status);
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
