// The launcher's paths on Windows: its code calls the system's ANSI functions, so its bytes are
// in the system's code page; the designer's are UTF-8 for the wide ones.
#pragma once

#include <string>
#include <string_view>

namespace tallix::designer {

// The launcher's path (code page bytes) as UTF-8; "" when it is not in that code page.
std::string MapWindowsPathToNative(std::string_view windowsPath);

// A UTF-8 path in the system's code page, as the launcher's code takes it; characters that
// code page lacks become '?', which names no file.
std::string NativePathToWindows(std::string_view nativePath);

// Compares two byte strings folding ASCII A-Z only (a code page's trail bytes stay as they are).
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Windows finds every name itself, whatever its letter case, and remembers nothing for the
// designer: a burst of look-ups needs no memory of its own here.
class PathLookupMemo {
 public:
  PathLookupMemo() = default;
  PathLookupMemo(const PathLookupMemo&) = delete;
  PathLookupMemo& operator=(const PathLookupMemo&) = delete;
  static void Forget(const std::string&) {}
};

}  // namespace tallix::designer
