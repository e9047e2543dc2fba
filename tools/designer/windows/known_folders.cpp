/*
 * Asks Windows for the user's folders and the program's own, and gives each as a wide path without
 * a trailing name, which callers extend. StateFolder and NewDiscsFolderLongPath share KnownFolder,
 * which takes the shell's answer through UTF-8 to LongPath; ProgramFolder starts from the running
 * module's file name instead. Nothing is cached, so each call asks the system again.
 */
#include "windows/known_folders.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <vector>

#include "windows/wide_path.h"

namespace tallix::designer {
namespace {

std::optional<std::wstring> KnownFolder(REFKNOWNFOLDERID id, DWORD flags) {
  PWSTR path = nullptr;
  const HRESULT found = SHGetKnownFolderPath(id, flags, nullptr, &path);
  std::optional<std::wstring> folder;
  if (SUCCEEDED(found) && path != nullptr) folder = LongPath(Utf8Of(path).value_or(""));
  // The shell's string is the caller's to free, after a failed call too; CoTaskMemFree accepts
  // null.
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::optional<std::wstring> StateFolder(std::string* error) {
  const std::optional<std::wstring> local = KnownFolder(FOLDERID_LocalAppData, KF_FLAG_CREATE);
  if (!local) {
    *error = "Windows names no local application data folder for this user";
    return std::nullopt;
  }
  const std::wstring folder = *local + L"\\Tallix Designer";
  // A name already there is no failure yet, but it may be a file's, hence the attributes read
  // next.
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    *error = "cannot make " + DisplayPath(folder) + " (Windows error " + std::to_string(GetLastError()) + ")";
    return std::nullopt;
  }
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    *error = DisplayPath(folder) + " is not a folder";
    return std::nullopt;
  }
  return folder;
}

std::wstring NewDiscsFolderLongPath() {
  if (const char* chosen = std::getenv("TALLIX_DISCS"); chosen != nullptr) {
    // Absolute only, as on Linux: a drive and its root, or a share.
    const std::string path = chosen;
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool share = path.rfind("\\\\", 0) == 0;
    // A value that is neither, such as "discs" or "C:discs", is ignored and Documents is used.
    if (drive || share) return LongPath(path).value_or(L"");
  }
  const std::optional<std::wstring> documents = KnownFolder(FOLDERID_Documents, 0);
  return documents ? *documents + L"\\Tallix" : L"";
}

std::optional<std::wstring> ProgramFolder() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return std::nullopt;
    // A name that fits gives its length without the terminator, so n equal to the size means it
    // was cut; the buffer then grows from 260 to 520, 1040 and on.
    if (n < name.size()) {
      std::wstring path(name.data(), n);
      const std::size_t slash = path.rfind(L'\\');
      if (slash == std::wstring::npos) return std::nullopt;
      return LongPath(Utf8Of(path.substr(0, slash)).value_or(""));
    }
    // Cut to fit: a program in a folder past 260 characters.
    name.resize(name.size() * 2);
  }
}

}  // namespace tallix::designer
