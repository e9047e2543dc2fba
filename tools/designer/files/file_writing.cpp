/*
 * Wraps the POSIX calls for descriptors, temporary files, flushing, folders and renames so that
 * failures come back as a false answer or a negative descriptor. A file is typically written
 * through a TemporaryFile's descriptor with WriteAll, closed with its answer checked, renamed, and
 * only then kept; until Keep is called, the destructor removes it by its path. Several of these
 * report the reason through errno, so it must be read before another call changes it.
 */
#include "file_writing.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tallix::designer {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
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

// The descriptor is given up before the answer is known, so a failed close is not repeated by the
// destructor.
bool UniqueFd::Close() { return close(Release()) == 0; }

// mkostemp writes the real name into `pattern` in place. The path is stored only on success, so a
// failed creation leaves the destructor nothing to unlink.
TemporaryFile::TemporaryFile(std::string pattern) : fd_(mkostemp(pattern.data(), O_CLOEXEC)) {
  if (fd_.get() >= 0) path_ = std::move(pattern);
}

TemporaryFile::~TemporaryFile() {
  // Closed before the name goes, so nothing is left writing to a file no one can find.
  const int saved = errno;
  fd_.Reset();
  if (!path_.empty()) unlink(path_.c_str());
  // Cleaning up may change errno, and a caller returning after a failed write still needs the
  // first reason.
  errno = saved;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = ENOSPC;
    if (written <= 0) return false;
    // After a partial write only the rest is offered again: 4 of 10 bytes taken leaves 6.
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
  // lstat does not follow a link, so a link to a folder fails the S_ISDIR test. This also covers
  // the EEXIST case let through above, where the existing mode is left as it is.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    *error = folder.string() + " is not a folder of this user's";
    return false;
  }
  return true;
}

std::string HomeFolder() {
  const char* home = getenv("HOME");
  // A relative HOME is passed over, since it would change meaning with the working directory.
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(geteuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These errors mean the flag or call is not supported. Others, EEXIST among them, are real
  // answers and go back with errno intact.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // A file system without the no-replace form (some network and FAT drivers): look, then
  // rename. The folder is the author's own, so the gap between the two is theirs alone.
  struct stat existing {};
  if (lstat(to.c_str(), &existing) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace tallix::designer
