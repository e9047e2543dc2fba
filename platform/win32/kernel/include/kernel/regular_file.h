// Reading files that must be ordinary files. A name on a disc may just as well be a named pipe,
// a device or a socket; opening one of those to read can wait forever (a pipe without a
// writer) or do something (a tape rewinds), so only a regular file is ever opened, and opening
// it never waits.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstddef>
#include <optional>
#include <string>

namespace tallix::win32 {

// What tells one state of a file from another without reading it: the same file (device and
// inode), the same size, and the same modification and change times to the nanosecond.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileVersion Of(const struct stat& info);
  bool operator==(const FileVersion& other) const;

  // A file's times come from a clock that advances in steps (a few milliseconds; two seconds
  // on FAT), so a file changed twice within one step keeps its times and perhaps its size. A
  // copy read at `readStart` can stand for this version only if the file had been quiet for
  // `settle` by then; a copy read sooner must be read again next time.
  bool SettledBy(const timespec& readStart, const timespec& settle) const;
};

// Two seconds is FAT's step; a little more covers a file stamped just before the read began.
inline constexpr timespec kFileTimeSettle{3, 0};

// The version of the regular file at `nativePath`; nullopt when there is none (missing, a
// folder, a pipe, a device, no permission to look). While a PathLookupMemo lives on the
// thread, each file is looked at once.
std::optional<FileVersion> RegularFileVersion(const std::string& nativePath);

// `look`'s answer for the path, remembered by the PathLookupMemo on this thread, if any (the
// path mapping fills it in as it looks at files); for RegularFileVersion.
std::optional<FileVersion> RememberedFileVersion(const std::string& nativePath,
                                                 std::optional<FileVersion> (*look)(const std::string&));

struct RegularFileContent {
  std::string bytes;
  FileVersion version;  // the file as it was read
};

// The whole content of the regular file at `nativePath`. nullopt when it is not a regular
// file, cannot be read, holds more than `maxBytes`, or changed size while it was read. The
// name is looked at before it is opened and the open file checked again, so a name that is
// swapped for a pipe in between is still refused, and never waited on.
std::optional<RegularFileContent> ReadRegularFile(const std::string& nativePath, std::size_t maxBytes);

// At most `limit` bytes from the start of the regular file at `nativePath`, with its version
// (its whole size among it); nullopt on the same terms as ReadRegularFile, whatever its size.
std::optional<RegularFileContent> ReadRegularFileHead(const std::string& nativePath, std::size_t limit);

}  // namespace tallix::win32
