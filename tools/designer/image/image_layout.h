// What goes onto the image and from where: the disc folder's files and folders (less the
// designer's own), the launchers from a disc-build output folder, and whether the designer writes
// the autorun.inf. Found by walking the folder once; what cannot go on as it is becomes a finding.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "disc_image.h"

namespace tallix::designer {

// A file or folder of the disc that goes onto the image.
struct DiscEntry {
  std::vector<std::string> names;  // its path in the image, name by name, as the folder spells them
  bool folder = false;
};

// A file or folder that the image takes from the launchers' folder, at the image's root.
struct LauncherItem {
  std::string name;                // as it is named on the image
  std::filesystem::path source;    // the file or folder itself (links resolved)
  bool executable = false;         // runs on Linux: its mode is set on the image
};

struct ImageLayout {
  std::filesystem::path disc;       // the disc folder, absolute and with links resolved
  std::filesystem::path launchers;  // the launchers' folder, as taken
  std::vector<DiscEntry> entries;   // in the order of a walk through sorted names
  // Files and folders of the disc kept off the image, absolute.
  std::vector<std::filesystem::path> leftOff;
  std::vector<LauncherItem> launcherItems;
  bool writeAutorunInf = false;  // the disc has no autorun.inf of its own (in any case)
  bool discFonts = false;        // the disc has a fonts folder of its own
  std::vector<ImageFinding> findings;
};

// The disc-relative path of the names as findings show it: backslashes, UTF-8.
std::string FindingPath(const std::vector<std::string>& names);

// The command that makes every launcher in `launchers`: the source tree's scripts/disc-build
// --windows, with --out when the folder is not the default one.
std::string DiscBuildCommand(const std::filesystem::path& launchers);

// The layout of the image of `disc`, an existing folder.
ImageLayout LayOutImage(const std::filesystem::path& disc, const std::filesystem::path& launchers);

}  // namespace tallix::designer
