// The double fork: a fork()ed intermediate posix_spawn()s the program with POSIX_SPAWN_SETSID,
// reports the outcome through a close-on-exec pipe and exits at once; we reap the
// intermediate. Everything the intermediate needs is built before the fork, so between fork
// and _exit it calls only posix_spawn, write and _exit.
#include "shell/detached_spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

int SpawnDetached(const SpawnRequest& request) {
  if (request.program.empty()) return ENOENT;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(request.program.c_str()));
  for (const std::string& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  SpawnAttributes attributes;
  SpawnFileActions actions;
  if (!request.workingDirectory.empty()) {
    if (int error = actions.ChangeDirectory(request.workingDirectory)) return error;
  }

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return errno;
  FileDescriptor readEnd(fds[0]);
  FileDescriptor writeEnd(fds[1]);

  const pid_t intermediate = fork();
  if (intermediate < 0) return errno;
  if (intermediate == 0) {
    pid_t program = 0;
    int error = posix_spawn(&program, request.program.c_str(), actions.get(), attributes.get(),
                            argv.data(), environ);
    ssize_t ignored = write(writeEnd.get(), &error, sizeof error);
    (void)ignored;
    _exit(0);
  }
  writeEnd.Close();
  int error = ECHILD;
  ssize_t got;
  do {
    got = read(readEnd.get(), &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof error)) error = ECHILD;
  while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
  }
  return error;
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
