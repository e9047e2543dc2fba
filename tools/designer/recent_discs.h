// The discs an author designed last, most recent first, for the welcome page: their real paths,
// one a line, in the user's state folder beside the journals, readable by the user alone.
#pragma once

#include <string>
#include <vector>

namespace tallix::designer {

inline constexpr size_t kRecentDiscs = 10;

// The discs remembered that are still folders, most recent first.
std::vector<std::string> RecentDiscs();

// Puts the disc first among the recent ones; a failure to write is no failure of the designer.
void RememberDisc(const std::string& discPath);

}  // namespace tallix::designer
