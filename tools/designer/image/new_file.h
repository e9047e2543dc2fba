// Files and folders the designer makes for itself: a new file written whole or not at all, and a
// temporary folder removed with everything in it however the work in it ends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "file_writing.h"

namespace tallix::designer {

// Creates `path`, which must not exist, writes the bytes and flushes them to the disk. On failure
// the file is removed again and `error` says why. `mode`: its permissions, before the umask.
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes, std::error_code* error, mode_t mode = 0644);

class TemporaryFolder {
 public:
  // A new folder in `parent`, named kDesignerTemporaryPrefix, `purpose` and a random part.
  // Empty (see path()) with `error` set when it cannot be made.
  TemporaryFolder(const std::filesystem::path& parent, std::string_view purpose, std::error_code* error);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tallix::designer
