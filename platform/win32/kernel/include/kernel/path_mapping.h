// The one place where a Windows path (code page 936, backslashes) turns into a path of the
// host file system and back. Everything that opens, tests or names a file goes through here.
#pragma once

#include <string>
#include <string_view>

namespace tallix::win32 {

// `\` becomes `/` and the text becomes UTF-8. A component that does not exist with its exact
// case is looked up case-insensitively (ASCII letters only, so that GBK trail bytes are never
// folded) among the directory's entries, the first match in byte order winning; a disc
// authored on Windows says `Pic\BG.BMP` for `pic/bg.bmp`. Components that match nothing are
// kept as written, so the caller's open or stat fails in the ordinary way. A drive prefix
// such as `D:` is an ordinary name here.
std::string MapWindowsPathToNative(std::string_view windowsPath);

// UTF-8 to code page 936 and `/` to `\`.
std::string NativePathToWindows(std::string_view nativePath);

// Compares two byte strings folding ASCII A-Z only.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// While one lives on a thread, the mappings made there are remembered: a burst of look-ups of
// the same paths and folders (a disc checked and its window made, thousands of pictures in
// one folder) tests each path and lists each folder once. What changes on disk meanwhile is
// not seen until it ends, so it lives for one such burst only. Scopes nest; the outermost
// one's memory counts.
// A file's version (RegularFileVersion) is looked at once in such a burst too.
class PathLookupMemo {
 public:
  PathLookupMemo();
  ~PathLookupMemo();
  PathLookupMemo(const PathLookupMemo&) = delete;
  PathLookupMemo& operator=(const PathLookupMemo&) = delete;

  // What this thread itself writes during the burst is looked at again: the file at the path
  // (a native path) is forgotten.
  static void Forget(const std::string& nativePath);


 private:
  bool outermost_;
};

}  // namespace tallix::win32
