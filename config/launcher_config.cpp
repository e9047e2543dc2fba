// Reading Config.ini into a LauncherConfig. Every value is looked up in the file on its own;
// nothing is validated except, later and by the caller, the background picture's existence.
#include <limits.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "launcher_config.h"

namespace {

// 98 bytes of value and the terminator.
constexpr DWORD kValueBufferSize = 99;

// Leading blanks, a sign, then decimal digits up to the first non-digit; none gives 0, so
// "12px" is 12 and a word is 0. A number beyond the 32-bit range saturates, as the current
// Windows run-time's atoi does; the older msvcrt.dll that a mingw-w64 build links wraps it
// instead, so the conversion is done here, the same on every system, rather than by atoi.
int ReadProfileInt(const std::string& configFile, const char* section, const char* key) {
  const std::string value = ReadProfileString(configFile, section, key);
  const long long number = strtoll(value.c_str(), nullptr, 10);  // saturates at the 64-bit range
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

}  // namespace

std::string ReadProfileString(const std::string& configFile, const char* section, const char* key) {
  char value[kValueBufferSize] = {};
  GetPrivateProfileStringA(section, key, "", value, kValueBufferSize, configFile.c_str());
  return value;
}

LauncherConfig LoadLauncherConfigFrom(const std::string& configFile, const std::string& programDirectory) {
  const char* const mainSet = "MainSet";
  LauncherConfig config;
  config.buttonCount = ReadProfileInt(configFile, mainSet, "ButtonNum");
  if (config.buttonCount > kMaxLauncherButtons) config.buttonCount = kMaxLauncherButtons;
  config.exitNormalPicture = programDirectory + ReadProfileString(configFile, mainSet, "ExitBtnbmp1");
  config.exitHoverPicture = programDirectory + ReadProfileString(configFile, mainSet, "ExitBtnbmp2");
  config.exitX = ReadProfileInt(configFile, mainSet, "ExitBtnX");
  config.exitY = ReadProfileInt(configFile, mainSet, "ExitBtnY");
  config.exitTooltip = ReadProfileString(configFile, mainSet, "BntTooltip");
  config.backgroundPicture = programDirectory + ReadProfileString(configFile, mainSet, "BmpBackgroundPath");

  if (config.buttonCount > 0) config.buttons.reserve(static_cast<size_t>(config.buttonCount));
  for (int n = 1; n <= config.buttonCount; ++n) {
    const std::string section = "Button" + std::to_string(n);
    ButtonEntry entry;
    entry.number = n;
    entry.tooltipText = ReadProfileString(configFile, section.c_str(), "BntTooltip");
    entry.target = programDirectory + ReadProfileString(configFile, section.c_str(), "OpenFilePath");
    entry.normalPicture = programDirectory + ReadProfileString(configFile, section.c_str(), "Buttonbmp1");
    entry.hoverPicture = programDirectory + ReadProfileString(configFile, section.c_str(), "Buttonbmp2");
    entry.x = ReadProfileInt(configFile, section.c_str(), "ButtonX");
    entry.y = ReadProfileInt(configFile, section.c_str(), "ButtonY");
    config.buttons.push_back(std::move(entry));
  }
  return config;
}

LauncherConfig LoadLauncherConfig() { return LoadLauncherConfigFrom(LocateConfigFile(), ProgramDirectory()); }

std::string ReadBackgroundPicturePath() {
  return ProgramDirectory() + ReadProfileString(LocateConfigFile(), "MainSet", "bmpBackgroundPath");
}

std::string ReadBackgroundPicturePathFrom(const DiscLocation& disc) {
  return disc.programDirectory + ReadProfileString(disc.configFile, "MainSet", "bmpBackgroundPath");
}

bool BackgroundPictureExists(const LauncherConfig& config) {
  return GetFileAttributesA(config.backgroundPicture.c_str()) != INVALID_FILE_ATTRIBUTES;
}
