// Reading Config.ini into a LauncherConfig. Every value is looked up in the file on its own;
// nothing is validated except, later and by the caller, the background picture's existence.
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "launcher_config.h"

namespace {

// 98 bytes of value and the terminator.
constexpr DWORD kValueBufferSize = 99;

// Leading blanks, a sign, then digits up to the first non-digit; none gives 0 ("12px" is 12).
// The run-time's atoi, which saturates out-of-range numbers on Windows and on our platform.
int ReadProfileInt(const std::string& configFile, const char* section, const char* key) {
  return atoi(ReadProfileString(configFile, section, key).c_str());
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

bool BackgroundPictureExists(const LauncherConfig& config) {
  return GetFileAttributesA(config.backgroundPicture.c_str()) != INVALID_FILE_ATTRIBUTES;
}
