// A disc's Config.ini on the host's file system: read with the version it was read at, and
// replaced whole without a moment in which it is missing or half written. The new bytes go to a
// temporary file in the same folder, are flushed to the device, and the temporary file is then
// renamed over Config.ini, so a crash or a full disc leaves either the old file or the new one.
// A file that changed on disk since it was read is not replaced: someone else's edit would be
// lost without a word. Each system has its own (linux/, windows/): on Windows the file is
// replaced by windows/file_writing.h's ReplaceWhole, and one held open by another program is a
// message, never a lost edit.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "file_version.h"

namespace tallix::designer {

struct ConfigRead {
  std::string bytes;
  std::optional<FileVersion> version;  // nullopt: there was no file
};

struct SaveOutcome {
  enum class Kind { kSaved, kChangedOnDisk, kFailed };
  Kind kind = Kind::kSaved;
  std::string message;                        // for the author, when not saved
  std::optional<FileVersion> written;  // kSaved: the new file's version
};

class ConfigStore {
 public:
  // `configFile`: the native path of the file the launcher reads, which need not exist yet.
  explicit ConfigStore(std::string configFile);
  virtual ~ConfigStore() = default;
  ConfigStore(const ConfigStore&) = delete;
  ConfigStore& operator=(const ConfigStore&) = delete;

  // The file as it is now; a missing file reads as no bytes and no version. nullopt with `error`
  // set when it is there but cannot be read (not a regular file, no permission, too large).
  std::optional<ConfigRead> Read(std::string* error) const;

  // Replaces the file with `bytes` when it is still at `expected` (nullopt: still missing).
  // `backup`, when given, is kept first as "<name>.bak": the bytes of the version replaced.
  SaveOutcome Save(const std::string& bytes, const std::optional<FileVersion>& expected,
                   const std::string* backup) const;

  const std::string& path() const { return path_; }

 protected:
#ifndef _WIN32
  // Makes a new, empty file in `folder` for bytes about to replace another, opened for
  // writing; -1 with errno set when the folder refuses one (read-only, full, gone). Tests make
  // it fail the way a read-only folder does for a user who is not root.
  virtual int CreateTemporary(const std::string& folder, std::string* path) const;
#endif

 private:
  bool StillAt(const std::optional<FileVersion>& expected) const;
#ifndef _WIN32
  // Writes `bytes` to a temporary file and renames it over `target`; false with `error` set.
  bool Replace(const std::string& target, const std::string& bytes, mode_t mode, std::string* error) const;
#endif

  std::string path_;
  std::string folder_;
  std::string name_;
};

}  // namespace tallix::designer
