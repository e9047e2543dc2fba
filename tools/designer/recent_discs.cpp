/*
 * Keeps a short, most-recent-first list of paths as lines of text. Reading and remembering both
 * start from ReadRemembered, but RecentDiscs alone asks whether a path is still a folder, so a
 * disc that is absent for now stays stored until newer ones push it out.
 */
#include "recent_discs.h"

#include <algorithm>
#include <string_view>

namespace tallix::designer {
namespace {

// The paths of the list, each once, read no further than a list a few times too long.
std::vector<std::string> ReadRemembered() {
  std::vector<std::string> discs;
  const std::string text = recent_list::Read();
  // The limit of 40 counts paths kept; blank, refused and repeated lines do not use it up.
  for (std::size_t start = 0; start < text.size() && discs.size() < 4 * kRecentDiscs;) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && recent_list::Keeps(line) && std::find(discs.begin(), discs.end(), line) == discs.end()) {
      discs.push_back(std::move(line));
    }
    start = end + 1;
  }
  return discs;
}

}  // namespace

std::vector<std::string> RecentDiscs() {
  std::vector<std::string> discs;
  for (const std::string& disc : ReadRemembered()) {
    if (discs.size() < kRecentDiscs && recent_list::IsFolder(disc)) discs.push_back(disc);
  }
  return discs;
}

void RememberDisc(const std::string& discPath) {
  if (!recent_list::Keeps(discPath)) return;
  std::vector<std::string> discs = ReadRemembered();
  // Erasing before inserting moves a known disc: remembering B in A, B, C gives B, A, C.
  std::erase(discs, discPath);
  discs.insert(discs.begin(), discPath);
  if (discs.size() > kRecentDiscs) discs.resize(kRecentDiscs);
  std::string text;
  for (const std::string& disc : discs) text.append(disc).append("\n");
  recent_list::Write(text);
}

}  // namespace tallix::designer
