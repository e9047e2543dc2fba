// What tells one state of a file on the disc from another, and the reads that refuse anything
// but a regular file, for the designer's code shared by both systems. On Linux they are the
// launcher's own (the platform layer's kernel), so the designer and the launcher agree on what
// a file is; on Windows they sit on the wide file API (windows/file_version.h).
#pragma once

#ifdef _WIN32
#include "windows/file_version.h"
#else
#include "kernel/regular_file.h"

namespace tallix::designer {
using win32::FileVersion;
using win32::kFileTimeSettle;
using win32::ReadRegularFile;
using win32::ReadRegularFileHead;
using win32::RegularFileContent;
using win32::RegularFileVersion;
}  // namespace tallix::designer
#endif
