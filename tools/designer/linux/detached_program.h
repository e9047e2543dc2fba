// A program started apart from the designer: by its argument vector (no shell), with /dev/null
// for its input and output, and no signal blocked (the designer blocks its own for the signal
// watcher alone). The browser's opener and a tried launcher start this way.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tallix::designer {

// Starts arguments[0] (looked up on PATH when it holds no '/'); `ownSession`: in a session of its
// own, so that the designer's Ctrl+C is not its. 0 with `pid` set, or the errno.
int StartDetached(const std::vector<std::string>& arguments, bool ownSession, pid_t* pid);

}  // namespace tallix::designer
