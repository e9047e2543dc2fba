// tallix-check's command line: the arguments in, the report out, the exit status back.
#pragma once

#include <string>
#include <vector>

namespace tallix::check {

// `arguments` without the program's name. Returns the exit status.
int RunCheckCommand(const std::vector<std::string>& arguments);

}  // namespace tallix::check
