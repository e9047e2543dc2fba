// The launcher's settings as read from Config.ini beside the executable. Paths are Windows
// paths in code page 936, already joined to the program directory.
#pragma once

#include <string>
#include <vector>

// One picture button, from its section "Button<n>". A section missing from the file gives an
// entry all at defaults: empty tooltip, position 0, 0, every path the program directory.
struct ButtonEntry {
  int number = 0;  // n, counted from 1
  std::string tooltipText;
  std::string target;
  std::string normalPicture;
  std::string hoverPicture;
  int x = 0;
  int y = 0;
};

struct LauncherConfig {
  int buttonCount = 0;
  std::string backgroundPicture;
  std::string exitNormalPicture;
  std::string exitHoverPicture;
  int exitX = 0;
  int exitY = 0;
  std::string exitTooltip;
  std::vector<ButtonEntry> buttons;  // buttons 1 to buttonCount, in that order
};

// No launcher can show more buttons than a process may own windows (10,000 on Windows, and
// our platform enforces the same quota), so a larger ButtonNum is read as this many: a
// damaged file must not make the list try to hold billions of entries.
inline constexpr int kMaxLauncherButtons = 10000;

// Where a disc's files are: its Config.ini and the folder that every configured path is joined
// to. The launcher's own disc is the executable's folder; a tool may name another.
struct DiscLocation {
  std::string configFile;
  std::string programDirectory;  // with its trailing backslash
};

// The disc of a folder given as a Windows path, with or without its trailing backslash.
DiscLocation DiscInFolder(const std::string& folder);

// The directory part of the executable's path followed by "\Config.ini".
std::string LocateConfigFile();

// The executable's path cut after its last backslash, which stays (D:\START.EXE gives D:\).
std::string ProgramDirectory();

// One value of the file, at most 98 bytes; "" when the file, the section or the key is missing.
std::string ReadProfileString(const std::string& configFile, const char* section, const char* key);

// Every value of the file, with paths joined to the program directory by plain concatenation.
LauncherConfig LoadLauncherConfig();

// The same, from a given file and directory: what LoadLauncherConfig does with the
// executable's own, so that it can be exercised on any file.
LauncherConfig LoadLauncherConfigFrom(const std::string& configFile, const std::string& programDirectory);

// The background picture's path looked up afresh, so an edit of the file while the window is
// open changes the picture painted next.
std::string ReadBackgroundPicturePath();
// The same for a given disc.
std::string ReadBackgroundPicturePathFrom(const DiscLocation& disc);

// Whether the background picture's joined path names anything that exists.
bool BackgroundPictureExists(const LauncherConfig& config);
