// A file's version and the reads of regular files on Windows, with the same meaning as the
// launcher's on Linux: the same file (its volume and its index there), the same size, and the
// same write and change times. Paths are UTF-8, as everywhere in the designer; they reach the
// system as long wide paths. Only a file on a disc is read: a named pipe, a console or a device
// under a disc's name is refused before it is read, so a read never waits on one.
#pragma once

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tallix::designer {

struct FileVersion {
  std::uint32_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileVersion& other) const;

  // Whether a copy read at `readStart` stands for this version: the file had been quiet for
  // `settle` by then. NTFS stamps in steps too (and FAT in two seconds), so a copy read in the
  // same step as a write is read again.
  bool SettledBy(const timespec& readStart, const timespec& settle) const;
};

inline constexpr timespec kFileTimeSettle{3, 0};

struct RegularFileContent {
  std::string bytes;
  FileVersion version;  // the file as it was read
};

// The version of the regular file at `path`; nullopt when there is none (missing, a folder, a
// device, no permission to look).
std::optional<FileVersion> RegularFileVersion(const std::string& path);

// The whole regular file; nullopt when it is none, cannot be read, holds more than `maxBytes`,
// or changed while it was read.
std::optional<RegularFileContent> ReadRegularFile(const std::string& path, std::size_t maxBytes);

// At most `limit` bytes from its start, with its version; nullopt on the same terms.
std::optional<RegularFileContent> ReadRegularFileHead(const std::string& path, std::size_t limit);

}  // namespace tallix::designer
