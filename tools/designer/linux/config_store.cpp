/*
 * Reads a configuration file together with its version and saves it only while that version is
 * still the one on disk. Save compares versions, writes the backup if one is given, compares again
 * and then replaces the file; Replace writes each of them to a temporary file in the same folder
 * and renames it over the target, so that a reader finds the old file or the new one, never a
 * part. The store itself holds only the names.
 */
#include "config_store.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "file_writing.h"

namespace tallix::designer {
namespace {

// Far beyond any menu file: a larger one is not a Config.ini anyone edits here.
constexpr std::size_t kLargestConfigFile = std::size_t{64} << 20;

std::string Describe(const std::string& what, int error) { return what + ": " + std::strerror(error); }

}  // namespace

ConfigStore::ConfigStore(std::string configFile) : path_(std::move(configFile)) {
  // "/d/Config.ini" gives "/d" and "Config.ini", "/Config.ini" gives "/", and a bare "Config.ini"
  // gives ".", so the folder is never empty for a path that names a file.
  const size_t slash = path_.rfind('/');
  folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::optional<ConfigRead> ConfigStore::Read(std::string* error) const {
  struct stat info;
  // Only a missing file reads as an empty result. A link to nowhere is there for lstat, so it goes
  // on to the read below.
  if (lstat(path_.c_str(), &info) != 0 && errno == ENOENT) return ConfigRead{};
  std::optional<RegularFileContent> content = ReadRegularFile(path_, kLargestConfigFile);
  if (!content) {
    *error = "cannot read " + path_ + " (not a regular file, not readable, or larger than 64 MiB)";
    return std::nullopt;
  }
  return ConfigRead{std::move(content->bytes), content->version};
}

bool ConfigStore::StillAt(const std::optional<FileVersion>& expected) const {
  struct stat info;
  // No expected version means that no file was there: this holds only while there is still none. A
  // stat that fails for another reason counts as a change.
  if (stat(path_.c_str(), &info) != 0) return !expected && errno == ENOENT;
  return expected && S_ISREG(info.st_mode) && win32::FileVersion::Of(info) == *expected;
}

int ConfigStore::CreateTemporary(const std::string& folder, std::string* path) const {
  std::string pattern = folder + "/." + name_ + ".XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) *path = pattern;
  return fd;
}

bool ConfigStore::Replace(const std::string& target, const std::string& bytes, mode_t mode, std::string* error) const {
  std::string temporaryPath;
  const int fd = CreateTemporary(folder_, &temporaryPath);
  if (fd < 0) {
    *error = Describe("cannot write in " + folder_, errno) + " (read-only folder?)";
    return false;
  }
  TemporaryFile temporary(temporaryPath, fd);
  UniqueFd& file = temporary.file();
  // mkostemp makes the file with mode 0600, so the wanted mode is set here, outside the reach of
  // the umask. fsync comes before the rename, so that the name never leads to bytes still on their
  // way to the device.
  if (fchmod(file.get(), mode) != 0 || !WriteAll(file.get(), bytes) || fsync(file.get()) != 0 || !file.Close()) {
    *error = Describe("cannot write " + temporaryPath, errno);
    return false;
  }
  if (rename(temporaryPath.c_str(), target.c_str()) != 0) {
    *error = Describe("cannot replace " + target, errno);
    return false;
  }
  temporary.Keep();
  return true;
}

SaveOutcome ConfigStore::Save(const std::string& bytes, const std::optional<FileVersion>& expected,
                              const std::string* backup) const {
  SaveOutcome outcome;
  if (!StillAt(expected)) {
    outcome.kind = SaveOutcome::Kind::kChangedOnDisk;
    outcome.message = "Config.ini changed on disk since it was read";
    return outcome;
  }
  // The author's own permissions stay; a new file is readable by everyone, as the disc will be.
  struct stat info;
  // The mask drops the file type: 0100640 becomes 0640. The backup gets the same mode.
  const mode_t mode = stat(path_.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  // Set ahead for both early returns after a failed Replace, which fills in the message.
  outcome.kind = SaveOutcome::Kind::kFailed;
  if (backup != nullptr && !Replace(path_ + ".bak", *backup, mode, &outcome.message)) return outcome;
  // Checked again at the last moment: the backup took time, and an editor may have saved.
  if (!StillAt(expected)) {
    outcome.kind = SaveOutcome::Kind::kChangedOnDisk;
    outcome.message = "Config.ini changed on disk since it was read";
    return outcome;
  }
  if (!Replace(path_, bytes, mode, &outcome.message)) return outcome;
  // The rename itself lasts only once the folder's entry is on the device.
  std::error_code ignored;
  SyncToDisk(folder_, &ignored);
  // The version after this save serves as `expected` for the next one; the version read earlier
  // would no longer match.
  if (stat(path_.c_str(), &info) == 0) outcome.written = win32::FileVersion::Of(info);
  outcome.kind = SaveOutcome::Kind::kSaved;
  return outcome;
}

}  // namespace tallix::designer
