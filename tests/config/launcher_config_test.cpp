// Reading Config.ini into LauncherConfig: defaults, conversions, the 98-byte cut, joining with
// the program directory, the button count's limits and the background picture's test.
// Builds against the real Windows API as well as ours.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "launcher_config.h"

namespace {

// A path as the API takes it: backslashes (temporary folders have ASCII names).
std::string ApiPath(const std::filesystem::path& path) {
  std::string text = path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

std::filesystem::path NativePath(const std::string& apiPath) {
#ifdef _WIN32
  return apiPath;
#else
  std::string text = apiPath;
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
#endif
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder standing for the disc's root, removed afterwards.
class DiscFolder {
 public:
  DiscFolder() {
    std::mt19937_64 random(std::random_device{}() ^ std::chrono::steady_clock::now().time_since_epoch().count());
    root_ = std::filesystem::temp_directory_path() / ("tallix-config-" + std::to_string(random()));
    std::filesystem::create_directories(root_);
  }
  ~DiscFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string Write(const std::string& relative, const std::string& bytes) const {
    WriteFile(root_ / relative, bytes);
    return ApiPath(root_ / relative);
  }
  // The program directory as ProgramDirectory() gives it: with its trailing backslash.
  std::string Directory() const { return ApiPath(root_) + "\\"; }

 private:
  std::filesystem::path root_;
};

// The whole configuration as text, so a mismatch shows every differing field at once.
std::string Describe(const LauncherConfig& config) {
  std::ostringstream out;
  out << "buttonCount=" << config.buttonCount << "\nbackgroundPicture=" << config.backgroundPicture
      << "\nexitNormalPicture=" << config.exitNormalPicture << "\nexitHoverPicture=" << config.exitHoverPicture
      << "\nexit=" << config.exitX << "," << config.exitY << "\nexitTooltip=" << config.exitTooltip << "\n";
  for (const ButtonEntry& button : config.buttons) {
    out << "button " << button.number << ": tooltip=" << button.tooltipText << " target=" << button.target
        << " normal=" << button.normalPicture << " hover=" << button.hoverPicture << " at " << button.x << ","
        << button.y << "\n";
  }
  return out.str();
}

const std::string kStart = "\xBF\xAA\xCA\xBC\xB0\xB2\xD7\xB0";  // 开始安装, 8 bytes
const std::string kExit = "\xCD\xCB\xB3\xF6";                    // 退出
const std::string kManual = "\xCB\xB5\xC3\xF7\xCA\xE9";          // 说明书

TEST(LoadLauncherConfig, ReadsEveryKeyAndJoinsPathsToTheProgramDirectory) {
  std::string longTooltip;
  for (int i = 0; i < 15; ++i) longTooltip += kStart;  // 120 bytes
  const std::string file =
      "[mainset]\r\n"
      "buttonnum = 3\r\n"
      "ExitBtnbmp1=pic\\exit1.bmp\r\n"
      "ExitBtnbmp2 = \"pic\\exit2.bmp\"\r\n"
      "ExitBtnX=   40   \r\n"
      "ExitBtnY=\"7\"\r\n"
      "BntTooltip=" + kExit + "\r\n"
      "BmpBackgroundPath=pic\\bg.bmp\r\n"
      "\r\n"
      "[Button1]\r\n"
      "BntTooltip=" + longTooltip + "\r\n"
      "OpenFilePath=setup\\setup.exe\r\n"
      "Buttonbmp1=pic\\b1.bmp\r\n"
      "Buttonbmp2=pic\\b1h.bmp\r\n"
      "ButtonX=12px\r\n"
      "ButtonY=-8\r\n"
      "\r\n"
      "[button3]\r\n"
      "BntTooltip='" + kManual + "'\r\n"
      "OpenFilePath=C:\\x.exe\r\n"
      "ButtonX=2147483648\r\n"
      "ButtonY=word\r\n";
  DiscFolder disc;
  LauncherConfig config = LoadLauncherConfigFrom(disc.Write("Config.ini", file), "D:\\");

  LauncherConfig expected;
  expected.buttonCount = 3;
  expected.backgroundPicture = "D:\\pic\\bg.bmp";
  expected.exitNormalPicture = "D:\\pic\\exit1.bmp";
  expected.exitHoverPicture = "D:\\pic\\exit2.bmp";
  expected.exitX = 40;
  expected.exitY = 7;
  expected.exitTooltip = kExit;
  expected.buttons = {
      {1, longTooltip.substr(0, 98), "D:\\setup\\setup.exe", "D:\\pic\\b1.bmp", "D:\\pic\\b1h.bmp", 12, -8},
      // Section Button2 is missing: an entry all at defaults, every path the directory itself.
      {2, "", "D:\\", "D:\\", "D:\\", 0, 0},
      // No absolute paths: C:\x.exe is joined like any other value.
      {3, kManual, "D:\\C:\\x.exe", "D:\\", "D:\\", 2147483647, 0},
  };
  EXPECT_EQ(Describe(config), Describe(expected));
}

TEST(LoadLauncherConfig, ButtonNumDecidesHowManyEntriesThereAre) {
  const struct {
    const char* name;
    std::string mainSet;
    int buttonCount;
    size_t entries;
  } cases[] = {
      {"absent", "", 0, 0},
      {"zero", "ButtonNum=0\n", 0, 0},
      {"negative", "ButtonNum=-3\n", -3, 0},
      {"not a number", "ButtonNum=many\n", 0, 0},
      {"more than the file has sections", "ButtonNum=2\n", 2, 2},
      {"beyond the window quota", "ButtonNum=99999999999\n", 10000, 10000},
  };
  DiscFolder disc;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherConfig config = LoadLauncherConfigFrom(disc.Write("Config.ini", "[MainSet]\n" + c.mainSet), "D:\\");
    EXPECT_EQ(config.buttonCount, c.buttonCount);
    ASSERT_EQ(config.buttons.size(), c.entries);
    if (c.entries > 0) {
      EXPECT_EQ(config.buttons.back().number, static_cast<int>(c.entries));
    }
  }
}

TEST(LoadLauncherConfig, AMissingFileGivesDefaultsEverywhere) {
  DiscFolder disc;
  LauncherConfig config = LoadLauncherConfigFrom(disc.Directory() + "Config.ini", "D:\\");
  LauncherConfig expected;
  expected.backgroundPicture = expected.exitNormalPicture = expected.exitHoverPicture = "D:\\";
  EXPECT_EQ(Describe(config), Describe(expected));
}

TEST(BackgroundPictureExists, TestsOnlyTheJoinedPath) {
  DiscFolder disc;
  disc.Write("pic/bg.bmp", "BM");
  const struct {
    const char* name;
    const char* value;
    bool exists;
  } cases[] = {
      {"present", "pic\\bg.bmp", true},
      {"present in another letter case", "PIC\\BG.BMP", true},
      {"missing", "pic\\none.bmp", false},
      {"not beside the executable", "..\\elsewhere\\bg.bmp", false},
      // An empty value names the program directory itself, which exists.
      {"empty", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = disc.Write("Config.ini", std::string("[MainSet]\nBmpBackgroundPath=") + c.value + "\n");
    EXPECT_EQ(BackgroundPictureExists(LoadLauncherConfigFrom(file, disc.Directory())), c.exists);
  }
}

std::string ModulePath() {
  char path[1024] = {};
  GetModuleFileNameA(NULL, path, sizeof path);
  return path;
}

TEST(ProgramLocation, IsTheExecutablesOwnDirectory) {
  const std::string module = ModulePath();
  const std::string directory = ProgramDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.back(), '\\');
  EXPECT_EQ(module.compare(0, directory.size(), directory), 0);
  EXPECT_EQ(module.find('\\', directory.size()), std::string::npos);
  EXPECT_EQ(LocateConfigFile(), directory + "Config.ini");
}

// The only value looked up again while the window is open, so that an edit shows at the next
// paint. Works on a Config.ini beside this test's own executable.
TEST(ReadBackgroundPicturePath, LooksTheValueUpAfresh) {
  const std::filesystem::path config = NativePath(LocateConfigFile());
  ASSERT_FALSE(std::filesystem::exists(config)) << "a Config.ini is already beside the test";
  WriteFile(config, "[MainSet]\nBmpBackgroundPath=pic\\one.bmp\n");
  EXPECT_EQ(ReadBackgroundPicturePath(), ProgramDirectory() + "pic\\one.bmp");
  WriteFile(config, "[MainSet]\nbmpbackgroundpath=pic\\two.bmp\n");
  EXPECT_EQ(ReadBackgroundPicturePath(), ProgramDirectory() + "pic\\two.bmp");
  std::filesystem::remove(config);
  EXPECT_EQ(ReadBackgroundPicturePath(), ProgramDirectory());
}

}  // namespace
