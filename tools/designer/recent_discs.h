// The discs an author designed last, most recent first, for the welcome page: their real paths,
// one a line, in the user's state folder beside the journals, readable by the user alone.
// The list is kept the same way on every system (recent_discs.cpp); only its file, what counts
// as a disc's path and whether it is still a folder are the system's own (linux/, windows/).
#pragma once

#include <string>
#include <vector>

namespace tallix::designer {

inline constexpr size_t kRecentDiscs = 10;

// The discs remembered that are still folders, most recent first.
std::vector<std::string> RecentDiscs();

// Puts the disc first among the recent ones; a failure to write is no failure of the designer.
void RememberDisc(const std::string& discPath);

// The system's part.
namespace recent_list {
// The list file's text, lines ended by "\n"; empty when there is none or it cannot be read.
std::string Read();
// Replaces the list file whole, so that a reader never meets half a list; a failure is ignored.
void Write(const std::string& text);
// Whether `path` is one the list keeps: absolute, on one line.
bool Keeps(const std::string& path);
bool IsFolder(const std::string& path);
}  // namespace recent_list

}  // namespace tallix::designer
