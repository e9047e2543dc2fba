/*
 * Decides what goes on the image and records what stops or alters it as findings. LayOutImage
 * fills one ImageLayout in a fixed order: the launchers are found first, then DiscWalk goes
 * through the disc folder and checks its root names against them, and only then is a Chinese font
 * considered, since that depends on both. The walk may also take the launchers' fonts folder out
 * again when the disc has its own. No file is written here: the layout holds names and source
 * paths. The other functions choose the launchers' folder and spell paths and commands for
 * messages.
 */
#include "image_layout.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "config_encoding.h"
#include "image_names.h"

namespace tallix::designer {
namespace fs = std::filesystem;
using check::Compose;
using check::Phrase;
using check::Same;
using check::Severity;

namespace {

// ISO 9660 records a file's size in 32 bits; xorriso refuses larger files at its default level.
constexpr std::uintmax_t kLargestFile = 0xFFFFFFFFull;

// What the image takes from a disc-build output folder. Its other files (the demo disc of
// --demo among them) are not the launchers and stay where they are.
struct WantedLauncher {
  const char* name;
  bool executable;
};
constexpr WantedLauncher kLaunchers[] = {{"tallix", true}, {"autorun.sh", true}, {"Tallix.exe", false}};
// The Chinese font of --cjk-font, for systems that have none: on the image when it was made.
constexpr const char* kFontsFolder = "fonts";
constexpr const char* kAutorunInf = "autorun.inf";

void Add(ImageLayout& layout, Severity severity, std::string path, std::string code, Phrase text) {
  layout.findings.push_back({severity, std::move(path), 0, std::move(code), std::move(text)});
}

// Fills the layout from the disc folder, depth first. It must be constructed after the launchers
// are in the layout, because the constructor takes its list of replaced names from them once.
class DiscWalk {
 public:
  explicit DiscWalk(ImageLayout& layout) : layout_(layout) {
    for (const LauncherItem& item : layout_.launcherItems) replacedAtRoot_.push_back(FoldCase(item.name));
  }

  // `names` is the path from the disc's root to `folder`, shared by the whole recursion: each
  // child is pushed for its visit and popped after it, so entries must copy it. It is empty for
  // the root.
  void Walk(const fs::path& folder, std::vector<std::string>& names) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
      Unreadable(names, error);
      return;
    }
    std::vector<std::string> children;
    // A failed increment turns the iterator into the end iterator, so the loop can stop as if the
    // folder were finished. The test after the loop catches that, and nothing of a partly read
    // folder is visited.
    for (; it != fs::directory_iterator(); it.increment(error)) {
      if (error) break;
      children.push_back(it->path().filename().string());
    }
    if (error) {
      Unreadable(names, error);
      return;
    }
    // Folders list their names in no fixed order; sorting by bytes gives the same entries and
    // findings on every run.
    std::sort(children.begin(), children.end());
    for (const std::string& name : children) {
      names.push_back(name);
      Visit(folder / name, names);
      names.pop_back();
    }
  }

 private:
  void Visit(const fs::path& path, std::vector<std::string>& names) {
    const std::string relative = Relative(names);
    // LeftOffAtRoot also changes the layout, so the size test must come before it: a
    // Pic/autorun.inf must not switch off the written one.
    if (IsDesignerFile(relative) || (names.size() == 1 && LeftOffAtRoot(names.front()))) {
      layout_.leftOff.push_back(path);
      return;
    }
    // lstat looks at the name itself. With stat a link would pass for its target and the link test
    // below could not fire.
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
      Unreadable(names, std::error_code(errno, std::generic_category()));
      return;
    }
    const std::string shown = FindingPath(names);
    if (S_ISLNK(info.st_mode)) {
      Add(layout_, Severity::kError, shown, "symbolic-link",
          {"a symbolic link: Windows does not see it on the disc, and on Linux it may lead off the disc; put the file or "
           "folder itself here",
           "这是符号链接：Windows 在光盘上看不到它，在 Linux 上它可能指向光盘以外；请放入文件或文件夹本身"});
      return;
    }
    if (S_ISDIR(info.st_mode)) {
      // The folder is recorded before its contents, so a parent precedes its children in the
      // entries and an empty folder still has an entry.
      layout_.entries.push_back({names, true});
      Walk(path, names);
      return;
    }
    if (!S_ISREG(info.st_mode)) {
      Add(layout_, Severity::kError, shown, "not-a-file",
          {"neither a file nor a folder (a pipe, a socket or a device): it cannot go on a disc; remove it from the "
           "disc's folder",
           "既不是文件也不是文件夹（管道、套接字或设备），不能放到光盘上；请把它从光盘文件夹中移走"});
      return;
    }
    // Checks readability without opening the file. Folders need no such test, as Walk reports
    // those it cannot list.
    if (access(path.c_str(), R_OK) != 0) {
      Unreadable(names, std::error_code(errno, std::generic_category()));
      return;
    }
    // A file of 4294967295 bytes still passes; one byte more is refused.
    if (static_cast<std::uintmax_t>(info.st_size) > kLargestFile) {
      Add(layout_, Severity::kError, shown, "file-too-large",
          {"larger than 4 GiB: a file on an ISO 9660 image holds at most 4 GiB less one byte; split it into parts, "
           "or leave it off the disc",
           "大于 4 GiB：ISO 9660 镜像中的文件最大为 4 GiB 减 1 字节；请把它分成几个部分，或不放到光盘上"});
      return;
    }
    layout_.entries.push_back({names, false});
  }

  // The disc's own copies of what the image takes from the launchers' folder, and its own fonts
  // folder or autorun.inf, whose presence changes what the image gets.
  bool LeftOffAtRoot(const std::string& name) {
    const std::string folded = FoldCase(name);
    if (folded == FoldCase(kAutorunInf)) layout_.writeAutorunInf = false;
    if (folded == FoldCase(kFontsFolder)) {
      layout_.discFonts = true;
      KeepOwnFonts();
    }
    if (std::find(replacedAtRoot_.begin(), replacedAtRoot_.end(), folded) == replacedAtRoot_.end()) return false;
    // The disc's fonts folder wins over the launchers'. Its name is still in replacedAtRoot_ after
    // KeepOwnFonts has erased the item, so without this line the image would get neither folder.
    if (folded == FoldCase(kFontsFolder)) return false;
    const Phrase folder = Same(layout_.launchers.string());
    Add(layout_, Severity::kWarning, ShowableUtf8(name), "launcher-replaces-disc-file",
        Compose({"the disc's own {0} is left off the image: the one from {1} goes on in its place",
                 "光盘自带的 {0} 不会放进镜像，镜像中放的是 {1} 里的同名文件"},
                {Same(ShowableUtf8(name)), folder}));
    return true;
  }

  // Does nothing when the launchers brought no fonts folder, or when it was already erased, so the
  // warning appears at most once.
  void KeepOwnFonts() {
    auto font = std::find_if(layout_.launcherItems.begin(), layout_.launcherItems.end(),
                             [](const LauncherItem& item) { return item.name == kFontsFolder; });
    if (font == layout_.launcherItems.end()) return;
    layout_.launcherItems.erase(font);
    Add(layout_, Severity::kWarning, kFontsFolder, "disc-fonts-kept",
        Compose({"the disc has a fonts folder of its own: it goes on the image as it is, without the Chinese font from {0}",
                 "光盘自带 fonts 文件夹：镜像中原样使用它，不放入 {0} 里的中文字体"},
                {Same(layout_.launchers.string())}));
  }

  void Unreadable(const std::vector<std::string>& names, const std::error_code& error) {
    Add(layout_, Severity::kError, FindingPath(names), "unreadable",
        Compose({"cannot be read ({0}), so it cannot go on the image; let this user read it, or remove it",
                 "无法读取（{0}），因此无法放进镜像；请让当前用户可以读取它，或把它移走"},
                {Same(error.message())}));
  }

  // Joins the raw names with slashes for IsDesignerFile, {"Pic", "a.bmp"} giving Pic/a.bmp.
  // Findings use FindingPath instead, which makes the bytes showable.
  static std::string Relative(const std::vector<std::string>& names) {
    std::string path;
    for (const std::string& name : names) path += (path.empty() ? "" : "/") + name;
    return path;
  }

  ImageLayout& layout_;
  std::vector<std::string> replacedAtRoot_;
};

fs::path SourceTreeLaunchersFolder() { return fs::path(TALLIX_SOURCE_DIR) / "build" / "disc"; }

// Where this source tree's own builds leave a launcher when build/disc lacks it: the disc build
// and the 32-bit Windows build that scripts/test makes, and autorun.sh as scripts/disc-build
// copies it.
fs::path BuiltInThisTree(const std::string& name) {
  const fs::path root = TALLIX_SOURCE_DIR;
  if (name == "tallix") return root / "build-disc" / "tallix";
  if (name == "Tallix.exe") return root / "build-win32" / "Tallix.exe";
  if (name == "autorun.sh") return root / "scripts" / "lib" / "disc" / "autorun.sh";
  return {};
}

void TakeLaunchers(ImageLayout& layout) {
  // Only the source tree's own folder may be completed from its build folders; a launcher missing
  // from any other folder is reported. Both sides are resolved so that another spelling of the
  // same folder still matches.
  const bool sourceTree = fs::weakly_canonical(layout.launchers) == fs::weakly_canonical(SourceTreeLaunchersFolder());
  for (const WantedLauncher& wanted : kLaunchers) {
    std::error_code error;
    fs::path source = fs::canonical(layout.launchers / wanted.name, error);
    if ((error || !fs::is_regular_file(source, error)) && sourceTree) {
      error.clear();
      source = fs::canonical(BuiltInThisTree(wanted.name), error);
    }
    if (error || !fs::is_regular_file(source, error)) {
      Add(layout, Severity::kError, wanted.name, "launcher-missing",
          Compose({"no {0} in {1}: make it with {2}", "{1} 中没有 {0}：请用 {2} 生成"},
                  {Same(wanted.name), Same(layout.launchers.string()), Same(DiscBuildCommand(layout.launchers))}));
      // Going on with the next launcher gives each missing one its own finding.
      continue;
    }
    layout.launcherItems.push_back({wanted.name, source, wanted.executable});
  }
  // The font is optional, so its absence is no finding here; LayOutImage decides later whether one
  // is needed.
  std::error_code error;
  const fs::path fonts = fs::canonical(layout.launchers / kFontsFolder, error);
  if (!error && fs::is_directory(fonts, error)) layout.launcherItems.push_back({kFontsFolder, fonts, false});
}

}  // namespace

// Expects a path with forward slashes. The temporary prefix counts at any depth, the backup only
// at the root: Pic/Config.ini.bak has a slash, so it stays on the disc.
bool IsDesignerFile(std::string_view relative) {
  const size_t slash = relative.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? relative : relative.substr(slash + 1);
  if (name.substr(0, kDesignerTemporaryPrefix.size()) == kDesignerTemporaryPrefix) return true;
  return slash == std::string_view::npos && FoldCase(name) == FoldCase("Config.ini.bak");
}

std::string FindingPath(const std::vector<std::string>& names) {
  std::string path;
  for (const std::string& name : names) {
    if (!path.empty()) path += '\\';
    path += ShowableUtf8(name);
  }
  return path;
}

fs::path InstalledLaunchersFolder() {
  // Beside the program as it is installed (bin/ and share/tallix/launchers/ under one prefix),
  // wherever that tree was put.
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // For a program at /opt/t/bin/x this gives /opt/t/share/tallix/launchers. An empty result tells
  // the caller to look elsewhere.
  const fs::path folder = (program.parent_path() / ".." / "share" / "tallix" / "launchers").lexically_normal();
  return fs::is_directory(folder, error) ? folder : fs::path();
}

fs::path DefaultLaunchersFolder() {
  // The environment variable comes first but counts only as an absolute path; a relative one is
  // passed over. The folder is not checked here, so a wrong one shows up as missing launchers.
  if (const char* chosen = getenv("TALLIX_LAUNCHERS"); chosen != nullptr && chosen[0] == '/') return chosen;
  const fs::path installed = InstalledLaunchersFolder();
  return installed.empty() ? SourceTreeLaunchersFolder() : installed;
}

std::string DiscBuildCommand(const fs::path& launchers) {
  std::string command = (fs::path(TALLIX_SOURCE_DIR) / "scripts" / "disc-build").string() + " --windows";
  if (fs::weakly_canonical(launchers) != fs::weakly_canonical(SourceTreeLaunchersFolder())) {
    command += " --out " + launchers.string();
  }
  return command;
}

namespace {

bool HasNonAscii(std::string_view text) {
  // Where char is signed, bytes from 0x80 up are negative and would never pass the comparison
  // without the cast.
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether the disc's texts or names are more than ASCII: Chinese, as the launcher reads them (a
// file with a byte-order mark decoded as the checker decodes it).
bool SpeaksChinese(const ImageLayout& layout) {
  for (const DiscEntry& entry : layout.entries) {
    if (std::any_of(entry.names.begin(), entry.names.end(), [](const std::string& n) { return HasNonAscii(n); })) return true;
    // Only the Config.ini at the disc's root is read, in any case of its name; elsewhere just the
    // names count.
    if (entry.names.size() != 1 || FoldCase(entry.names[0]) != "config.ini") continue;
    std::ifstream in(layout.disc / entry.names[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the decoded text matters here, so the findings made on the way are dropped.
    check::Findings ignored;
    if (HasNonAscii(check::CheckConfigEncoding(bytes, ignored))) return true;
  }
  return false;
}

// The Chinese font Debian installs (fonts-wqy-zenhei), with the licence that travels with it, as
// scripts/disc-build --cjk-font lays it out; empty when it is not installed.
std::vector<LauncherItem> SystemChineseFont() {
  const LauncherItem files[] = {
      {"fonts/wqy-zenhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", false},
      {"fonts/wqy-zenhei.copyright", "/usr/share/doc/fonts-wqy-zenhei/copyright", false},
      {"fonts/GPL-2", "/usr/share/common-licenses/GPL-2", false},
  };
  std::vector<LauncherItem> font;
  for (const LauncherItem& file : files) {
    std::error_code error;
    // All or nothing: if one file is absent the list is empty, so the font never goes on without
    // its licence files.
    if (!fs::is_regular_file(file.source, error)) return {};
    font.push_back(file);
  }
  return font;
}

}  // namespace

ImageLayout LayOutImage(const fs::path& disc, const fs::path& launchers) {
  ImageLayout layout;
  std::error_code error;
  layout.disc = fs::canonical(disc, error);
  layout.launchers = fs::absolute(launchers).lexically_normal();
  layout.writeAutorunInf = true;
  // This has to run before the walk is constructed, or no copy on the disc would be recognised as
  // replaced.
  TakeLaunchers(layout);
  DiscWalk walk(layout);
  std::vector<std::string> names;
  walk.Walk(layout.disc, names);
  // Asked after the walk, which sets discFonts and may have erased the launchers' folder. Either
  // source of fonts rules out the system's, so the two are never mixed under one name.
  const bool fonts = layout.discFonts || std::any_of(layout.launcherItems.begin(), layout.launcherItems.end(),
                                                      [](const LauncherItem& item) { return item.name == kFontsFolder; });
  if (!fonts && SpeaksChinese(layout)) {
    // Linux systems without a Chinese font would show its tooltips as boxes.
    const std::vector<LauncherItem> font = SystemChineseFont();
    if (!font.empty()) {
      layout.launcherItems.insert(layout.launcherItems.end(), font.begin(), font.end());
    } else {
      Add(layout, Severity::kWarning, kFontsFolder, "no-chinese-font",
          Compose({"the disc's texts or names are Chinese, but the image carries no Chinese font, so Linux systems without "
                   "one show them as boxes: install fonts-wqy-zenhei, or make the launchers with {0} --cjk-font",
                   "光盘的文字或文件名是中文，但镜像中没有中文字体，没有中文字体的 Linux 系统会把它们显示成方框：请安装 "
                   "fonts-wqy-zenhei，或用 {0} --cjk-font 生成启动器"},
                  {Same(DiscBuildCommand(layout.launchers))}));
    }
  }
  return layout;
}

}  // namespace tallix::designer
