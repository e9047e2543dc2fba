// Starting a program that outlives nothing of ours: no shell, its own session, and no zombie
// left for this process to reap. It inherits standard input from /dev/null, our standard
// output and error, and no other descriptor of ours, as a program the Windows shell starts
// inherits none of its starter's handles.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tallix::win32 {

// A program that was still running when the wait for it ended and stays our child until it is
// asked, after its end, how it ended. Only moved, never copied: one owner reaps it.
class WatchedProgram {
 public:
  explicit WatchedProgram(pid_t pid) : pid_(pid) {}
  WatchedProgram(WatchedProgram&& other) noexcept : pid_(other.pid_) { other.pid_ = 0; }
  WatchedProgram& operator=(WatchedProgram&& other) noexcept;
  WatchedProgram(const WatchedProgram&) = delete;
  WatchedProgram& operator=(const WatchedProgram&) = delete;
  ~WatchedProgram();

  // Never waits. Running: nullopt. Ended: its exit code (as SpawnOutcome::exitCode), once;
  // the process is reaped then. -1 when how it ended can no longer be learnt (it was reaped
  // elsewhere, or this process ignores SIGCHLD).
  std::optional<int> End();

 private:
  pid_t pid_;  // 0 once reaped
};

struct SpawnRequest {
  std::string program;                // absolute or relative host path; never searched on PATH
  std::vector<std::string> arguments; // argv[1..]; argv[0] is `program`
  std::string workingDirectory;       // empty: ours
  int waitForExitMs = 0;              // above 0: how long to wait for the program to end
  // With waitForExitMs: a program still running after the wait stays our child, handed back
  // in SpawnOutcome::stillRunning, instead of being let go to the system's reaper. The caller
  // must then ask it how it ended (WatchedProgram::End) until it answers.
  bool keepWatching = false;
};

struct SpawnOutcome {
  int error = 0;       // 0 once the program has been exec'd, else the errno that prevented it
  bool ended = false;  // the program ended within waitForExitMs
  int exitCode = 0;    // when it ended: its exit status, or 128 + the signal that ended it
  std::optional<WatchedProgram> stillRunning;  // keepWatching and it outlived the wait
};

// Starts the program. It runs in a new session as the child of a short-lived intermediate
// process that this call waits for, so it is reparented to the system's reaper and never
// becomes our zombie. With waitForExitMs, the call also returns early if the program ends
// sooner, and says how. With keepWatching as well, the program is our own child instead.
SpawnOutcome SpawnDetached(const SpawnRequest& request);

// The first regular, executable file named `name` in the directories of $PATH; empty if none.
std::string FindOnPath(const std::string& name);

}  // namespace tallix::win32
