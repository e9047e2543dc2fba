/*
 * Keeps a temporary folder holding a Config.ini, and other files beside it, for the launcher's
 * code to read. Make picks an unused folder name, writes an empty Config.ini and hands out the
 * object only once that file has a code page path. Write and WriteBeside then replace contents
 * through WriteWhole, and the destructor deletes what was written. Paths are kept in display form
 * and go through LongPath again at each use.
 */
#include "scratch_config.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "serving_system.h"
#include "windows/file_writing.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace {

// The folder's files as the launcher's code reads them; the folder is made by this user in
// their own temporary folder, which only they may read.
std::string LauncherPath(const std::string& file) {
  const std::optional<std::wstring> wide = LongPath(file);
  return wide ? CodePagePath(*wide).value_or("") : "";
}

bool WriteUnflushed(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so larger data goes in pieces: 2.5 GiB is written as 1, 1 and
    // 0.5 GiB.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::unique_ptr<ScratchConfig> ScratchConfig::Make(std::string* error) {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  // On success the length leaves out the terminator, so 260 still fits the 261 characters; a
  // larger value is the size needed, with nothing usable in the buffer.
  if (length == 0 || length > MAX_PATH) {
    *error = "Windows names no temporary folder for this user";
    return nullptr;
  }
  const std::string base = Utf8Of(std::wstring_view(temporary, length)).value_or("");
  for (int attempt = 0; attempt < 16; ++attempt) {
    unsigned char random[6] = {};
    FillRandom(random, sizeof random);
    char name[48];
    std::snprintf(name, sizeof name, "tallix-designer-%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2],
                  random[3], random[4], random[5]);
    // No separator is added, because GetTempPathW's result ends with a backslash.
    const std::optional<std::wstring> folder = LongPath(base + name);
    if (!folder) break;
    if (CreateDirectoryW(folder->c_str(), nullptr)) {
      auto scratch = std::unique_ptr<ScratchConfig>(new ScratchConfig(DisplayPath(*folder)));
      // The launcher's code needs a path it can spell: made now, so that there is one.
      if (!WriteWhole(scratch->file_, "", error)) return nullptr;
      scratch->windowsPath_ = LauncherPath(scratch->file_);
      if (scratch->windowsPath_.empty()) {
        *error = "the temporary folder " + DisplayPath(*folder) +
                 " has a name the system's code page cannot spell, and no short name";
        // Returning here destroys scratch, whose destructor removes the new file and folder.
        return nullptr;
      }
      return scratch;
    }
    // Only a name already taken is worth another draw; any other error would meet the next name
    // too.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  *error = "cannot make a scratch folder in " + base + " (Windows error " + std::to_string(GetLastError()) + ")";
  return nullptr;
}

ScratchConfig::ScratchConfig(std::string folder) : folder_(std::move(folder)), file_(folder_ + "\\Config.ini") {}

ScratchConfig::~ScratchConfig() {
  // Files go before the folder, since RemoveDirectoryW removes only an empty one.
  for (const std::string& name : beside_) {
    if (const std::optional<std::wstring> file = LongPath(folder_ + "\\" + name)) DeleteFileW(file->c_str());
  }
  if (const std::optional<std::wstring> file = LongPath(file_)) DeleteFileW(file->c_str());
  if (const std::optional<std::wstring> folder = LongPath(folder_)) RemoveDirectoryW(folder->c_str());
}

bool ScratchConfig::WriteWhole(const std::string& file, const std::string& bytes, std::string* error) {
  const std::optional<std::wstring> wide = LongPath(file);
  if (!wide) {
    *error = "cannot write " + file;
    return false;
  }
  // Not flushed: a scratch copy lost in a crash is drawn again from the journal.
  UniqueHandle handle(CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Empty bytes skip the write loop and succeed, leaving the file CREATE_ALWAYS has just emptied.
  if (handle.valid() && WriteUnflushed(handle.get(), bytes)) return true;
  *error = "cannot write " + DescribeFileError(*wide, GetLastError());
  return false;
}

bool ScratchConfig::Write(const std::string& bytes, std::string* error) const { return WriteWhole(file_, bytes, error); }

std::string ScratchConfig::WriteBeside(const std::string& name, const std::string& bytes, std::string* error) {
  const std::string file = folder_ + "\\" + name;
  if (!WriteWhole(file, bytes, error)) return "";
  // Listed once however often it is rewritten, and before the path check, so that a file whose
  // path cannot be spelled is still deleted at the end.
  if (std::find(beside_.begin(), beside_.end(), name) == beside_.end()) beside_.push_back(name);
  // Must follow the write: the short name LauncherPath may fall back on exists only for a file on
  // disk.
  const std::string path = LauncherPath(file);
  if (path.empty()) *error = "cannot name " + file + " in the system's code page";
  return path;
}

}  // namespace tallix::designer
