// The findings of an image: what the layout met on its walk, the names checked against Joliet's
// and Windows' rules, the label, where the image goes, and the checker's findings on Config.ini.
#include <algorithm>
#include <map>
#include <system_error>
#include <utility>

#include "disc_check.h"
#include "host.h"
#include "image_names.h"
#include "image_plan.h"

namespace tallix::designer {
namespace fs = std::filesystem;
using check::Compose;
using check::Phrase;
using check::Same;
using check::Severity;

namespace {

// The line is fixed at 0 here; findings that carry a line of Config.ini are built in
// AddCheckerFindings instead.
void Add(std::vector<ImageFinding>& findings, Severity severity, std::string path, std::string code, Phrase text) {
  findings.push_back({severity, std::move(path), 0, std::move(code), std::move(text)});
}

// Adds up the first `count` names only, which lets CheckNames weigh an entry against its own
// parent folder.
int PathCost(const std::vector<std::string>& names, size_t count) {
  int cost = 0;
  for (size_t i = 0; i < count; ++i) cost += JolietPathCost(names[i]);
  return cost;
}

// One entry can earn several findings, as the checks on length, characters, path and case are
// independent. Only a name that is not UTF-8 ends its checks early, because the later ones measure
// or fold it as text.
void CheckNames(const ImageLayout& layout, std::vector<ImageFinding>& findings) {
  // Names of one folder by their folded form: the first of each form in sorted order keeps it.
  std::map<std::pair<std::string, std::string>, std::string> firstOfForm;
  for (const DiscEntry& entry : layout.entries) {
    const std::string& name = entry.names.back();
    const std::string path = FindingPath(entry.names);
    if (!IsUtf8(name)) {
      Add(findings, Severity::kError, path, "name-not-utf8",
          {"the name is not UTF-8 text (it was perhaps made on a system of another code page): the image cannot carry "
           "it to Windows; rename it",
           "名称不是 UTF-8 文本（可能来自使用其他代码页的系统）：镜像无法把它带到 Windows；请重命名"});
      continue;
    }
    // Counted in UTF-16 units, not bytes or characters: a character outside the Basic Multilingual
    // Plane, such as an emoji, takes two.
    const int units = Utf16Units(name);
    if (units > kJolietNameUnits) {
      Add(findings, Severity::kError, path, "joliet-name-too-long",
          Compose({"the name is {0} characters long (UTF-16 units), and the Joliet names that Windows reads hold "
                   "64: Windows would see it cut short; rename it to 64 characters or fewer",
                   "名称长 {0} 个字符（UTF-16 单元），而 Windows 读取的 Joliet 名称最多 64 个：Windows 看到的名称会被截短；"
                   "请把它改为不超过 64 个字符"},
                  {Same(units)}));
    }
    if (const std::optional<NameProblem> problem = WindowsNameProblem(name)) {
      Add(findings, Severity::kError, path, "name-not-for-windows",
          Compose({"Windows cannot use this name as it is: {0}", "Windows 无法原样使用这个名称：{0}"},
                  {Phrase{problem->en, problem->zh}}));
    }
    const size_t depth = entry.names.size();
    // Only the entry at which the path first passes the limit is reported. With the 240 of the
    // message, a folder at 230 whose child reaches 250 gives one finding for the child; what lies
    // below that child has a parent already over and stays silent. Otherwise one long folder name
    // would bring a finding for each file in it.
    if (PathCost(entry.names, depth) > kJolietPathCost && PathCost(entry.names, depth - 1) <= kJolietPathCost) {
      Add(findings, Severity::kError, path, "joliet-path-too-long",
          {"the path is too long for the Joliet names that Windows reads (240 bytes, two a character and one a "
           "folder): Windows would not see this, nor anything in it; shorten the names of its folders, or move it "
           "up a folder",
           "路径对 Windows 读取的 Joliet 名称来说太长（240 字节，每个字符 2 字节，每层文件夹 1 字节）：Windows 会看不到它及其中的内容；"
           "请缩短所在文件夹的名称，或把它移到上一层"});
    }
    const std::vector<std::string> folder(entry.names.begin(), entry.names.end() - 1);
    // The folder is part of the key, so equal names in different folders do not clash. emplace
    // keeps the first name of a form: Menu.bmp, MENU.bmp and menu.bmp in one folder give two
    // findings, both naming whichever came first.
    const auto [first, added] = firstOfForm.emplace(std::make_pair(FindingPath(folder), FoldCase(name)), name);
    if (!added) {
      Add(findings, Severity::kError, path, "names-differ-only-in-case",
          Compose({"{0} and {1} differ only in case: Windows takes them for one name, so one would hide the other; "
                   "rename or remove one of them",
                   "{0} 与 {1} 只有大小写不同：Windows 认为它们同名，其中一个会被另一个遮住；请重命名或删除其中一个"},
                  {Same(ShowableUtf8(first->second)), Same(ShowableUtf8(name))}));
    }
  }
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so 退出, six bytes long, counts
// as 2.
size_t Characters(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A label can be both too long and badly spelled, and then gets both findings. `autorunLabel` says
// that the image gets an autorun.inf written for it, which makes the warning about a shortened
// name needless.
void CheckLabel(const std::string& label, bool autorunLabel, std::vector<ImageFinding>& findings) {
  const size_t characters = Characters(label);
  if (characters > static_cast<size_t>(kLabelCharacters)) {
    Add(findings, Severity::kError, "", "label-too-long",
        Compose({"the label {0} has {1} characters; an image's label holds at most 32: give a shorter one",
                 "卷标 {0} 有 {1} 个字符；镜像的卷标最多 32 个字符：请换一个短一些的"},
                {Same(ShowableUtf8(label)), Same(static_cast<long long>(characters))}));
  }
  if (!IsSafeLabel(label)) {
    const std::string safe = SafeLabelFrom(label);
    // The suggestion falls back to TALLIX when no usable character is left, so the message never
    // proposes an empty label.
    Add(findings, Severity::kError, "", "label-characters",
        Compose({"the label {0} may hold only capitals A-Z, digits 0-9 and _ (as {1}), which every system shows alike",
                 "卷标 {0} 只能使用大写字母 A-Z、数字 0-9 和 _（例如 {1}），各系统才会显示得一样"},
                {Same(ShowableUtf8(label)), Same(safe.empty() ? "TALLIX" : safe)}));
    // The cut further down counts bytes, which matches characters only for a label of plain ASCII,
    // so an unsuitable label must not get that far.
    return;
  }
  // Going by the limits in the messages, this takes labels of 17 to 32 characters. One of 20 is
  // shown by its first 16, and one of 33 already has its error above.
  if (characters > static_cast<size_t>(kJolietLabelCharacters) && characters <= static_cast<size_t>(kLabelCharacters) &&
      !autorunLabel) {
    Add(findings, Severity::kWarning, "", "label-cut-on-windows",
        Compose({"Windows shows the drive as {0}: the Joliet volume name holds 16 characters, and the disc's own "
                 "autorun.inf is used in place of one that gives the whole label",
                 "Windows 显示的驱动器名称为 {0}：Joliet 卷名最多 16 个字符，而光盘使用自带的 autorun.inf，不会写入给出完整卷标的 autorun.inf"},
                {Same(label.substr(0, static_cast<size_t>(kJolietLabelCharacters)))}));
  }
}

void CheckOutput(const fs::path& disc, const fs::path& output, std::vector<ImageFinding>& findings) {
  std::error_code error;
  // The image replaces a file of its name, and a link there would be replaced, not followed;
  // but a link says the author meant the image to land elsewhere, and it would not.
  if (fs::is_symlink(fs::symlink_status(output, error))) {
    // An output that does not exist yet is no link and passes on. Any error code set by that look
    // is not read, as the calls below set it afresh.
    Add(findings, Severity::kError, "", "image-output-link",
        Compose({"{0} is a link: name a new file, or one the image may replace", "{0} 是一个链接：请指定新文件，或可被镜像替换的文件"},
                {Same(output.string())}));
    return;
  }
  // Only the parent is resolved, because canonical fails on a path that does not exist and the
  // image usually does not yet. Resolving links matters for the next step, which compares paths as
  // text.
  const fs::path folder = fs::canonical(fs::absolute(output, error).parent_path(), error);
  if (error || !fs::is_directory(folder, error)) {
    Add(findings, Severity::kError, "", "no-image-folder",
        Compose({"the folder of {0} does not exist: give the image a name only, and it is written beside the disc's folder",
                 "{0} 所在的文件夹不存在：只给出镜像的文件名，它就会写在光盘文件夹旁边"},
                {Same(output.string())}));
    return;
  }
  const fs::path inside = folder.lexically_relative(disc);
  // With the disc at /d/disc, a folder /d/disc/out gives "out" and the disc itself gives ".", both
  // inside; /d/other gives "../other" and is outside. An empty result means no relative path can
  // be formed, as between two roots.
  if (!inside.empty() && *inside.begin() != "..") {
    std::vector<std::string> names;
    for (const fs::path& part : inside / output.filename()) {
      // The "." that stands for the disc folder itself is dropped, leaving just the image's file
      // name in the finding.
      if (part != ".") names.push_back(part.string());
    }
    Add(findings, Severity::kError, FindingPath(names), "image-inside-disc",
        {"the image would be inside the disc folder, and so on the next image of it: write it outside the disc folder",
         "镜像会位于光盘文件夹之内，从而被放进下一次生成的镜像：请写到光盘文件夹之外"});
  }
}

void AddCheckerFindings(const fs::path& disc, std::vector<ImageFinding>& findings) {
  const check::DiscReport report = check::CheckDisc(DiscInFolder(check::host::DiscFolder(disc.string())));
  for (const check::Finding& finding : report.findings.Sorted()) {
    // Each of these is filed under Config.ini with its line kept, so PlanImage's sort gathers them
    // by severity and then in line order.
    findings.push_back({finding.severity, "Config.ini", finding.line, finding.code, finding.text});
  }
}

}  // namespace

// Warnings do not count, so a plan holding only those has no errors.
bool ImagePlan::HasErrors() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const ImageFinding& f) { return f.severity == Severity::kError; });
}

std::string DefaultLabel(const fs::path& disc) {
  std::error_code error;
  // Made absolute first so that "." yields the name of the real folder and not a dot.
  fs::path folder = fs::weakly_canonical(fs::absolute(disc, error), error);
  // A path ending in a separator has an empty last part; its parent then carries the name.
  if (folder.filename().empty()) folder = folder.parent_path();
  const std::string label = SafeLabelFrom(folder.filename().string());
  return label.empty() ? "TALLIX" : label;
}

// Gathers the findings of all checks into one plan. The label is settled first, so even a plan
// that stops at a missing disc folder carries one; that early return leaves discFound and the
// layout as they were constructed, and holds a single finding.
ImagePlan PlanImage(const ImageRequest& request) {
  ImagePlan plan;
  plan.label = request.label.value_or(DefaultLabel(request.disc));
  std::error_code error;
  if (!fs::is_directory(request.disc, error)) {
    Add(plan.findings, Severity::kError, "", "no-disc-folder",
        Compose({"{0} is not a folder", "{0} 不是文件夹"}, {Same(request.disc.string())}));
    return plan;
  }
  plan.discFound = true;
  plan.layout = LayOutImage(request.disc, request.launchers.empty() ? DefaultLaunchersFolder() : request.launchers);
  // This assignment replaces the list, so it has to come before the checks below, which append to
  // it.
  plan.findings = plan.layout.findings;
  // An empty output skips the check, so a disc can be examined before its image has a name.
  if (!request.output.empty()) CheckOutput(plan.layout.disc, request.output, plan.findings);
  CheckNames(plan.layout, plan.findings);
  CheckLabel(plan.label, plan.layout.writeAutorunInf, plan.findings);
  if (request.withChecker) AddCheckerFindings(plan.layout.disc, plan.findings);
  // Findings without a path, such as those on the label, sort ahead of named ones of the same
  // severity, since "" is the smallest string. Lines compare as numbers, 3 before 12. Equal ones
  // stay in the order the checks ran, which is why the sort must be stable.
  std::stable_sort(plan.findings.begin(), plan.findings.end(), [](const ImageFinding& a, const ImageFinding& b) {
    if (a.severity != b.severity) return a.severity == Severity::kError;
    if (a.path != b.path) return a.path < b.path;
    return a.line < b.line;
  });
  return plan;
}

std::vector<ImageFinding> CheckImage(const ImageRequest& request) { return PlanImage(request).findings; }

}  // namespace tallix::designer
