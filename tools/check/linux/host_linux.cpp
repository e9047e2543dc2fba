// The checker on Linux: files through the platform's own mapping of Windows paths (the one the
// launcher's lookups use), the user's language from the locale variables, and previews drawn
// on the headless display.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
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
#include "shell/script_interpreter.h"

namespace tallix::check::host {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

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
  const std::string native = win32::MapWindowsPathToNative(windowsPath);
  // Not blocking: a pipe named as a file must not hold the check up; only files are read.
  FileDescriptor file(open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info;
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  FileHead head;
  head.size = static_cast<std::uint64_t>(info.st_size);
  head.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit, head.size)));
  std::size_t got = 0;
  while (got < head.bytes.size()) {
    const ssize_t n = read(file.get(), head.bytes.data() + got, head.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.bytes.resize(got);
  return head;
}

std::string SpellingOnDisc(const std::string& windowsPath) {
  // The mapping puts in each name as the folder spells it where the written case is missing.
  const std::string native = win32::MapWindowsPathToNative(windowsPath);
  struct stat info;
  if (native.empty() || stat(native.c_str(), &info) != 0) return {};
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

bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

}  // namespace tallix::check::host
