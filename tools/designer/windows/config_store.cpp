/*
 * Reads Config.ini along with its version and saves it again on condition that the version on disk
 * is still the one the caller names. Read hands out the bytes and version, the caller passes that
 * version back to Save, and Save returns the new one for the next round. An absent version stands
 * for a file that does not exist yet. Save checks the version, writes the optional backup to the
 * same path with .bak added, checks again and then replaces the file whole.
 */
#include "config_store.h"

#include <windows.h>

#include "windows/file_writing.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace {

// Far beyond any menu file: a larger one is not a Config.ini anyone edits here.
constexpr std::size_t kLargestConfigFile = std::size_t{64} << 20;

constexpr const char* kChangedOnDisk = "Config.ini changed on disk since it was read";

// Whether nothing at all is under the name: what a disc without its Config.ini yet looks like.
bool Missing(const std::wstring& longPath) {
  // Other errors, such as denied access, do not count as missing: otherwise an existing file that
  // cannot be looked at would pass for a disc without one.
  if (GetFileAttributesW(longPath.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD code = GetLastError();
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

}  // namespace

ConfigStore::ConfigStore(std::string configFile) : path_(std::move(configFile)) {
  // D:\disc\Config.ini splits into D:\disc and Config.ini; a bare Config.ini gets the folder ".".
  const size_t slash = path_.find_last_of("\\/");
  folder_ = slash == std::string::npos ? "." : path_.substr(0, slash);
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::optional<ConfigRead> ConfigStore::Read(std::string* error) const {
  const std::optional<std::wstring> wide = LongPath(path_);
  if (wide && Missing(*wide)) return ConfigRead{};
  std::optional<RegularFileContent> content = ReadRegularFile(path_, kLargestConfigFile);
  if (!content) {
    *error = "cannot read " + path_ + " (not a regular file, not readable, or larger than 64 MiB)";
    return std::nullopt;
  }
  return ConfigRead{std::move(content->bytes), content->version};
}

bool ConfigStore::StillAt(const std::optional<FileVersion>& expected) const {
  const std::optional<FileVersion> now = RegularFileVersion(path_);
  if (!now) {
    const std::optional<std::wstring> wide = LongPath(path_);
    // No version can be read here, so the expectation holds only if no file was expected and none
    // is there. A file that exists but cannot be opened counts as changed.
    return !expected && wide && Missing(*wide);
  }
  return expected && *now == *expected;
}

SaveOutcome ConfigStore::Save(const std::string& bytes, const std::optional<FileVersion>& expected,
                              const std::string* backup) const {
  SaveOutcome outcome;
  const std::optional<std::wstring> target = LongPath(path_);
  const std::optional<std::wstring> kept = LongPath(path_ + ".bak");
  if (!target || !kept) {
    outcome.kind = SaveOutcome::Kind::kFailed;
    outcome.message = "cannot write " + path_ + ": the path is not one Windows can take";
    return outcome;
  }
  if (!StillAt(expected)) {
    outcome.kind = SaveOutcome::Kind::kChangedOnDisk;
    outcome.message = kChangedOnDisk;
    return outcome;
  }
  // Set ahead so that an early return after a failed ReplaceWhole already carries the right kind
  // beside its message.
  outcome.kind = SaveOutcome::Kind::kFailed;
  if (backup != nullptr && !ReplaceWhole(*kept, *backup, &outcome.message)) return outcome;
  // Checked again at the last moment: the backup took time, and an editor may have saved.
  if (!StillAt(expected)) {
    outcome.kind = SaveOutcome::Kind::kChangedOnDisk;
    outcome.message = kChangedOnDisk;
    return outcome;
  }
  if (!ReplaceWhole(*target, bytes, &outcome.message)) return outcome;
  // The replacement is a new file with its own index and times, so its version has to be read from
  // the disk. It stays empty if that read fails, though the save still counts.
  outcome.written = RegularFileVersion(path_);
  outcome.kind = SaveOutcome::Kind::kSaved;
  return outcome;
}

}  // namespace tallix::designer
