// The real launcher tried on the disc as saved, in a window of its own on the author's desktop,
// so that the author clicks the real buttons. The launcher reads the Config.ini beside its own
// file, so each trial gets a folder of its own in the state folder (not /tmp, which may forbid
// running programs): a copy of the launcher, and links to every entry of the disc's folder.
// On Windows, where a symbolic link takes a privilege authors seldom have, the disc's files are
// hard links there (copies when the disc is on another drive) in folders of the trial's own.
// Nothing is written into the disc.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include "windows/file_writing.h"
#endif

namespace tallix::designer {

class LauncherTrials {
 public:
  LauncherTrials() = default;
  // Ends the launchers still open and removes their folders.
  ~LauncherTrials();
  LauncherTrials(const LauncherTrials&) = delete;
  LauncherTrials& operator=(const LauncherTrials&) = delete;

  // Starts `launcher` on the disc in `disc`; its process id, or nullopt with `error` set (no
  // desktop, no launcher, no folder for it).
  std::optional<pid_t> Start(const std::filesystem::path& launcher, const std::filesystem::path& disc, std::string* error);

 private:
  struct Trial {
    pid_t pid;
    std::filesystem::path folder;
#ifdef _WIN32
    UniqueHandle process;
#endif
  };
  // Reaps the trials that ended and removes their folders; with `all`, ends the others first.
  void Reap(bool all);

  std::mutex mutex_;
  std::vector<Trial> trials_;
};

}  // namespace tallix::designer
