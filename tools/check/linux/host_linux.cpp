// The checker on Linux: files through the platform's own mapping of Windows paths (the one the
// launcher's lookups use), the user's language from the locale variables, and previews drawn
// on the headless display.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>

#include "backend/backend.h"
#include "backend/headless/headless_display.h"
#include "host.h"
#include "kernel/path_mapping.h"
#include "kernel/regular_file.h"
#include "shell/script_interpreter.h"

namespace tallix::check::host {

std::string DiscFolder(const std::string& argument) {
  char resolved[PATH_MAX];
  struct stat info;
  if (realpath(argument.c_str(), resolved) == nullptr || stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode)) {
    return {};
  }
  return win32::NativePathToWindows(resolved);
}

std::string ArgumentText(const std::string& argument) { return argument; }

std::optional<FileHead> ReadFileHead(const std::string& windowsPath, std::size_t limit) {
  // Only regular files are read, and never waited on: a pipe named as a file must not hold the
  // check up.
  std::optional<win32::RegularFileContent> read =
      win32::ReadRegularFileHead(win32::MapWindowsPathToNative(windowsPath), limit);
  if (!read) return std::nullopt;
  return FileHead{std::move(read->bytes), static_cast<std::uint64_t>(read->version.size)};
}

std::optional<std::string> SettledStamp(const std::string& windowsPath) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::optional<win32::FileVersion> version = win32::RegularFileVersion(win32::MapWindowsPathToNative(windowsPath));
  if (!version || !version->SettledBy(now, win32::kFileTimeSettle)) return std::nullopt;
  char stamp[160];
  std::snprintf(stamp, sizeof stamp, "%llu:%llu:%lld:%lld.%ld:%lld.%ld", static_cast<unsigned long long>(version->device),
                static_cast<unsigned long long>(version->inode), static_cast<long long>(version->size),
                static_cast<long long>(version->modified.tv_sec), version->modified.tv_nsec,
                static_cast<long long>(version->changed.tv_sec), version->changed.tv_nsec);
  return std::string(stamp);
}

std::string SpellingOnDisc(const std::string& windowsPath) {
  // The mapping puts in each name as the folder spells it where the written case is missing.
  const std::string native = win32::MapWindowsPathToNative(windowsPath);
  if (native.empty()) return {};
  // A file's version may be remembered already (see PathLookupMemo); a folder is looked at.
  struct stat info;
  if (!win32::RegularFileVersion(native) && stat(native.c_str(), &info) != 0) return {};
  return win32::NativePathToWindows(native);
}

bool ChecksForLinux() { return true; }

LinuxStart HowLinuxStarts(const std::string& windowsPath) {
  const std::string native = win32::MapWindowsPathToNative(windowsPath);
  LinuxStart start;
  const bool executable = access(native.c_str(), X_OK) == 0;
  const std::optional<FileHead> head = ReadFileHead(windowsPath, 2);
  const bool script = head && head->bytes == "#!";
  if (!script) {
    if (!executable) start.outcome = LinuxStart::kNotExecutable;
    return start;
  }
  // The interpreter line as the launcher's shell reads it, for a script the system may run or not.
  const std::optional<win32::InterpreterLine> line = win32::ReadInterpreterLine(native);
  if (!line) {
    if (!executable) start.outcome = LinuxStart::kNoInterpreter;
    return start;
  }
  if (access(line->interpreter.c_str(), X_OK) != 0) {
    start.outcome = LinuxStart::kInterpreterMissing;
    start.interpreter = line->interpreter;
  }
  return start;
}

void Write(const std::string& utf8, bool toStandardError) {
  FILE* stream = toStandardError ? stderr : stdout;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

bool PrefersChinese() {
  // The variables in the order the C library consults them for messages.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (value != nullptr && value[0] != '\0') return std::strncmp(value, "zh", 2) == 0;
  }
  return false;
}

bool PreviewAvailable() { return true; }

void UsePreviewDisplay() { win32::SetCurrentDisplay(&win32::HeadlessDisplay::Instance()); }

void BeginUnseenWindows() {}

void EndUnseenWindows() {}

bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

}  // namespace tallix::check::host
