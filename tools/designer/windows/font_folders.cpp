/*
 * Lists an absolute TALLIX_FONTS folder first, then the fonts folder beside the running program;
 * neither is checked for existence.
 */
#include "font_folders.h"

#include <cstdlib>

#include "windows/known_folders.h"
#include "windows/wide_path.h"

namespace tallix::designer {

std::vector<std::string> DesignerFontFolders() {
  std::vector<std::string> folders;
  if (const char* chosen = std::getenv("TALLIX_FONTS"); chosen != nullptr) {
    const std::string path = chosen;
    // Three characters at least, so "C:" alone and "C:fonts" are passed over.
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    if (drive || path.rfind("\\\\", 0) == 0) folders.push_back(path);
  }
  if (const std::optional<std::wstring> program = ProgramFolder()) folders.push_back(DisplayPath(*program + L"\\fonts"));
  return folders;
}

}  // namespace tallix::designer
