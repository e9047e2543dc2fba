#include "kernel/regular_file.h"

#include "kernel/fresh_pages.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec Minus(timespec t, const timespec& d) {
  t.tv_sec -= d.tv_sec;
  t.tv_nsec -= d.tv_nsec;
  if (t.tv_nsec < 0) {
    t.tv_nsec += 1000000000L;
    --t.tv_sec;
  }
  return t;
}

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

bool FileVersion::SettledBy(const timespec& readStart, const timespec& settle) const {
  const timespec quietSince = Minus(readStart, settle);
  return Before(modified, quietSince) && Before(changed, quietSince);
}

namespace {

std::optional<FileVersion> StatVersion(const std::string& nativePath) {
  struct stat info;
  if (stat(nativePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileVersion::Of(info);
}

}  // namespace

std::optional<FileVersion> RegularFileVersion(const std::string& nativePath) {
  return RememberedFileVersion(nativePath, StatVersion);
}

namespace {

// The open regular file at `nativePath`, with what fstat says of it; the descriptor is
// negative when there is none. The name is looked at before it is opened and the open file
// checked again, so a name swapped for a pipe in between is still refused.
struct OpenedFile {
  FileDescriptor file{-1};
  struct stat info {};
};

bool OpenRegular(const std::string& nativePath, OpenedFile& opened) {
  const std::optional<FileVersion> named = RegularFileVersion(nativePath);
  if (!named) return false;
  // Non-blocking: should the name now be a pipe, the open returns at once and the check
  // below refuses it. Reading a regular file is not affected.
  opened.file = FileDescriptor(open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  return opened.file.get() >= 0 && fstat(opened.file.get(), &opened.info) == 0 && S_ISREG(opened.info.st_mode) &&
         opened.info.st_dev == named->device && opened.info.st_ino == named->inode && opened.info.st_size >= 0;
}

// Fills `bytes` from the file's current position; how many bytes came.
std::size_t ReadInto(int file, std::string& bytes) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(file, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace

std::optional<RegularFileContent> ReadRegularFile(const std::string& nativePath, std::size_t maxBytes) {
  OpenedFile opened;
  if (!OpenRegular(nativePath, opened)) return std::nullopt;
  if (static_cast<std::size_t>(opened.info.st_size) > maxBytes) return std::nullopt;

  RegularFileContent content;
  content.version = FileVersion::Of(opened.info);
  try {
    const std::size_t size = static_cast<std::size_t>(opened.info.st_size);
    content.bytes.reserve(size);
    TakeFreshPages(content.bytes.data(), size);  // all of it is written, by the read
    content.bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // too big for the memory there is: unreadable like any other
  }
  // A file that shrank or grew while it was read is in no state worth answering from.
  char extra;
  if (ReadInto(opened.file.get(), content.bytes) != content.bytes.size() || read(opened.file.get(), &extra, 1) != 0)
    return std::nullopt;
  return content;
}

std::optional<RegularFileContent> ReadRegularFileHead(const std::string& nativePath, std::size_t limit) {
  OpenedFile opened;
  if (!OpenRegular(nativePath, opened)) return std::nullopt;
  RegularFileContent head;
  head.version = FileVersion::Of(opened.info);
  head.bytes.resize(std::min(limit, static_cast<std::size_t>(opened.info.st_size)));
  head.bytes.resize(ReadInto(opened.file.get(), head.bytes));
  return head;
}

}  // namespace tallix::win32
