#include "new_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "child_process.h"
#include "disc_image.h"

namespace tallix::designer {
namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

}  // namespace

bool WriteNewFile(const fs::path& path, std::string_view bytes, std::error_code* error) {
  *error = {};
  UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (file.get() < 0) {
    *error = LastError();
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(file.get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      *error = wrote < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
      break;
    }
    done += static_cast<size_t>(wrote);
  }
  if (done == bytes.size() && fsync(file.get()) != 0) *error = LastError();
  const bool closed = close(file.Release()) == 0;
  if (done == bytes.size() && !*error && closed) return true;
  if (!*error) *error = LastError();
  unlink(path.c_str());
  return false;
}

bool SyncToDisk(const fs::path& path, std::error_code* error) {
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0 || fsync(file.get()) != 0) {
    *error = LastError();
    return false;
  }
  return true;
}

TemporaryFolder::TemporaryFolder(const fs::path& parent, std::string_view purpose, std::error_code* error) {
  std::string pattern = (parent / (std::string(kDesignerTemporaryPrefix) + std::string(purpose) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = LastError();
    return;
  }
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace tallix::designer
