#include "recent_discs.h"

#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "journal_file.h"
#include "file_writing.h"

namespace tallix::designer {
namespace fs = std::filesystem;

namespace {

fs::path RecentFile() { return JournalFile::StateFolder() / "recent"; }

std::vector<std::string> ReadRemembered() {
  std::vector<std::string> discs;
  std::ifstream in(RecentFile());
  for (std::string line; std::getline(in, line) && discs.size() < 4 * kRecentDiscs;) {
    if (!line.empty() && line[0] == '/' && std::find(discs.begin(), discs.end(), line) == discs.end()) {
      discs.push_back(line);
    }
  }
  return discs;
}

}  // namespace

std::vector<std::string> RecentDiscs() {
  std::vector<std::string> discs;
  for (const std::string& disc : ReadRemembered()) {
    std::error_code error;
    if (fs::is_directory(disc, error) && discs.size() < kRecentDiscs) discs.push_back(disc);
  }
  return discs;
}

void RememberDisc(const std::string& discPath) {
  if (discPath.find('\n') != std::string::npos) return;
  std::vector<std::string> discs = ReadRemembered();
  std::erase(discs, discPath);
  discs.insert(discs.begin(), discPath);
  if (discs.size() > kRecentDiscs) discs.resize(kRecentDiscs);
  std::string text;
  for (const std::string& disc : discs) text += disc + "\n";
  std::string refused;
  if (!JournalFile::EnsureStateFolder(&refused)) return;
  // Written beside it and renamed over it, so that a reader never meets half a list.
  TemporaryFile next(RecentFile().string() + ".XXXXXX");
  if (next.file().get() < 0 || !WriteAll(next.file().get(), text) || !next.file().Close()) return;
  if (rename(next.path().c_str(), RecentFile().c_str()) == 0) next.Keep();
}

}  // namespace tallix::designer
