#include "windows/real_path.h"

#include <windows.h>

#include <vector>

#include "windows/file_writing.h"

namespace tallix::designer {
namespace {

// Windows compares names without letter case, by the file system's own upper-case table.
bool SameOrUnder(const std::wstring& path, const std::wstring& root) {
  if (path.size() < root.size()) return false;
  if (CompareStringOrdinal(path.c_str(), static_cast<int>(root.size()), root.c_str(), static_cast<int>(root.size()),
                           TRUE) != CSTR_EQUAL) {
    return false;
  }
  return path.size() == root.size() || path[root.size()] == L'\\' || (!root.empty() && root.back() == L'\\');
}

}  // namespace

std::optional<std::wstring> FinalPath(const std::wstring& longPath) {
  // No access asked: only the name is wanted, so a file held open by another program answers too.
  // Backup semantics open folders as well as files.
  UniqueHandle file(CreateFileW(longPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) return std::nullopt;
  std::vector<wchar_t> name(MAX_PATH + 1);
  DWORD n = GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
  if (n >= name.size()) {
    name.resize(n + 1);
    n = GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
  }
  if (n == 0 || n >= name.size()) return std::nullopt;
  std::wstring path(name.data(), n);
  while (path.size() > 7 && path.back() == L'\\') path.pop_back();  // "\\?\C:\" keeps its own
  return path;
}

bool StaysInside(const std::wstring& root, const std::wstring& longPath) {
  std::wstring path = longPath;
  for (;;) {
    if (const std::optional<std::wstring> real = FinalPath(path)) return SameOrUnder(*real, root);
    const DWORD error = GetLastError();
    // There but not to be resolved: a link to nowhere, or one round in a loop.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
    // GetFileAttributesW does not follow a link: a link to nowhere still answers for itself.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash < 4) return false;
    path.resize(slash);
  }
}

}  // namespace tallix::designer
