#include "gdi/font_sources.h"

#include <sys/stat.h>

#include "kernel/module.h"

namespace tallix::win32 {
namespace {

// The folders fontconfig's own configuration lists on common systems, and the caches it keeps
// for them: the system's (read only) and the user's, where a folder no cache covers yet (a
// disc's own fonts) is scanned once, not on every start.
constexpr const char kUsualFolders[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir>/usr/lib/fontconfig/cache</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

FcConfig* StartUsualFolders() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kUsualFolders), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  // Current, so that fontconfig calls that name no configuration never load the desktop's
  // on their own (nor complain where the system has none).
  FcConfigSetCurrent(config);
  return config;
}

FcConfig* StartDesktopConfiguration() {
  FcChar8* systemFile = FcConfigFilename(nullptr);
  if (systemFile == nullptr) return nullptr;
  FcStrFree(systemFile);
  // Loaded as a configuration of its own, so that ours stays the current one.
  FcConfig* config = FcInitLoadConfigAndFonts();
  return config;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FcConfig* UsualFoldersConfiguration() {
  static FcConfig* const config = StartUsualFolders();
  return config;
}

FcConfig* DesktopConfiguration() {
  static FcConfig* const config = StartDesktopConfiguration();
  return config;
}

std::string ProgramFontsFolder() {
  const std::string& program = ThisProgramNativePath();
  const size_t slash = program.find_last_of('/');
  if (slash == std::string::npos) return {};
  return program.substr(0, slash + 1) + "fonts";
}

bool AddProgramFonts() {
  static const bool added = [] {
    FcConfig* config = UsualFoldersConfiguration();
    const std::string folder = ProgramFontsFolder();
    if (config == nullptr || !IsFolder(folder)) return false;
    if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()))) return false;
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    return fonts != nullptr && fonts->nfont > 0;
  }();
  return added;
}

}  // namespace tallix::win32
