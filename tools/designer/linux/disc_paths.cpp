#include "disc_paths.h"

#include <errno.h>
#include <limits.h>
#include <unistd.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "file_writing.h"
#include "kernel/path_mapping.h"
#include "relative_path.h"
#include "text_codec.h"

namespace tallix::designer {
namespace {

// Enough for any disc a menu is made for; a folder holding more (a whole system mounted into
// it, say) is not listed further.
constexpr size_t kMostListed = 20000;
constexpr int kDeepestListed = 16;

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::optional<std::string> RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

bool HoldsInConfig(const std::string& utf8) { return check::Cp936ToUtf8(check::Utf8ToCp936(utf8)) == utf8; }

bool EndsWithBmp(const std::string& name) {
  return name.size() >= 4 && LowerAscii(name.substr(name.size() - 4)) == ".bmp";
}

}  // namespace

std::optional<DiscPaths> DiscPaths::Open(const std::string& argument, std::string* error) {
  const std::optional<std::string> real = RealPath(argument);
  struct stat info;
  if (!real || stat(real->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    *error = argument + " is not a folder";
    return std::nullopt;
  }
  std::string windows = win32::NativePathToWindows(*real);
  // The launcher reaches its files through this path: it must say the folder exactly.
  if (win32::MapWindowsPathToNative(windows) != *real) {
    *error = "the path of " + argument + " holds characters that code page 936 cannot hold; move the disc's folder";
    return std::nullopt;
  }
  if (windows.empty() || windows.back() != '\\') windows += '\\';
  return DiscPaths(*real, windows);
}

std::string DiscPaths::name() const {
  const size_t slash = native_.rfind('/');
  return slash == std::string::npos || slash + 1 == native_.size() ? native_ : native_.substr(slash + 1);
}

std::string DiscPaths::ConfigFile() const { return win32::MapWindowsPathToNative(windows_ + "Config.ini"); }

bool DiscPaths::Inside(const std::string& nativePath) const {
  std::string path = nativePath;
  for (;;) {
    if (const std::optional<std::string> real = RealPath(path)) {
      return *real == native_ || (real->size() > native_.size() && real->compare(0, native_.size(), native_) == 0 &&
                                  (*real)[native_.size()] == '/');
    }
    // A name that is there but does not resolve is a link to nowhere (or round in a loop):
    // where it leads may appear later, outside the disc.
    struct stat info;
    if (errno != ENOENT && errno != ENOTDIR) return false;
    if (lstat(path.c_str(), &info) == 0) return false;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash <= native_.size() - 1) return false;
    path.resize(slash);
  }
}

std::optional<check::Phrase> DiscPaths::RefusePath(std::string_view value) const {
  const std::string path = TrimmedPath(value);
  if (path.empty()) return std::nullopt;
  if (std::optional<check::Phrase> refused = RefuseRelativeText(path)) return refused;
  // As the pictures are loaded, and as a target is opened: its letters A to Z lower-cased.
  const std::string written = check::Utf8ToCp936(path);
  for (const std::string& form : {written, LowerAscii(written)}) {
    if (!Inside(win32::MapWindowsPathToNative(windows_ + form))) {
      return check::Phrase{"a symbolic link on the way leads out of the disc's folder", "路径上的符号链接指向光盘文件夹以外"};
    }
  }
  return std::nullopt;
}

std::vector<std::string> DiscPaths::ListFiles(bool bitmapsOnly) const {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  fs::recursive_directory_iterator walk(native_, fs::directory_options::skip_permission_denied, error);
  for (const fs::recursive_directory_iterator end; !error && walk != end && files.size() < kMostListed;
       walk.increment(error)) {
    const fs::directory_entry& entry = *walk;
    const std::string relative = entry.path().string().substr(native_.size() + 1);
    std::error_code ignored;
    const bool link = entry.is_symlink(ignored);
    if (link && !Inside(entry.path().string())) continue;
    const bool folder = entry.is_directory(ignored);
    // A linked folder is offered but not walked into: it may lead round in a loop.
    if (folder && (link || walk.depth() >= kDeepestListed)) walk.disable_recursion_pending();
    if (!HoldsInConfig(relative)) {
      if (folder) walk.disable_recursion_pending();
      continue;
    }
    std::string windows = relative;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    if (folder) {
      if (!bitmapsOnly) files.push_back(windows + '\\');
    } else if (!bitmapsOnly || (EndsWithBmp(windows) && entry.is_regular_file(ignored))) {
      files.push_back(windows);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string NewDiscsFolderPath() {
  if (const char* chosen = getenv("TALLIX_DISCS"); chosen != nullptr && chosen[0] == '/') return chosen;
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + "/Tallix";
}

std::optional<std::string> NewDiscsFolder(std::string* error) {
  const std::string folder = NewDiscsFolderPath();
  if (folder.empty()) {
    *error = "there is no home folder for new discs (HOME)";
    return std::nullopt;
  }
  if (!MakeOwnFolder(folder, 0755, error)) return std::nullopt;
  return folder;
}

}  // namespace tallix::designer
