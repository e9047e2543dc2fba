// What a path written in Config.ini must be to stay inside the disc, as far as its text alone
// tells: relative, with no drive and no climb out. Both systems' disc paths ask this first, and
// then where the path really leads on their own file system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "finding.h"

namespace tallix::designer {

// The value without the blanks and tabs around it, as the launcher takes it.
std::string TrimmedPath(std::string_view value);

// Why the (trimmed, non-empty) path leaves the disc by its text, in both languages; nullopt
// when its text stays inside.
std::optional<check::Phrase> RefuseRelativeText(std::string_view path);

}  // namespace tallix::designer
