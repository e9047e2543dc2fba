#include "scratch_config.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "file_writing.h"
#include "kernel/path_mapping.h"
#include "kernel/profile_cache.h"

namespace tallix::designer {

std::unique_ptr<ScratchConfig> ScratchConfig::Make(std::string* error) {
  // An unset, empty or relative TMPDIR falls back to /tmp, so the path built here is absolute.
  const char* temporary = getenv("TMPDIR");
  std::string pattern = std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
                        "/tallix-designer-XXXXXX";
  // mkdtemp replaces the X's in place, so from here on pattern is the real folder's name.
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a scratch folder in " + pattern.substr(0, pattern.rfind('/')) + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<ScratchConfig>(new ScratchConfig(pattern));
}

ScratchConfig::ScratchConfig(std::string folder)
    : folder_(std::move(folder)),
      file_(folder_ + "/Config.ini"),
      windowsPath_(win32::NativePathToWindows(file_)) {}

ScratchConfig::~ScratchConfig() {
  for (const std::string& name : beside_) unlink((folder_ + "/" + name).c_str());
  unlink(file_.c_str());
  rmdir(folder_.c_str());
}

bool ScratchConfig::WriteWhole(const std::string& file, const std::string& bytes, std::string* error) {
  UniqueFd fd(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
  const bool written = fd.get() >= 0 && WriteAll(fd.get(), bytes) && fd.Close();
  // Read back at once by the check or a window, perhaps within one burst of look-ups.
  win32::PathLookupMemo::Forget(file);
  if (written) return true;
  *error = "cannot write " + file + ": " + std::strerror(errno);
  return false;
}

bool ScratchConfig::Write(const std::string& bytes, std::string* error) const {
  if (!WriteWhole(file_, bytes, error)) return false;
  // The checker and the launcher's window ask the file for thousands of values at once, all
  // within the moment after it was written; only this process writes it.
  win32::SharedProfileCache().Adopt(file_, bytes);
  return true;
}

std::string ScratchConfig::WriteBeside(const std::string& name, const std::string& bytes, std::string* error) {
  const std::string file = folder_ + "/" + name;
  if (!WriteWhole(file, bytes, error)) return "";
  if (std::find(beside_.begin(), beside_.end(), name) == beside_.end()) beside_.push_back(name);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0) win32::SharedProfileCache().Adopt(file, bytes);
  return win32::NativePathToWindows(file);
}

}  // namespace tallix::designer
