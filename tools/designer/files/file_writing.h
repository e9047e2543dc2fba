// The pieces every file the designer writes is made of: a temporary file that goes unless it
// was kept, bytes written whole, and data flushed to the device. Where the file lands (a name
// never replaced, a file renamed over, a new name only) is the caller's choice.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "unique_fd.h"

namespace tallix::designer {

// A file made from a mkostemp pattern (the name ends in "XXXXXX"), removed again unless Keep is
// called once it has been renamed into place.
class TemporaryFile {
 public:
  // The descriptor is negative, with errno set, when the file cannot be made.
  explicit TemporaryFile(std::string pattern);
  // Takes over a file already made at `path` with `fd` open on it.
  TemporaryFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  UniqueFd& file() { return fd_; }
  void Keep() { path_.clear(); }

 private:
  std::string path_;
  UniqueFd fd_;
};

// Writes all of `bytes`, through interrupted and partial writes. On false errno says why (a
// write that makes no progress is taken as a full device).
bool WriteAll(int fd, std::string_view bytes);

// Flushes a file or folder already written (a folder: the names in it) to the disk.
bool SyncToDisk(const std::filesystem::path& path, std::error_code* error);

// Makes `folder` with `mode` where it is missing; one that is there must be a folder (not a link
// to one elsewhere) of this user's. False with `error` set for the author otherwise.
bool MakeOwnFolder(const std::filesystem::path& folder, unsigned mode, std::string* error);

// The user's home folder: $HOME, else the account's; "" when there is none.
std::string HomeFolder();

// Renames without ever replacing a file: false with errno EEXIST when the name is taken.
bool RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace tallix::designer
