/*
 * Builds the list of font folders: the one chosen in the environment, if its path is absolute,
 * then one found from the program's own place, then the system's. None is checked for existence.
 */
#include "font_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tallix::designer {

std::vector<std::string> DesignerFontFolders() {
  namespace fs = std::filesystem;
  std::vector<std::string> folders;
  if (const char* chosen = std::getenv("TALLIX_FONTS"); chosen != nullptr && chosen[0] == '/') folders.emplace_back(chosen);
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // A program in /opt/t/bin gives /opt/t/share/tallix/fonts.
  if (!error) folders.push_back((program.parent_path() / ".." / "share" / "tallix" / "fonts").lexically_normal().string());
  folders.emplace_back("/usr/share/fonts/truetype/dejavu");
  folders.emplace_back("/usr/share/fonts/truetype/wqy");
  return folders;
}

}  // namespace tallix::designer
