#include "recent_discs.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "file_version.h"
#include "windows/file_writing.h"
#include "windows/known_folders.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace {

// Ten paths of at most 32,767 characters each are far less than this.
constexpr std::size_t kLargestList = std::size_t{1} << 20;

std::optional<std::wstring> RecentFile() {
  std::string ignored;
  const std::optional<std::wstring> folder = StateFolder(&ignored);
  if (!folder) return std::nullopt;
  return *folder + L"\\recent";
}

// A disc's path as remembered: absolute, on a drive ("C:\...") or a share ("\\server\...").
bool Absolute(const std::string& line) {
  const bool drive = line.size() >= 3 && line[1] == ':' && line[2] == '\\';
  return drive || line.rfind("\\\\", 0) == 0;
}

std::vector<std::string> ReadRemembered() {
  std::vector<std::string> discs;
  const std::optional<std::wstring> file = RecentFile();
  if (!file) return discs;
  const std::optional<RegularFileContent> list = ReadRegularFile(DisplayPath(*file), kLargestList);
  if (!list) return discs;
  std::size_t start = 0;
  while (start < list->bytes.size() && discs.size() < 4 * kRecentDiscs) {
    std::size_t end = list->bytes.find('\n', start);
    if (end == std::string::npos) end = list->bytes.size();
    std::string line = list->bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Absolute(line) && std::find(discs.begin(), discs.end(), line) == discs.end()) discs.push_back(line);
    start = end + 1;
  }
  return discs;
}

bool IsFolder(const std::string& path) {
  const std::optional<std::wstring> wide = LongPath(path);
  if (!wide) return false;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::vector<std::string> RecentDiscs() {
  std::vector<std::string> discs;
  for (const std::string& disc : ReadRemembered()) {
    if (IsFolder(disc) && discs.size() < kRecentDiscs) discs.push_back(disc);
  }
  return discs;
}

void RememberDisc(const std::string& discPath) {
  if (discPath.find_first_of("\r\n") != std::string::npos || !Absolute(discPath)) return;
  std::vector<std::string> discs = ReadRemembered();
  std::erase(discs, discPath);
  discs.insert(discs.begin(), discPath);
  if (discs.size() > kRecentDiscs) discs.resize(kRecentDiscs);
  std::string text;
  for (const std::string& disc : discs) text += disc + "\n";
  // Replaced whole, so that a reader never meets half a list.
  std::string ignored;
  if (const std::optional<std::wstring> file = RecentFile()) ReplaceWhole(*file, text, &ignored);
}

}  // namespace tallix::designer
