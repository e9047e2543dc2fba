// A path as the launcher's code holds it (a Windows path in the disc's code page) turned into
// the designer's own (UTF-8, as the system's files take it) and back, for the designer's code
// shared by both systems. On Linux it is the launcher's own mapping (the platform layer's
// kernel, which also finds a name whatever its letter case); on Windows the system itself finds
// names, and only the code page is turned (windows/launcher_paths.h).
#pragma once

#ifdef _WIN32
#include "windows/launcher_paths.h"
#else
#include "kernel/path_mapping.h"

namespace tallix::designer {
using win32::EqualsIgnoringAsciiCase;
using win32::MapWindowsPathToNative;
using win32::NativePathToWindows;
using win32::PathLookupMemo;
}  // namespace tallix::designer
#endif
