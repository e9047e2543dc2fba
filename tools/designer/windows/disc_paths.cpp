/*
 * Resolves the disc's folder once, in Open, and answers questions about paths below it. Open keeps
 * two forms of the real path: a UTF-8 one without a closing backslash, from which the other
 * methods build their paths, and one in the system's code page that ends in a backslash.
 * RefusePath and ListFiles both use Inside to keep out links that lead elsewhere. NewDiscsFolder
 * stands apart and makes the folder where new discs go.
 */
#include "disc_paths.h"

#include <windows.h>

#include <algorithm>

#include "relative_path.h"
#include "text_codec.h"
#include "windows/known_folders.h"
#include "windows/real_path.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace {

// Enough for any disc a menu is made for; a folder holding more (a whole system mounted into
// it, say) is not listed further.
constexpr size_t kMostListed = 20000;
// The disc's folder has depth 0 and folders down to depth 15 are read; a folder at depth 16 is
// listed but not opened.
constexpr int kDeepestListed = 16;

// A character that code page 936 lacks, a Thai letter for instance, cannot survive the way there
// and back, so the comparison fails.
bool HoldsInConfig(const std::string& utf8) { return check::Cp936ToUtf8(check::Utf8ToCp936(utf8)) == utf8; }

bool EndsWithBmp(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // Only ASCII capitals are lowered, whatever the locale, so Back.BMP matches.
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".bmp";
}

}  // namespace

std::optional<DiscPaths> DiscPaths::Open(const std::string& argument, std::string* error) {
  const std::optional<std::wstring> given = LongPath(argument);
  const std::optional<std::wstring> real = given ? FinalPath(*given) : std::nullopt;
  const DWORD attributes = real ? GetFileAttributesW(real->c_str()) : INVALID_FILE_ATTRIBUTES;
  // A path that cannot be converted or resolved ends here too, as INVALID_FILE_ATTRIBUTES, so
  // `real` holds a value from here on.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    *error = argument + " is not a folder";
    return std::nullopt;
  }
  // The launcher's code reaches its files through this path, on the system's ANSI functions.
  std::optional<std::string> windows = CodePagePath(*real);
  if (!windows) {
    *error = "the path of " + argument +
             " holds characters that this system's code page cannot hold, and has no short name; move the disc's folder";
    return std::nullopt;
  }
  if (windows->empty() || windows->back() != '\\') *windows += '\\';
  std::string native = DisplayPath(*real);
  if (!native.empty() && native.back() == '\\') native.pop_back();  // a drive's root: "D:"
  return DiscPaths(native, *windows);
}

std::string DiscPaths::name() const {
  // D:\discs\demo gives demo; a drive's root, kept as D:, has no backslash and is returned whole.
  const size_t slash = native_.find_last_of("\\/");
  return slash == std::string::npos || slash + 1 == native_.size() ? native_ : native_.substr(slash + 1);
}

// Windows finds the file whatever its letter case: the name is the launcher's own.
std::string DiscPaths::ConfigFile() const { return native_ + "\\Config.ini"; }

bool DiscPaths::Inside(const std::string& nativePath) const {
  // The backslash turns a drive kept as D: into its root D:\, since D: alone means the drive's
  // current folder.
  const std::optional<std::wstring> root = LongPath(native_ + "\\");
  const std::optional<std::wstring> path = LongPath(nativePath);
  return root && path && StaysInside(*root, *path);
}

std::optional<check::Phrase> DiscPaths::RefusePath(std::string_view value) const {
  const std::string path = TrimmedPath(value);
  // An empty value is accepted. The text rules come next, and the check that follows links on the
  // disk comes last.
  if (path.empty()) return std::nullopt;
  if (std::optional<check::Phrase> refused = RefuseRelativeText(path)) return refused;
  if (!Inside(native_ + "\\" + path)) {
    return check::Phrase{"a symbolic link on the way leads out of the disc's folder", "路径上的符号链接指向光盘文件夹以外"};
  }
  return std::nullopt;
}

// Walks the folders with a stack of its own instead of recursion. Results are relative to the
// disc, and folders end in a backslash. With `bitmapsOnly` folders are left out of the list but
// still searched.
std::vector<std::string> DiscPaths::ListFiles(bool bitmapsOnly) const {
  std::vector<std::string> files;
  struct Pending {
    std::string relative;  // "" or ending in a backslash
    int depth;
  };
  std::vector<Pending> folders = {{"", 0}};
  while (!folders.empty() && files.size() < kMostListed) {
    const Pending folder = folders.back();
    folders.pop_back();
    const std::optional<std::wstring> pattern = LongPath(native_ + "\\" + folder.relative + "*");
    // A folder that cannot be searched is skipped, and the rest are still listed.
    if (!pattern) continue;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(pattern->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      const std::wstring name = found.cFileName;
      // Following these two would walk the same folders again or climb out of the disc.
      if (name == L"." || name == L"..") continue;
      const std::optional<std::string> utf8 = Utf8Of(name);
      if (!utf8) continue;
      const std::string relative = folder.relative + *utf8;
      const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      if (link && !Inside(native_ + "\\" + relative)) continue;
      // Skipping a folder here drops everything below it as well, since those paths would contain
      // the same name.
      if (!HoldsInConfig(relative)) continue;
      const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if (isFolder) {
        if (!bitmapsOnly) files.push_back(relative + '\\');
        // A linked folder is offered but not walked into: it may lead round in a loop.
        if (!link && folder.depth + 1 < kDeepestListed) folders.push_back({relative + '\\', folder.depth + 1});
      } else if (!bitmapsOnly || EndsWithBmp(relative)) {
        files.push_back(relative);
      }
    } while (files.size() < kMostListed && FindNextFileW(search, &found));
    FindClose(search);
  }
  // Sorted by bytes, because the stack and the file system give no useful order. If the limit
  // stopped the walk, these are the first 20000 reached, not the first by name.
  std::sort(files.begin(), files.end());
  return files;
}

std::string NewDiscsFolderPath() { return DisplayPath(NewDiscsFolderLongPath()); }

std::optional<std::string> NewDiscsFolder(std::string* error) {
  const std::wstring folder = NewDiscsFolderLongPath();
  if (folder.empty()) {
    *error = "Windows names no Documents folder for this user, for new discs";
    return std::nullopt;
  }
  // Each folder on the way, from the first one past the "\\?\" prefix.
  for (std::size_t slash = folder.find(L'\\', 7);; slash = folder.find(L'\\', slash + 1)) {
    // In \\?\C:\Docs\New the root's backslash is at index 6, so the search from 7 makes C:\Docs
    // first and then, with no backslash left, the whole path. Results are ignored because folders
    // that already exist fail here; the attributes read after the loop decide.
    CreateDirectoryW(folder.substr(0, slash).c_str(), nullptr);
    if (slash == std::wstring::npos) break;
  }
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    *error = "cannot make " + DisplayPath(folder) + " for new discs";
    return std::nullopt;
  }
  return DisplayPath(folder);
}

}  // namespace tallix::designer
