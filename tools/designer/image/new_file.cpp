/*
 * Creates files and folders only under names not yet taken, and removes them again when a write
 * fails or the owning object ends.
 */
#include "new_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "disc_image.h"
#include "file_writing.h"

namespace tallix::designer {
namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

}  // namespace

bool WriteNewFile(const fs::path& path, std::string_view bytes, std::error_code* error, mode_t mode) {
  *error = {};
  // O_EXCL refuses an existing path, even a link, and the early return then keeps unlink away from
  // a file not made here.
  UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (file.get() < 0) {
    *error = LastError();
    return false;
  }
  // Close is checked too, since a write error may surface only there.
  if (WriteAll(file.get(), bytes) && fsync(file.get()) == 0 && file.Close()) return true;
  *error = LastError();
  file.Reset();
  unlink(path.c_str());
  return false;
}

TemporaryFolder::TemporaryFolder(const fs::path& parent, std::string_view purpose, std::error_code* error) {
  std::string pattern = (parent / (std::string(kDesignerTemporaryPrefix) + std::string(purpose) + "-XXXXXX")).string();
  // mkdtemp fills in the X's within the buffer itself.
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
