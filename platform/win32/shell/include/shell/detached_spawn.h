// Starting a program that outlives nothing of ours: no shell, its own session, and no zombie
// left for this process to reap.
#pragma once

#include <string>
#include <vector>

namespace tallix::win32 {

struct SpawnRequest {
  std::string program;                // absolute or relative host path; never searched on PATH
  std::vector<std::string> arguments; // argv[1..]; argv[0] is `program`
  std::string workingDirectory;       // empty: ours
  int waitForExitMs = 0;              // above 0: how long to wait for the program to end
};

struct SpawnOutcome {
  int error = 0;       // 0 once the program has been exec'd, else the errno that prevented it
  bool ended = false;  // the program ended within waitForExitMs
  int exitCode = 0;    // when it ended: its exit status, or 128 + the signal that ended it
};

// Starts the program. It runs in a new session as the child of a short-lived intermediate
// process that this call waits for, so it is reparented to the system's reaper and never
// becomes our zombie. With waitForExitMs, the call also returns early if the program ends
// sooner, and says how.
SpawnOutcome SpawnDetached(const SpawnRequest& request);

// The first regular, executable file named `name` in the directories of $PATH; empty if none.
std::string FindOnPath(const std::string& name);

}  // namespace tallix::win32
