// Windows paths to host paths. The text is converted to UTF-8 before it is split, because a
// GBK trail byte may be 0x5C, the backslash, or an ASCII letter: in UTF-8 every byte of a
// multibyte character is 0x80 or above, so neither splitting nor case folding can touch one.
#include "kernel/path_mapping.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kernel/codepage.h"
#include "kernel/regular_file.h"

namespace tallix::win32 {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// What a PathLookupMemo remembers on its thread.
struct LookupMemory {
  std::unordered_map<std::string, bool> exists;
  std::unordered_map<std::string, std::optional<FileVersion>> versions;  // native path -> version
  std::unordered_map<std::string, std::optional<std::string>> entries;  // "dir\0name" -> match
  std::unordered_map<std::string, std::string> mapped;                  // Windows path -> native
};

thread_local std::unique_ptr<LookupMemory> tMemory;

bool ExistsOnDisk(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return false;
  // A plain file's look says its version too (a link's is its target's, looked at when asked).
  if (tMemory && S_ISREG(info.st_mode)) tMemory->versions.try_emplace(path, FileVersion::Of(info));
  return true;
}

bool Exists(const std::string& path) {
  if (!tMemory) return ExistsOnDisk(path);
  const auto [at, fresh] = tMemory->exists.try_emplace(path, false);
  if (fresh) at->second = ExistsOnDisk(path);
  return at->second;
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// The entry of `directory` that equals `name` ignoring ASCII case; the smallest in byte order
// when several do (`a.txt` and `A.TXT` side by side), so the answer never depends on the
// order in which the file system lists them.
std::optional<std::string> ListEntryIgnoringCase(const std::string& directory, const std::string& name) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* entry = readdir(dir.get())) {
    std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (!EqualsIgnoringAsciiCase(candidate, name)) continue;
    if (!best || candidate < *best) best = std::string(candidate);
  }
  return best;
}

std::optional<std::string> FindEntryIgnoringCase(const std::string& directory, const std::string& name) {
  if (!tMemory) return ListEntryIgnoringCase(directory, name);
  std::string key = directory;
  key += '\0';
  key += name;
  const auto found = tMemory->entries.find(key);
  if (found != tMemory->entries.end()) return found->second;
  std::optional<std::string> match = ListEntryIgnoringCase(directory, name);
  tMemory->entries.emplace(std::move(key), match);
  return match;
}

std::string MapUnremembered(std::string_view windowsPath);

}  // namespace

PathLookupMemo::PathLookupMemo() : outermost_(tMemory == nullptr) {
  if (outermost_) tMemory = std::make_unique<LookupMemory>();
}

PathLookupMemo::~PathLookupMemo() {
  if (outermost_) tMemory.reset();
}

void PathLookupMemo::Forget(const std::string& nativePath) {
  if (!tMemory) return;
  tMemory->exists.erase(nativePath);
  tMemory->versions.erase(nativePath);
}

std::optional<FileVersion> RememberedFileVersion(const std::string& nativePath,
                                                 std::optional<FileVersion> (*look)(const std::string&)) {
  if (!tMemory) return look(nativePath);
  const auto [at, fresh] = tMemory->versions.try_emplace(nativePath);
  if (fresh) at->second = look(nativePath);
  return at->second;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::string MapWindowsPathToNative(std::string_view windowsPath) {
  if (!tMemory) return MapUnremembered(windowsPath);
  const auto found = tMemory->mapped.find(std::string(windowsPath));
  if (found != tMemory->mapped.end()) return found->second;
  std::string native = MapUnremembered(windowsPath);
  tMemory->mapped.emplace(std::string(windowsPath), native);
  return native;
}

namespace {

std::string MapUnremembered(std::string_view windowsPath) {
  std::string text = Cp936ToUtf8(windowsPath);
  std::replace(text.begin(), text.end(), '\\', '/');
  // The common case, a path written with its exact case, costs one look-up.
  if (text.empty() || Exists(text)) return text;

  const bool absolute = text.front() == '/';
  const bool trailingSeparator = text.back() == '/';
  std::vector<std::string> components;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) components.emplace_back(text, start, end - start);
    start = end + 1;
  }

  std::string result = absolute ? "/" : "";
  // Once a component is not found, nothing below it can be, so the rest is kept as written.
  bool searching = true;
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    std::string candidate = result + component;
    if (searching && component != "." && component != ".." && !Exists(candidate)) {
      if (auto match = FindEntryIgnoringCase(result, component)) {
        candidate = result + *match;
      } else {
        searching = false;
      }
    }
    result = std::move(candidate);
    if (i + 1 < components.size()) result += '/';
  }
  if (trailingSeparator && !components.empty()) result += '/';
  return result;
}

}  // namespace

std::string NativePathToWindows(std::string_view nativePath) {
  std::string text(nativePath);
  std::replace(text.begin(), text.end(), '/', '\\');
  return Utf8ToCp936(text);
}

}  // namespace tallix::win32
