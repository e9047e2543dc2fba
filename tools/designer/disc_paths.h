// The disc folder as the designer meets it on the host: where it really is, the Config.ini the
// launcher reads there, the paths the page sends, and the files the page may pick from. Every
// path the page sends is relative to the disc and must stay inside it, as the launcher resolves
// it: no "..", no absolute path or drive, and no symbolic link that leads out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finding.h"

namespace tallix::designer {

// Where the discs an author makes in the page go: the folder TALLIX_DISCS names, else Tallix in
// their home folder (~/Tallix), made when it is missing. Never the folder of the disc being
// designed, which may be a build tree that one `rm -rf build` wipes. nullopt with `error` set
// when it is not a folder of this user's (a link leading elsewhere, say).
std::optional<std::string> NewDiscsFolder(std::string* error);
// Where that folder is, made or not; "" when there is no home folder to name it by.
std::string NewDiscsFolderPath();

class DiscPaths {
 public:
  // The folder named on the command line; nullopt with `error` set when it is no folder.
  static std::optional<DiscPaths> Open(const std::string& argument, std::string* error);

  // Its real path (links resolved), without a trailing slash.
  const std::string& native() const { return native_; }
  // The same as a Windows path with its trailing backslash, as the launcher joins paths to it.
  const std::string& windows() const { return windows_; }
  // Its last name, for the page's title.
  std::string name() const;

  // The native path of the Config.ini the launcher reads here (spelled as on the disc when the
  // file exists under another letter case), whether or not it exists.
  std::string ConfigFile() const;

  // Why the launcher, given this value (UTF-8, as written in Config.ini), would reach outside
  // the disc, in both languages; nullopt when it stays inside (or is empty).
  std::optional<check::Phrase> RefusePath(std::string_view value) const;

  // The disc's files, or only its .bmp files, as the page offers them: disc-relative Windows
  // paths with backslashes, folders ending in one, in byte order. Links that lead out of the
  // disc, and names Config.ini cannot hold, are left out.
  std::vector<std::string> ListFiles(bool bitmapsOnly) const;

 private:
  DiscPaths(std::string native, std::string windows) : native_(std::move(native)), windows_(std::move(windows)) {}
  bool Inside(const std::string& nativePath) const;

  std::string native_;
  std::string windows_;
};

}  // namespace tallix::designer
