#include "recent_discs.h"

#include <windows.h>

#include <optional>

#include "file_version.h"
#include "windows/file_writing.h"
#include "windows/known_folders.h"
#include "windows/wide_path.h"

namespace tallix::designer::recent_list {
namespace {

// Ten paths of at most 32,767 characters each are far less than this.
constexpr std::size_t kLargestList = std::size_t{1} << 20;

std::optional<std::wstring> RecentFile() {
  std::string ignored;
  const std::optional<std::wstring> folder = StateFolder(&ignored);
  if (!folder) return std::nullopt;
  return *folder + L"\\recent";
}

}  // namespace

// A list edited in Notepad ends its lines in "\r\n": read as "\n".
std::string Read() {
  const std::optional<std::wstring> file = RecentFile();
  if (!file) return {};
  const std::optional<RegularFileContent> list = ReadRegularFile(DisplayPath(*file), kLargestList);
  if (!list) return {};
  std::string text;
  text.reserve(list->bytes.size());
  const std::string& bytes = list->bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool lineEnd = i + 1 == bytes.size() || bytes[i + 1] == '\n';
    if (bytes[i] != '\r' || !lineEnd) text += bytes[i];
  }
  return text;
}

void Write(const std::string& text) {
  std::string ignored;
  if (const std::optional<std::wstring> file = RecentFile()) ReplaceWhole(*file, text, &ignored);
}

// Absolute, on a drive ("C:\...") or a share ("\\server\..."), on one line.
bool Keeps(const std::string& path) {
  const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\';
  return (drive || path.rfind("\\\\", 0) == 0) && path.find_first_of("\r\n") == std::string::npos;
}

bool IsFolder(const std::string& path) {
  const std::optional<std::wstring> wide = LongPath(path);
  if (!wide) return false;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace tallix::designer::recent_list
