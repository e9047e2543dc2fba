// Openers that answer after ShellExecuteExA has returned. xdg-open is waited for only briefly;
// one that fails after that is still a failure to open, and the person is told of it in the
// same box, shown from the message loop of the thread that asked.
#pragma once

#include <string>

#include "shell/detached_spawn.h"
#include "shell/open_failure.h"

namespace tallix::win32 {

// Whether a late failure can be shown: a box can be shown and a message loop will look.
bool CanTellLateFailures();

// Watches `opener` until it ends; when it ends with a failure status, `failure` is reported
// for `file` (code page 936, as the caller named it) as a failure within the wait would be.
// Without a message loop to look, the opener is left to end on its own.
void TellWhenOpenerFails(WatchedProgram opener, std::string file, OpenFailure failure);

// Whether an opener's exit code tells that it could not open its target.
inline bool OpenerFailed(int exitCode) { return exitCode != 0; }

}  // namespace tallix::win32
