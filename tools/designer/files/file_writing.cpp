#include "file_writing.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tallix::designer {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int UniqueFd::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void UniqueFd::Reset() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool UniqueFd::Close() { return close(Release()) == 0; }

TemporaryFile::TemporaryFile(std::string pattern) : fd_(mkostemp(pattern.data(), O_CLOEXEC)) {
  if (fd_.get() >= 0) path_ = std::move(pattern);
}

TemporaryFile::~TemporaryFile() {
  // Closed before the name goes, so nothing is left writing to a file no one can find.
  const int saved = errno;
  fd_.Reset();
  if (!path_.empty()) unlink(path_.c_str());
  errno = saved;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool SyncToDisk(const std::filesystem::path& path, std::error_code* error) {
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0 || fsync(file.get()) != 0) {
    *error = std::error_code(errno, std::generic_category());
    return false;
  }
  return true;
}

bool MakeOwnFolder(const std::filesystem::path& folder, unsigned mode, std::string* error) {
  if (mkdir(folder.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
    *error = "cannot make " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat info{};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    *error = folder.string() + " is not a folder of this user's";
    return false;
  }
  return true;
}

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(geteuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

}  // namespace tallix::designer
