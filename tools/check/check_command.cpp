// The command line of tallix-check:
//
//   tallix-check [--json] [--preview OUT.png] [--preview-states DIR] [DISC_FOLDER]
//
// Exit status: 0 no findings, 1 warnings only, 2 errors, 3 the check or a preview could not be
// done as asked (a bad argument, no such folder, a preview this build or this disc cannot give).
#include "check_command.h"

#include "disc_check.h"
#include "host.h"
#include "preview.h"
#include "report_output.h"

namespace tallix::check {
namespace {

// Turns the arguments into one disc check, a printed report and an exit status. The arguments are
// parsed in full first; then help, version, an argument not understood and a folder that cannot be
// resolved are dealt with in that order, each ending the run before the disc is checked. The
// report goes out before a preview is tried, so a failed preview still leaves the findings printed
// and changes only the exit status.
constexpr int kNotDone = 3;

const Phrase kUsage = {
    "usage: tallix-check [--json] [--preview OUT.png] [--preview-states DIR] [DISC_FOLDER]\n"
    "Checks the disc in DISC_FOLDER (default: the current folder) as the Tallix launcher reads it.\n"
    "  --json                 print the findings as JSON\n"
    "  --preview OUT.png      write the launcher's face as it will show, every button normal\n"
    "  --preview-states DIR   also write DIR/<button>-hover.png and DIR/<button>-pressed.png\n"
    "Exit status: 0 no findings, 1 warnings only, 2 errors, 3 not done as asked.\n",
    "用法：tallix-check [--json] [--preview OUT.png] [--preview-states DIR] [光盘文件夹]\n"
    "按 Tallix 启动器的读取方式检查光盘文件夹（默认为当前文件夹）。\n"
    "  --json                 以 JSON 格式输出检查结果\n"
    "  --preview OUT.png      输出启动器窗口的样子（所有按钮为常态）\n"
    "  --preview-states DIR   另外输出 DIR/<按钮>-hover.png 和 DIR/<按钮>-pressed.png\n"
    "退出状态：0 没有问题，1 只有警告，2 有错误，3 无法按要求完成。\n"};

struct Options {
  bool json = false;
  bool help = false;
  bool version = false;
  PreviewRequest preview;
  std::string folder = ".";
  bool folderGiven = false;
  // Non-empty makes RunCheckCommand stop with kNotDone, unless help or version was set before it.
  std::string wrong;  // the argument that could not be understood
};

// Reads left to right and stops at the first argument it cannot place, so order matters: "--help
// --bad" prints the usage and returns 0, while "--bad --help" never reaches the help and returns
// 3.
Options Parse(const std::vector<std::string>& arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Guards each ++i below against running past the end. A final "--preview" has no value, so it
    // falls through to the dash branch and is reported as wrong. When a value does follow, it is
    // taken whatever it looks like: "--preview --json" names a file "--json".
    const bool last = i + 1 == arguments.size();
    if (a == "--json") {
      options.json = true;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--" && !last && !options.folderGiven) {
      // What follows is the folder, whatever it begins with.
      options.folder = arguments[++i];
      // Kept apart from the folder's text because "." may be the default or typed by the user.
      // Parsing goes on after this, so in "-- -disc --json" the last argument is still an option.
      options.folderGiven = true;
    } else if ((a == "--preview" || a == "--preview-states") && !last) {
      (a == "--preview" ? options.preview.facePng : options.preview.statesFolder) = arguments[++i];
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      options.wrong = a;
      return options;
    } else if (!options.folderGiven) {
      // A lone "-" also arrives here and is taken as a folder name.
      options.folder = a;
      options.folderGiven = true;
    } else {
      options.wrong = a;
      return options;
    }
  }
  return options;
}

void Say(const Phrase& text, bool chinese, bool toStandardError) { host::Write(chinese ? text.zh : text.en, toStandardError); }

}  // namespace

int RunCheckCommand(const std::vector<std::string>& arguments) {
  const bool chinese = host::PrefersChinese();
  const Options options = Parse(arguments);
  if (options.help) {
    Say(kUsage, chinese, false);
    return 0;
  }
  if (options.version) {
    host::Write("tallix-check " TALLIX_VERSION "\n", false);
    return 0;
  }
  if (!options.wrong.empty()) {
    Say(Compose({"tallix-check: cannot understand {0}\n", "tallix-check：无法理解参数 {0}\n"},
                {Same(host::ArgumentText(options.wrong))}),
        chinese, true);
    Say(kUsage, chinese, true);
    return kNotDone;
  }
  // This form is for messages and the report; the disc itself is reached through the one from
  // host::DiscFolder, which is empty on failure.
  const std::string shownFolder = host::ArgumentText(options.folder);
  const std::string folder = host::DiscFolder(options.folder);
  if (folder.empty()) {
    Say(Compose({"tallix-check: {0} is not a folder\n", "tallix-check：{0} 不是文件夹\n"}, {Same(shownFolder)}), chinese, true);
    return kNotDone;
  }
  const bool previewWanted = !options.preview.facePng.empty() || !options.preview.statesFolder.empty();
  // The display is chosen before anything makes a window.
  if (previewWanted && host::PreviewAvailable()) host::UsePreviewDisplay();

  const DiscLocation disc = DiscInFolder(folder);
  const DiscReport report = CheckDisc(disc);
  host::Write(options.json ? FormatJson(report, shownFolder, chinese) : FormatText(report, shownFolder, chinese), false);

  int status = report.findings.Status();
  if (!previewWanted) return status;
  Phrase why;
  if (!host::PreviewAvailable()) {
    why = {"this build of tallix-check cannot render the launcher off-screen; run the Linux build of tallix-check for a preview",
           "这个版本的 tallix-check 无法在屏幕外绘制启动器；请用 Linux 版 tallix-check 生成预览"};
  } else if (!report.windowOpens) {
    why = {"the launcher does not open its window for this disc (see the errors above)",
           "对这张光盘，启动器不会打开窗口（见上面的错误）"};
  } else if (WritePreviews(disc, options.preview, &why)) {
    return status;
  }
  // Goes to standard error, so JSON on standard output stays parseable.
  Say(Compose({"tallix-check: no preview: {0}\n", "tallix-check：没有生成预览：{0}\n"}, {why}), chinese, true);
  // Replaces the status of the findings, even a 2 for errors.
  return kNotDone;
}

}  // namespace tallix::check
