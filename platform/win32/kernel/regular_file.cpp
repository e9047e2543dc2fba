#include "kernel/regular_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <new>

namespace tallix::win32 {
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

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

FileVersion FileVersion::Of(const struct stat& info) {
  FileVersion v;
  v.device = info.st_dev;
  v.inode = info.st_ino;
  v.size = info.st_size;
  v.modified = info.st_mtim;
  v.changed = info.st_ctim;
  return v;
}

bool FileVersion::operator==(const FileVersion& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

std::optional<FileVersion> RegularFileVersion(const std::string& nativePath) {
  struct stat info;
  if (stat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileVersion::Of(info);
}

std::optional<RegularFileContent> ReadRegularFile(const std::string& nativePath, std::size_t maxBytes) {
  const std::optional<FileVersion> named = RegularFileVersion(nativePath);
  if (!named) return std::nullopt;
  // Non-blocking: should the name now be a pipe, the open returns at once and the check
  // below refuses it. Reading a regular file is not affected.
  FileDescriptor file(open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info;
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (info.st_dev != named->device || info.st_ino != named->inode) return std::nullopt;
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxBytes) return std::nullopt;

  RegularFileContent content;
  content.version = FileVersion::Of(info);
  try {
    content.bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // too big for the memory there is: unreadable like any other
  }
  std::size_t got = 0;
  while (got < content.bytes.size()) {
    const ssize_t n = read(file.get(), content.bytes.data() + got, content.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A file that shrank or grew while it was read is in no state worth answering from.
  char extra;
  if (got != content.bytes.size() || read(file.get(), &extra, 1) != 0) return std::nullopt;
  return content;
}

}  // namespace tallix::win32
