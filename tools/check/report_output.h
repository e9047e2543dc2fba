// The findings as the user reads them (one line per finding, as compilers print theirs, then a
// summary) or as a script reads them (JSON).
#pragma once

#include <string>

#include "disc_check.h"

namespace tallix::check {

// `disc` is the folder as the user named it (UTF-8).
std::string FormatText(const DiscReport& report, const std::string& disc, bool chinese);
// ASCII only (everything else as \u escapes), so that it reads the same in any console encoding.
std::string FormatJson(const DiscReport& report, const std::string& disc, bool chinese);

}  // namespace tallix::check
