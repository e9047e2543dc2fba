// The profile file read last, kept parsed in memory as Windows keeps it. Each lookup checks
// the file (identity, size, modification and change times) without reading it, and reads and
// parses it again only when it changed, so a launcher's tens of thousands of questions cost
// one read.
#pragma once

#include <time.h>

#include <memory>
#include <mutex>
#include <string>

#include "kernel/profile_index.h"
#include "kernel/regular_file.h"

namespace tallix::win32 {

class ProfileCache {
 public:
  // A copy read less than `settle` after the file's last change is not trusted: the next
  // lookup reads the file again, until it has been quiet that long (FileVersion::SettledBy).
  explicit ProfileCache(timespec settle) : settle_(settle) {}

  // The parsed file at `nativePath` as it is now; null when it is no regular file or cannot
  // be read. An edit made while the program runs shows at the next lookup.
  std::shared_ptr<const ProfileIndex> Load(const std::string& nativePath);

  // `bytes` were just written to the file at `nativePath` by its only writer, this process (a
  // private scratch file that a tool rewrites at every edit): the copy stands for the file's
  // present version at once, since nobody else can have changed it within a step of the file
  // system's clock, and the lookups that follow need not read it again until the file changes.
  void Adopt(const std::string& nativePath, std::string bytes);

 private:
  timespec settle_;
  std::mutex mutex_;
  std::string path_;
  FileVersion version_;
  bool trusted_ = false;
  std::shared_ptr<const ProfileIndex> index_;
  std::string bytes_;  // what index_ was parsed from
};

// The one the profile functions of the API share.
ProfileCache& SharedProfileCache();

}  // namespace tallix::win32
