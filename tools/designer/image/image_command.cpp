// The designer's command lines that need no page:
//
//   tallix-designer --image OUT.iso [--label NAME] [--launchers DIR] DISC
//   tallix-designer --new DIR
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "disc_image.h"
#include "host.h"

namespace tallix::designer {
namespace fs = std::filesystem;
using check::Compose;
using check::Phrase;
using check::Same;
using check::Severity;

namespace {

// The exit statuses of both commands. Asking for help also ends with kWritten.
constexpr int kWritten = 0;
constexpr int kErrorsStand = 2;
constexpr int kNotDone = 3;

const Phrase kImageUsage = {
    "usage: tallix-designer --image OUT.iso [--label NAME] [--launchers DIR] DISC\n"
    "Writes an ISO 9660 image (Joliet and Rock Ridge) of the disc folder DISC with both launchers and an autorun.inf.\n"
    "  --label NAME      the volume label: A-Z, 0-9 and _, at most 32 (default: DISC's name in capitals)\n"
    "  --launchers DIR   where Tallix.exe, tallix and autorun.sh are (default: build/disc of the source tree)\n"
    "Exit status: 0 written, 2 errors stand in the way, 3 not done as asked.\n",
    "用法：tallix-designer --image OUT.iso [--label 卷标] [--launchers 文件夹] 光盘文件夹\n"
    "把光盘文件夹连同两个启动器和 autorun.inf 写成 ISO 9660 镜像（含 Joliet 和 Rock Ridge）。\n"
    "  --label 卷标        卷标：A-Z、0-9 和 _，最多 32 个（默认：光盘文件夹名的大写）\n"
    "  --launchers 文件夹  Tallix.exe、tallix 和 autorun.sh 所在的文件夹（默认：源代码树的 build/disc）\n"
    "退出状态：0 已写入，2 有错误阻止写入，3 无法按要求完成。\n"};

// Set by SIGINT or SIGTERM while the image is written: the run stops xorriso and tidies up
// rather than leaving a temporary folder behind.
std::atomic<bool> interrupted{false};

// A signal handler may do very little, so this just stores the flag. BuildDiscImage is handed the
// same flag as its cancel and does the stopping outside the handler.
extern "C" void OnInterrupt(int) { interrupted.store(true); }

// Holds SIGINT and SIGTERM for one scope and puts the previous handling back at its end, so that
// outside an image run the two signals act as they did before.
class InterruptCatcher {
 public:
  InterruptCatcher() {
    // Cleared before the handlers go in: a leftover from an earlier run would cancel this one at
    // once, and clearing it afterwards could wipe out a signal that had just come.
    interrupted.store(false);
    // The zeroed flags leave SA_RESTART off, so a blocked read or waitpid comes back with EINTR
    // instead of carrying on unaware of the signal.
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~InterruptCatcher() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

 private:
  struct sigaction oldInt_ = {};
  struct sigaction oldTerm_ = {};
};

// What ParseImage made of the command line; `request` is complete only when `help` is false and
// `wrong` is empty.
struct ImageOptions {
  ImageRequest request;
  bool help = false;
  std::string wrong;  // an argument not understood
};

// Takes each argument by its form, stopping at the first it cannot place. An option without a
// value, a repeated --image or a second disc folder fails the conditions of its own branch and so
// falls through to the last one. A value is taken as it stands, even with a leading '-', but a
// disc folder whose name begins with '-' has to be written as "./-name".
ImageOptions ParseImage(const std::vector<std::string>& arguments) {
  ImageOptions options;
  bool discGiven = false, outputGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (a == "--help" || a == "-h") {
      // Parsing goes on, but RunImageCommand looks at `help` before `wrong`, so a bad argument
      // after --help does not hide the usage text.
      options.help = true;
    } else if (a == "--image" && hasValue && !outputGiven) {
      // The ++i steps over the value. For {"--image", "a.iso", "d"} the loop takes "a.iso" here
      // and goes on at "d", which becomes the disc.
      options.request.output = arguments[++i];
      outputGiven = true;
    } else if (a == "--label" && hasValue && !options.request.label) {
      options.request.label = arguments[++i];
    } else if (a == "--launchers" && hasValue && options.request.launchers.empty()) {
      options.request.launchers = arguments[++i];
    } else if (!a.empty() && a[0] != '-' && !discGiven) {
      options.request.disc = a;
      discGiven = true;
    } else {
      options.wrong = a;
      return options;
    }
  }
  // Names the missing part, DISC first when both are missing. With --help neither is required.
  if (!options.help && (!discGiven || !outputGiven)) options.wrong = discGiven ? "--image" : "DISC";
  return options;
}

void Say(const Phrase& text, bool chinese, bool toStandardError) {
  check::host::Write(chinese ? text.zh : text.en, toStandardError);
}

// Gives lines such as "Config.ini:12: warning: text [code]". The number is left out when it is 0,
// and a finding without a path, as those on the label are, begins with "image".
std::string FindingLine(const ImageFinding& finding, bool chinese) {
  std::string line = finding.path.empty() ? "image" : finding.path;
  if (finding.line > 0) line += check::Concat(":", std::to_string(finding.line));
  line += finding.severity == Severity::kError ? ": error: " : ": warning: ";
  return line + (chinese ? finding.text.zh : finding.text.en) + " [" + finding.code + "]\n";
}

// Progress on a terminal, rewritten in place; nothing in a log.
class ProgressLine {
 public:
  explicit ProgressLine(bool chinese) : chinese_(chinese), shown_(isatty(STDERR_FILENO) == 1) {}
  // The '\r' goes back to the start of the line, and the fixed width of five ("  7.5", "100.0")
  // makes each text cover the one before it completely.
  void Show(double percent) {
    if (!shown_) return;
    char text[64];
    std::snprintf(text, sizeof text, chinese_ ? "\r正在写入镜像：%5.1f%%" : "\rwriting the image: %5.1f%%", percent);
    check::host::Write(text, true);
    started_ = true;
  }
  // Ends the rewritten line so that the report starts on a fresh one. Nothing is written if no
  // progress was shown, or on a second call.
  void End() {
    if (started_) check::host::Write("\n", true);
    started_ = false;
  }

 private:
  bool chinese_;
  bool shown_;
  bool started_ = false;
};

}  // namespace

// Parses, builds, then reports: findings and success go to standard output, while progress and the
// reason for a failure go to standard error.
int RunImageCommand(const std::vector<std::string>& arguments) {
  const bool chinese = check::host::PrefersChinese();
  const ImageOptions options = ParseImage(arguments);
  if (options.help) {
    Say(kImageUsage, chinese, false);
    return kWritten;
  }
  if (!options.wrong.empty()) {
    Say(Compose({"tallix-designer: cannot understand {0}\n", "tallix-designer：无法理解参数 {0}\n"}, {Same(options.wrong)}),
        chinese, true);
    Say(kImageUsage, chinese, true);
    return kNotDone;
  }

  ImageResult result;
  ProgressLine progressLine(chinese);
  {
    // Lives just as long as the build, so an interrupt during the report below ends the program in
    // the usual way.
    InterruptCatcher catcher;
    ImageProgress progress;
    progress.onPercent = [&](double percent) { progressLine.Show(percent); };
    progress.cancel = &interrupted;
    result = BuildDiscImage(options.request, progress);
  }
  progressLine.End();

  std::string report;
  int errors = 0;
  // Findings are printed whether or not the image was written. Warnings are not counted, since the
  // count decides between the two failing statuses.
  for (const ImageFinding& finding : result.findings) {
    report += FindingLine(finding, chinese);
    if (finding.severity == Severity::kError) ++errors;
  }
  check::host::Write(report, false);
  const Phrase output = Same(options.request.output.string());
  if (result.written) {
    Say(Compose({"tallix-designer: wrote {0} (label {1})\n", "tallix-designer：已写入 {0}（卷标 {1}）\n"},
                {output, Same(result.label)}),
        chinese, false);
    return kWritten;
  }
  if (errors > 0) {
    Say(Compose({"tallix-designer: no image written: {0} error(s) above\n", "tallix-designer：没有写入镜像：上面有 {0} 个错误\n"},
                {Same(errors)}),
        chinese, true);
    return kErrorsStand;
  }
  // Without an error finding the reason is in `failure`, as after an interrupt; the fallback text
  // covers a result that gives none.
  Say(Compose({"tallix-designer: no image written: {0}\n", "tallix-designer：没有写入镜像：{0}\n"},
              {result.failure.value_or(Phrase{"unknown failure", "未知错误"})}),
      chinese, true);
  return kNotDone;
}

int RunNewDiscCommand(const std::vector<std::string>& arguments) {
  const bool chinese = check::host::PrefersChinese();
  // Takes exactly two arguments: {"--new", "d"} passes, while {"--new"} and {"--new", "a", "b"}
  // get the usage text before anything is touched.
  if (arguments.size() != 2 || arguments[0] != "--new" || arguments[1].empty()) {
    Say({"usage: tallix-designer --new DIR\n", "用法：tallix-designer --new 文件夹\n"}, chinese, true);
    return kNotDone;
  }
  const fs::path folder = arguments[1];
  // A value here is the reason for failure; the empty optional means the disc was laid out.
  if (const std::optional<Phrase> why = NewDisc(folder)) {
    Say(Compose({"tallix-designer: no new disc: {0}\n", "tallix-designer：没有创建新光盘：{0}\n"}, {*why}), chinese, true);
    return kNotDone;
  }
  Say(Compose({"tallix-designer: a new disc in {0} (Config.ini and Pic); choose its background in the page\n",
               "tallix-designer：已在 {0} 创建新光盘（Config.ini 和 Pic）；请在页面中选择背景图片\n"},
              {Same(folder.string())}),
      chinese, false);
  return kWritten;
}

}  // namespace tallix::designer
