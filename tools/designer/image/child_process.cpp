/*
 * Runs one program through posix_spawnp with its output and error output joined in one pipe, and
 * cuts what arrives into lines. Start makes the object, ReadLines is called until it reports the
 * end, and Wait then gives the status. Between calls pending_ keeps the beginning of a line not
 * yet finished. Once reaped_ is set the pid is neither signalled nor waited on again; Wait, Stop
 * and the destructor go by it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace tallix::designer {
namespace {

// A line longer than this is answered in pieces: a program must not make the reader hold
// unbounded output.
constexpr size_t kLongestLine = 64 * 1024;

// An inherited variable that `changes` names is dropped first, since two entries of one name would
// leave it to the program which one it reads. With PATH=/a inherited and PATH=/b in `changes`,
// just PATH=/b is passed on.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string current(*entry);
    bool changed = false;
    for (const std::string& change : changes) changed = changed || nameOf(change) == nameOf(current);
    if (!changed) result.push_back(current);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

// The pointers lead into `strings`, which must stay alive and unchanged until the spawn call has
// returned. The null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The attributes and file actions of one spawn, released however it goes.
struct SpawnSetup {
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  SpawnSetup() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& arguments,
                                                  const std::vector<std::string>& environmentChanges, int* error) {
  *error = 0;
  if (arguments.empty()) {
    *error = EINVAL;
    return nullptr;
  }
  int ends[2];
  // Close-on-exec: only the copies made for the program's output and error output reach it.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    *error = errno;
    return nullptr;
  }
  // On success the write end closes as Start returns, and it has to: while this process held it
  // open, the reader would not see the output end.
  UniqueFd readEnd(ends[0]), writeEnd(ends[1]);

  SpawnSetup setup;
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&setup.attributes, &signals);
  // The attributes hold their own copy of the empty mask set above, so the same set can be filled
  // again here.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&signals, signal);
  posix_spawnattr_setsigdefault(&setup.attributes, &signals);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDERR_FILENO);

  std::vector<std::string> argumentCopy = arguments;
  std::vector<std::string> environment = Environment(environmentChanges);
  std::vector<char*> argv = Pointers(argumentCopy);
  std::vector<char*> envp = Pointers(environment);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), envp.data());
  if (spawned != 0) {
    *error = spawned;
    return nullptr;
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, std::move(readEnd)));
}

ChildProcess::~ChildProcess() {
  if (!reaped_) Stop();
}

std::vector<std::string> ChildProcess::ReadLines(int timeoutMs, bool* ended) {
  std::vector<std::string> lines;
  *ended = output_.get() < 0;
  if (*ended) return lines;
  pollfd wanted{output_.get(), POLLIN, 0};
  const int ready = poll(&wanted, 1, timeoutMs);
  if (ready <= 0) return lines;  // nothing yet, or a signal came: the caller asks again
  char buffer[8192];
  const ssize_t got = read(output_.get(), buffer, sizeof buffer);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return lines;
  // Zero is the end of the pipe. Another error is treated alike, so a caller looping until `ended`
  // does not loop forever on it.
  if (got <= 0) {
    output_.Reset();
    *ended = true;
    if (!pending_.empty()) lines.push_back(std::move(pending_));
    pending_.clear();
    return lines;
  }
  for (ssize_t i = 0; i < got; ++i) {
    const char c = buffer[i];
    if (c == '\n' || c == '\r') {
      // For "10%\r\n" the '\r' completes "10%" and the '\n' then finds pending_ empty, so no empty
      // line is added.
      if (!pending_.empty()) lines.push_back(std::move(pending_));
      pending_.clear();
    } else {
      pending_ += c;
      // A line of 70000 bytes comes back as 65536 bytes and then the remaining 4464.
      if (pending_.size() >= kLongestLine) {
        lines.push_back(std::move(pending_));
        pending_.clear();
      }
    }
  }
  return lines;
}

// Call this after the output has been read to its end: a program blocked writing into a full pipe
// would not finish, and this would wait with it.
int ChildProcess::Wait() {
  while (!reaped_) {
    if (waitpid(pid_, &status_, 0) == pid_ || errno != EINTR) reaped_ = true;
  }
  return status_;
}

void ChildProcess::Stop() {
  // A reaped pid may already belong to another process, which the signals below would then hit.
  if (reaped_) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t done = waitpid(pid_, &status_, WNOHANG);
    // A failure other than EINTR means there is no such child left to wait for, so waiting out the
    // second would gain nothing.
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      reaped_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  Wait();
}

}  // namespace tallix::designer
