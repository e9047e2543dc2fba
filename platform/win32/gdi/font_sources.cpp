#include "gdi/font_sources.h"

#include <sys/stat.h>

#include "kernel/module.h"

namespace tallix::win32 {
namespace {

// What fontconfig does without a configuration file, minus its complaint on every start: the
// usual font folders of the system and the user, and a cache in the user's cache folder (a
// disc's own fonts are scanned once, not on every start).
constexpr const char kMinimalConfiguration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";

FcConfig* MinimalConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kMinimalConfiguration),
                                      FcTrue) ||
      !FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

FcConfig* StartFontconfig() {
  FcChar8* systemFile = FcConfigFilename(nullptr);
  if (systemFile != nullptr) {
    FcStrFree(systemFile);
    return FcInit() ? FcConfigGetCurrent() : nullptr;
  }
  FcConfig* config = MinimalConfiguration();
  // Current, so that lookups that name no configuration do not load fontconfig's own default
  // (which would complain about the missing file).
  if (config != nullptr && !FcConfigSetCurrent(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FcConfig* FontConfiguration() {
  static FcConfig* const config = StartFontconfig();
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
    FcConfig* config = FontConfiguration();
    const std::string folder = ProgramFontsFolder();
    if (config == nullptr || !IsFolder(folder)) return false;
    if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()))) return false;
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    return fonts != nullptr && fonts->nfont > 0;
  }();
  return added;
}

}  // namespace tallix::win32
