#include "redirect_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "new_file.h"

namespace tallix::designer {
namespace fs = std::filesystem;

namespace {

// The user's runtime folder when it is one of theirs that no one else may enter, as the
// freedesktop base directories promise; else the temporary folder, where the folder of our own
// (mode 0700) keeps others out.
fs::path PrivateParent() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  struct stat info{};
  if (runtime != nullptr && runtime[0] == '/' && lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
      info.st_uid == geteuid() && (info.st_mode & 077) == 0) {
    return runtime;
  }
  const char* temporary = getenv("TMPDIR");
  return temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
}

}  // namespace

struct RedirectFile::Place {
  std::unique_ptr<TemporaryFolder> folder;
};

RedirectFile::RedirectFile(const std::string& address, std::string* error) {
  std::error_code failure;
  auto folder = std::make_unique<TemporaryFolder>(PrivateParent(), "open", &failure);
  if (failure) {
    *error = "cannot make a folder for the browser's page: " + failure.message();
    return;
  }
  const fs::path file = folder->path() / "tallix-designer.html";
  if (!WriteNewFile(file, RedirectHtml(address), &failure, 0600)) {
    *error = "cannot write the browser's page " + file.string() + ": " + failure.message();
    return;
  }
  place_ = std::make_unique<Place>(Place{std::move(folder)});
  path_ = file;
}

RedirectFile::~RedirectFile() = default;

}  // namespace tallix::designer
