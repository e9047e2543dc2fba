// Where a path really leads on Windows, through every junction, symbolic link and mount point
// on the way, as the system itself resolves it when the launcher opens the file: what tells a
// name inside the disc from one that only looks inside.
#pragma once

#include <optional>
#include <string>

namespace tallix::designer {

// The final path of an existing file or folder (a long path, "\\?\" prefixed); nullopt when it
// cannot be opened to ask (missing, a link to nowhere, no permission).
std::optional<std::wstring> FinalPath(const std::wstring& longPath);

// Whether `longPath` (which need not exist) stays inside the folder whose final path is
// `root`: its nearest existing ancestor is resolved, and a name that is there but cannot be
// resolved (a link to nowhere) counts as outside, since where it leads may appear later.
bool StaysInside(const std::wstring& root, const std::wstring& longPath);

}  // namespace tallix::designer
