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
};

// Starts the program and returns 0 once it has been exec'd, or the errno that prevented it
// (ENOENT, EACCES, ENOEXEC, ...). The program runs in a new session as the child of a short-
// lived intermediate process that this call waits for, so it is reparented to the system's
// reaper and never becomes our zombie.
int SpawnDetached(const SpawnRequest& request);

// The first regular, executable file named `name` in the directories of $PATH; empty if none.
std::string FindOnPath(const std::string& name);

}  // namespace tallix::win32
