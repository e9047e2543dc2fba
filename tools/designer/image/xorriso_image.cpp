// The image written by xorriso: one run with an argument vector that maps the disc folder and the
// launchers into a new ISO 9660 tree with Joliet and Rock Ridge, into a temporary folder beside
// the image's file, renamed to it once complete.
#include <sys/wait.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "child_process.h"
#include "disc_image.h"
#include "image_plan.h"
#include "new_file.h"

namespace tallix::designer {
namespace fs = std::filesystem;
using check::Compose;
using check::Phrase;
using check::Same;

namespace {

// How often the run looks at a cancel request while xorriso is quiet.
constexpr int kCancelPollMs = 100;
// How much of xorriso's own report a failure carries.
constexpr size_t kProblemLines = 20;
constexpr size_t kLastLines = 10;

std::string AutorunInfBytes(const std::string& label) {
  return "[autorun]\r\nopen=Tallix.exe\r\nicon=Tallix.exe\r\nlabel=" + label + "\r\n";
}

std::vector<std::string> XorrisoArguments(const ImagePlan& plan, const std::string& xorriso, const fs::path& image,
                                          const fs::path& autorunInf) {
  std::vector<std::string> a = {
      xorriso,
      // No start-up files: what is on the image depends on these arguments alone.
      "-no_rc",
      "-report_about", "UPDATE",
      // Problems above warnings fail the run here; its warnings are judged below.
      "-return_with", "SORRY", "32",
      // Progress as "NN.NN% done" lines.
      "-pacifier", "mkisofs",
      // Names are UTF-8 on the disk and in the Rock Ridge tree whatever locale the designer runs
      // in; xorriso makes the Joliet tree's UTF-16 from them.
      "-local_charset", "UTF-8", "-in_charset", "UTF-8", "-out_charset", "UTF-8",
      // Every path below is a name, never a pattern: a file called "[1].bmp" or "*" is itself.
      "-disk_pattern", "off", "-iso_rr_pattern", "off",
      "-outdev", "stdio:" + image.string(),
      "-volid", plan.label,
      "-joliet", "on",
      "-rockridge", "on",
  };
  if (!plan.layout.leftOff.empty()) {
    a.push_back("-not_paths");
    for (const fs::path& path : plan.layout.leftOff) a.push_back(path.string());
    a.push_back("--");
  }
  a.insert(a.end(), {"-map", plan.layout.disc.string(), "/"});
  for (const LauncherItem& item : plan.layout.launcherItems) {
    a.insert(a.end(), {"-map", item.source.string(), "/" + item.name});
  }
  if (!autorunInf.empty()) a.insert(a.end(), {"-map", autorunInf.string(), "/autorun.inf"});
  // Modes as a read-only disc has them, whoever owned the files and however they were set: every
  // file readable by all, nothing writable, owner and group 0, a file with any execute bit
  // executable by all. The launchers' own modes are set outright, so that a folder that lost
  // its execute bits (a copy from a FAT stick) still gives a Linux launcher that starts.
  a.insert(a.end(), {"-find", "/", "-exec", "mkisofs_r", "--"});
  a.insert(a.end(), {"-chmod", "0555"});
  for (const LauncherItem& item : plan.layout.launcherItems) {
    if (item.executable) a.push_back("/" + item.name);
  }
  a.insert(a.end(), {"--", "-commit", "-end"});
  return a;
}

// The share done in a progress line of xorriso ("xorriso : UPDATE :  45.67% done" with the
// mkisofs pacifier, "xorriso : UPDATE : Writing: 6383s 0.8% fifo ..." with its own); -1 for
// any other line.
double ProgressPercent(const std::string& line) {
  constexpr std::string_view kUpdate = "xorriso : UPDATE :";
  if (line.compare(0, kUpdate.size(), kUpdate) != 0) return -1;
  const size_t percent = line.find('%', kUpdate.size());
  if (percent == std::string::npos) return -1;
  size_t start = percent;
  while (start > kUpdate.size() && ((line[start - 1] >= '0' && line[start - 1] <= '9') || line[start - 1] == '.')) --start;
  double value = -1;
  const auto [end, error] = std::from_chars(line.data() + start, line.data() + percent, value);
  if (error != std::errc() || end != line.data() + percent) return -1;
  return value < 0 ? 0 : value > 100 ? 100 : value;
}

// A line where xorriso or one of its libraries reports a problem ("libisofs: WARNING : ...").
bool IsProblem(const std::string& line) {
  for (const char* severity : {": WARNING :", ": SORRY :", ": MISHAP :", ": FAILURE :", ": FATAL :", ": ABORT :"}) {
    if (line.find(severity) != std::string::npos) return true;
  }
  return false;
}

// Whatever else xorriso warns of (a name changed, a file left out of a tree) would make the
// image differ from the folder, so such a run fails and its image is dropped. These warnings say
// only that a path holds *, ? or [, which -disk_pattern off takes as they are.
bool IsHarmlessWarning(const std::string& line) {
  return line.find("xorriso : WARNING : Pattern expansion of wildcards") == 0 ||
         line.find("xorriso : WARNING : Pattern seen:") == 0;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::optional<Phrase> RunXorriso(const std::vector<std::string>& arguments, const ImageProgress& progress) {
  int error = 0;
  // Messages in English whatever the author's language (the progress lines are read here), and
  // the C library's UTF-8.
  std::unique_ptr<ChildProcess> child = ChildProcess::Start(arguments, {"LC_ALL=C.UTF-8"}, &error);
  if (!child) {
    if (error == ENOENT) {
      return Compose({"{0} is not installed: install the Debian package xorriso (scripts/install-deps designer)",
                      "没有安装 {0}：请安装 Debian 软件包 xorriso（scripts/install-deps designer）"},
                     {Same(arguments[0])});
    }
    return Compose({"cannot start {0}: {1}", "无法启动 {0}：{1}"},
                   {Same(arguments[0]), Same(std::generic_category().message(error))});
  }
  std::vector<std::string> problems, last;
  bool ended = false;
  while (!ended) {
    if (progress.cancel != nullptr && progress.cancel->load()) {
      child->Stop();
      return Phrase{"cancelled: no image was written", "已取消：没有写入镜像"};
    }
    for (std::string& line : child->ReadLines(kCancelPollMs, &ended)) {
      const double percent = ProgressPercent(line);
      if (percent >= 0) {
        if (progress.onPercent) progress.onPercent(percent);
        continue;
      }
      if (IsProblem(line) && !IsHarmlessWarning(line) && problems.size() < kProblemLines) problems.push_back(line);
      last.push_back(std::move(line));
      if (last.size() > kLastLines) last.erase(last.begin());
    }
  }
  const int status = child->Wait();
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (exited && problems.empty()) return std::nullopt;
  const std::string how = exited ? "it warned" : WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                                   : "signal " + std::to_string(WTERMSIG(status));
  return Compose({"xorriso could not make the image ({0}):\n{1}", "xorriso 无法生成镜像（{0}）：\n{1}"},
                 {Same(how), Same(Joined(problems.empty() ? last : problems))});
}

Phrase CannotWrite(const fs::path& where, const std::error_code& error) {
  return Compose({"cannot write {0}: {1}", "无法写入 {0}：{1}"}, {Same(where.string()), Same(error.message())});
}

}  // namespace

ImageResult BuildDiscImage(const ImageRequest& request, const ImageProgress& progress) {
  ImageResult result;
  const ImagePlan plan = PlanImage(request);
  result.label = plan.label;
  result.findings = plan.findings;
  if (plan.HasErrors()) return result;
  if (request.output.empty()) {
    result.failure = Phrase{"no image file is named", "没有指定镜像文件"};
    return result;
  }
  std::error_code error;
  const fs::path output = fs::absolute(request.output, error);
  // Beside the image's file, so that the finished image is renamed, not copied, into place.
  const TemporaryFolder work(output.parent_path(), "image", &error);
  if (error) {
    result.failure = CannotWrite(output.parent_path(), error);
    return result;
  }
  fs::path autorunInf;
  if (plan.layout.writeAutorunInf) {
    autorunInf = work.path() / "autorun.inf";
    if (!WriteNewFile(autorunInf, AutorunInfBytes(plan.label), &error)) {
      result.failure = CannotWrite(autorunInf, error);
      return result;
    }
  }
  const fs::path image = work.path() / "image.iso";
  if (progress.onPercent) progress.onPercent(0);
  result.failure = RunXorriso(XorrisoArguments(plan, request.xorriso, image, autorunInf), progress);
  if (result.failure) return result;
  if (!SyncToDisk(image, &error)) {
    result.failure = CannotWrite(image, error);
    return result;
  }
  fs::rename(image, output, error);
  if (error) {
    result.failure = CannotWrite(output, error);
    return result;
  }
  // The new name on the disk too, or a crash could bring back the old image under it.
  SyncToDisk(output.parent_path(), &error);
  result.written = true;
  if (progress.onPercent) progress.onPercent(100);
  return result;
}

}  // namespace tallix::designer
