// The name a file or folder brought from elsewhere on the author's computer takes on the disc.
// The author sees it, and may change it, before anything is written; it is a path relative to
// the disc's folder that a button's target can name and that both systems can hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finding.h"

namespace tallix::designer {

// The names of the path's folders and file, from "setup/Setup.exe" or "setup\Setup.exe"; or why
// it cannot be the name of an added file: empty, leading out of the disc (".." or an absolute
// path or a drive), a name Windows reserves (CON, NUL, COM1, ...) or cannot hold (<>:"|?* and
// control characters, a name ending in a dot or a blank), a character Config.ini cannot hold,
// the menu's own Config.ini, or a path longer than a value the launcher reads.
struct AddedName {
  std::vector<std::string> components;
  std::optional<check::Phrase> refusal;
};
AddedName ReadAddedName(std::string_view name);

// The path as a value of Config.ini names it: its components joined with backslashes.
std::string WindowsPathOf(const std::vector<std::string>& components);

}  // namespace tallix::designer
