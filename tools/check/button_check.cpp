// The background, the exit button and the picture buttons as the launcher builds them: which
// pictures load, what a button looks like and covers when they do not, where it lies on the
// face, and what its click opens.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check_context.h"
#include "host.h"
#include "target_case.h"
#include "text_codec.h"

namespace tallix::check {
namespace {

// The launcher's constants: a configured button starts with these right and bottom edges and
// the exit button with this size, until each takes its hover picture's size.
constexpr int kButtonRight = 426;
// Right and bottom are fixed edges, not a size, so a pictureless button shrinks as it moves right
// or down. At (100, 10) it spans (100, 10)-(426, 43), which is 326 x 33; from x = 426 or y = 43 on
// it has no area.
constexpr int kButtonBottom = 43;
constexpr int kExitWidth = 70;
constexpr int kExitHeight = 30;

// Faces larger than the smallest common laptop screen do not fit on it.
constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// The English text comes first and the Chinese second, as in the other literal pairs here.
// CheckBackground ends each of its three errors with this consequence.
const Phrase kLauncherEnds = {
    "the launcher says \"配置文件有误，请修改配置文件!\" and ends without showing its window",
    "启动器会提示“配置文件有误，请修改配置文件!”并退出，不显示窗口"};

// Right and bottom are exclusive, so width is a plain difference and two rectangles that share
// only an edge have no common area.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Disjoint inputs give an inverted rectangle instead of a zero one: (0, 0)-(10, 10) with (20,
  // 0)-(30, 10) yields left 20 and right 10. Test Empty() before using the width, height or
  // corners of a result.
  Rect Intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
};

// The second corner printed is the exclusive edge, so a button shown as (0, 0)-(80, 25) has its
// last pixel at (79, 24).
Phrase Corners(const Rect& r) {
  return Same(Concat("(", std::to_string(r.left), ", ", std::to_string(r.top), ")-(", std::to_string(r.right), ", ",
                     std::to_string(r.bottom), ")"));
}
Phrase Size(int w, int h) { return Same(Concat(std::to_string(w), " x ", std::to_string(h))); }
Phrase Point(int x, int y) { return Same(Concat("(", std::to_string(x), ", ", std::to_string(y), ")")); }

// A finding's text and, when there is one, what to do about it.
Phrase WithFix(const Phrase& text, const Phrase& fix) {
  // The English half alone decides whether there is advice to join on, so a phrase meant to appear
  // here must have English text.
  if (fix.en.empty()) return text;
  return Compose({"{0}; {1}", "{0}；{1}"}, {text, fix});
}

// One button as the launcher builds it.
struct Plan {
  bool exit = false;
  // Stays 0 for the exit button, and CheckButtons records the exit button's placement under that
  // number too.
  int number = 0;  // configured buttons only
  std::string section;
  // These point at key names the plan does not own. They are set before CheckPictures runs, which
  // passes them to line lookups and messages without a null test.
  const char* normalKey = nullptr;
  const char* hoverKey = nullptr;
  const char* xKey = nullptr;
  std::string normalPath, hoverPath;
  int x = 0, y = 0;
  // Both verdict pointers are null until CheckPictures fills them, and later code dereferences
  // them untested. They refer to results held by context.pictures and are read again in
  // CheckPlacement, after further pictures were examined, so earlier results must keep their
  // addresses.
  const PictureVerdict* normal = nullptr;
  const PictureVerdict* hover = nullptr;
  Rect rect;  // in the face's coordinates, as sized by the launcher

  // This form goes inside a sentence and LabelCapital at its start. Only the English differs; the
  // Chinese text is the same in both.
  Phrase Label() const {
    return exit ? Phrase{"the exit button", "退出按钮"} : Compose({"button {0}", "按钮 {0}"}, {Same(number)});
  }
  Phrase LabelCapital() const {
    return exit ? Phrase{"The exit button", "退出按钮"} : Compose({"Button {0}", "按钮 {0}"}, {Same(number)});
  }
};

// Where a click on an invisible button goes, as the launcher resolved it.
Phrase ClickOpens(const CheckContext& context, const std::string& targetPath) {
  // An empty written path is what counts as no target, the same test CheckTarget makes, so the two
  // findings agree about where a click goes.
  const std::string written = context.Written(targetPath);
  if (written.empty()) return {"opens the disc's folder", "打开光盘所在的文件夹"};
  return Compose({"opens {0}", "打开 {0}"}, {Quoted(written)});
}

// The size means something only after CheckBackground has set faceKnown, so callers test that flag
// first.
Rect FaceRect(const CheckContext& context) { return {0, 0, context.faceWidth, context.faceHeight}; }

// What a button without its hover picture is: the launcher's first rectangle, shown empty.
Phrase WithoutPicture(const CheckContext& context, const Plan& plan, const std::string& targetPath) {
  // The exit button keeps its fixed size wherever it stands and closes the launcher, so neither
  // the target path nor the face's bounds enter its message.
  if (plan.exit) {
    return Compose({"the exit button shows no picture: it is an invisible {0} area at {1} that still closes the launcher when clicked",
                    "退出按钮不显示图片：它是位于 {1} 的 {0} 隐形区域，点击后仍会关闭启动器"},
                   {Size(kExitWidth, kExitHeight), Point(plan.x, plan.y)});
  }
  // CheckPictures must have set the rectangle already. A button at (400, 20) covers (400,
  // 20)-(426, 43), a strip of 26 x 23, while one at (430, 20) has its left edge past its right one
  // and counts as empty.
  Rect area = plan.rect;
  // Only the part on the face can be seen or clicked. With no usable background the face's size is
  // unknown and the whole rectangle is named instead.
  if (context.faceKnown) area = area.Intersect(FaceRect(context));
  if (area.Empty()) {
    return Compose({"button {0} shows no picture and has no area on the face, so there is nothing to see or click",
                    "按钮 {0} 不显示图片，在窗口上也没有面积，既看不见也点不到"},
                   {Same(plan.number)});
  }
  return Compose({"button {0} shows no picture: it is an invisible button over {1} that swallows drags there and {2} when clicked",
                  "按钮 {0} 不显示图片：它是覆盖 {1} 的隐形按钮，会挡住在那里的拖动，点击时{2}"},
                 {Same(plan.number), Corners(area), ClickOpens(context, targetPath)});
}

// The key's line, or its section's when the key is missing.
int LineOf(const CheckContext& context, const std::string& section, const char* key) {
  return context.lines.LineOf(section, key);
}

// A warning when a path resolves only because lookups ignore letter case.
void CheckSpelling(CheckContext& context, int line, const char* key, const std::string& written) {
  // An unset path would leave just the program directory to look up; the callers report the unset
  // key themselves.
  if (written.empty()) return;
  const std::string onDisc = host::SpellingOnDisc(context.disc.programDirectory + written);
  // No spelling found means there is nothing to compare, and a file that does not exist gets its
  // own finding elsewhere.
  if (onDisc.empty()) return;
  // substr throws when its start lies past the end, so the start is capped at the string's length.
  // The cut leaves the part below the program directory, which is the form the configuration's
  // path is compared in.
  const std::string spelled = onDisc.substr(std::min(onDisc.size(), context.disc.programDirectory.size()));
  // Only a difference of letter case counts; the lookup may also tidy a path ("a\\b", "a\.\b").
  if (spelled == written || !SameProfileName(spelled, written)) return;
  context.findings.Warning(line, "case-only",
                           Compose({"{0} {1} is found only because file names are looked up ignoring case: on the disc it is {2}",
                                    "{0} {1} 只是因为查找文件名时不区分大小写才找到：光盘上的名字是 {2}"},
                                   {Same(key), Quoted(written), Quoted(spelled)}));
}

// Findings of one picture that failed to load.
void ReportPictureFailure(CheckContext& context, const Plan& plan, bool hover, const std::string& targetPath) {
  // Both verdicts must be filled in before this call, whichever picture failed, because the
  // message for the normal picture depends on the state of the hover picture.
  const char* key = hover ? plan.hoverKey : plan.normalKey;
  const std::string& path = hover ? plan.hoverPath : plan.normalPath;
  const PictureVerdict& verdict = hover ? *plan.hover : *plan.normal;
  const std::string written = context.Written(path);
  const int line = LineOf(context, plan.section, key);

  // The hover picture gives the button its size, so losing it leaves an invisible area, while
  // losing only the normal one leaves a visible button. When both fail, the hover error describes
  // the area and the normal error just points to the other key.
  Phrase consequence;
  if (hover) {
    consequence = WithoutPicture(context, plan, targetPath);
  } else if (plan.hover->loaded) {
    consequence = Compose({"{0} shows its hover picture all the time", "{0} 会一直显示悬停图片"}, {plan.Label()});
  } else {
    consequence = Compose({"{0} shows no picture anyway, as its {1} fails too", "反正 {0} 也不会显示图片，因为它的 {1} 同样有误"},
                          {plan.Label(), Same(plan.hoverKey)});
  }
  const Phrase role = hover ? Phrase{"hover picture", "悬停图片"} : Phrase{"normal picture", "常态图片"};
  // The finding's code is this prefix plus the reason, for example hover-picture-not-set for an
  // empty path; other reasons take their ending from the verdict.
  const std::string codePrefix = hover ? "hover-picture-" : "normal-picture-";
  // Tested before the verdict's own text is used, since there is no path to quote and the useful
  // message is that the key has no value.
  if (written.empty()) {
    context.findings.Error(line, codePrefix + "not-set",
                           Compose({"{0} has no {1} ({2}): {3}", "{0} 没有设置{1}（{2}）：{3}"},
                                   {plan.LabelCapital(), role, Same(key), consequence}));
    return;
  }
  context.findings.Error(line, codePrefix + verdict.failureCode,
                         WithFix(Compose({"{0} {1} {2}: {3}", "{0} {1} {2}：{3}"}, {Same(key), Quoted(written), verdict.failure, consequence}),
                                 verdict.fix));
}

// Warnings about how a picture that loads will look over the face.
void ReportPictureLook(CheckContext& context, const Plan& plan, bool hover) {
  // Call this only for a picture that loaded. The two warnings are independent, so one picture can
  // get both.
  const char* key = hover ? plan.hoverKey : plan.normalKey;
  const PictureVerdict& verdict = hover ? *plan.hover : *plan.normal;
  const std::string written = context.Written(hover ? plan.hoverPath : plan.normalPath);
  const int line = LineOf(context, plan.section, key);
  if (verdict.paleFringePixels > 0) {
    context.findings.Warning(
        line, "pale-fringe",
        Compose({"{0} {1} has {2} pale fringe pixels (nearly white, next to the see-through white): they show as a light "
                 "halo around the button on the face; draw its edges against the face's colour, not smoothed into white",
                 "{0} {1} 有 {2} 个浅色毛边像素（接近白色，紧挨着透明的白色）：它们会在窗口上形成按钮周围的浅色光晕；"
                 "请让边缘对着背景色绘制，不要向白色做平滑过渡"},
                {Same(key), Quoted(written), Same(verdict.paleFringePixels)}));
  }
  // The coordinates of the first such pixel are read only when the count is above zero.
  if (verdict.enclosedWhitePixels > 0) {
    context.findings.Warning(
        line, "white-holes",
        Compose({"{0} {1} has {2} white pixels inside the picture (the first at {3}): white is see-through, so the face "
                 "shows there instead; use an off-white such as 254, 254, 254",
                 "{0} {1} 内部有 {2} 个白色像素（第一个在 {3}）：白色是透明色，那里会露出背景；请改用接近白色的颜色，"
                 "如 254, 254, 254"},
                {Same(key), Quoted(written), Same(verdict.enclosedWhitePixels),
                 Point(verdict.firstEnclosedX, verdict.firstEnclosedY)}));
  }
}

// The button's area as the launcher sizes it, from its hover picture.
void PlaceArea(Plan& plan) {
  if (plan.hover->loaded) {
    plan.rect = {plan.x, plan.y, plan.x + plan.hover->width, plan.y + plan.hover->height};
  } else if (plan.exit) {
    plan.rect = {plan.x, plan.y, plan.x + kExitWidth, plan.y + kExitHeight};
  } else {
    plan.rect = {plan.x, plan.y, kButtonRight, kButtonBottom};
  }
}

void CheckPictures(CheckContext& context, Plan& plan, const std::string& targetPath) {
  plan.hover = &context.pictures.Examine(plan.hoverPath);
  plan.normal = &context.pictures.Examine(plan.normalPath);
  PlaceArea(plan);

  if (!plan.hover->loaded) ReportPictureFailure(context, plan, true, targetPath);
  if (!plan.normal->loaded) ReportPictureFailure(context, plan, false, targetPath);
  for (bool hover : {false, true}) {
    const char* key = hover ? plan.hoverKey : plan.normalKey;
    CheckSpelling(context, LineOf(context, plan.section, key), key, context.Written(hover ? plan.hoverPath : plan.normalPath));
  }
  if (!plan.hover->loaded) return;
  ReportPictureLook(context, plan, true);
  if (!plan.normal->loaded) return;
  // The same file as both pictures says everything once.
  if (plan.normalPath != plan.hoverPath) ReportPictureLook(context, plan, false);
  if (plan.normal->width != plan.hover->width || plan.normal->height != plan.hover->height) {
    const bool larger = plan.normal->width > plan.hover->width || plan.normal->height > plan.hover->height;
    context.findings.Warning(
        LineOf(context, plan.section, plan.normalKey), "picture-sizes-differ",
        Compose({"{0}'s normal picture is {1} but its hover picture is {2}: the button takes the hover picture's size, so {3}",
                 "{0} 的常态图片为 {1}，悬停图片却为 {2}：按钮取悬停图片的尺寸，因此{3}"},
                {plan.Label(), Size(plan.normal->width, plan.normal->height), Size(plan.hover->width, plan.hover->height),
                 larger ? Phrase{"the normal picture is cut off at the button's edges", "常态图片会在按钮边缘被截掉"}
                        : Phrase{"part of the button shows the face around the normal picture", "常态图片周围会有一部分露出背景"}}));
  }
}

// CheckPictures with a memo: a button whose findings about its pictures were made from the same
// section, face and files takes them as kept. Everything those findings read is in the key; the
// files only by their stamps, so a picture that changed too recently to have a settled stamp is
// looked at again every time.
void CheckPicturesKept(CheckContext& context, Plan& plan, const std::string& targetPath) {
  if (context.memo == nullptr) return CheckPictures(context, plan, targetPath);
  const std::optional<std::string> normalStamp = host::SettledStamp(plan.normalPath);
  const std::optional<std::string> hoverStamp =
      plan.hoverPath == plan.normalPath ? normalStamp : host::SettledStamp(plan.hoverPath);
  if (!normalStamp || !hoverStamp) return CheckPictures(context, plan, targetPath);
  const std::string normalSpelling = host::SpellingOnDisc(plan.normalPath);
  const std::string hoverSpelling =
      plan.hoverPath == plan.normalPath ? normalSpelling : host::SpellingOnDisc(plan.hoverPath);
  const std::string key =
      Concat(plan.section, "\n", plan.normalPath, "\n", plan.hoverPath, "\n", targetPath, "\n", std::to_string(plan.x), ",",
             std::to_string(plan.y), "\n", context.faceKnown ? "face " : "none ", std::to_string(context.faceWidth), "x",
             std::to_string(context.faceHeight), "\n", std::to_string(LineOf(context, plan.section, plan.normalKey)), ",",
             std::to_string(LineOf(context, plan.section, plan.hoverKey)), "\n", *normalStamp, "\n", *hoverStamp, "\n",
             normalSpelling, "\n", hoverSpelling);
  CheckMemo::Button& kept = context.memo->buttons[plan.exit ? 0 : plan.number];
  if (kept.key == key) {
    plan.normal = &kept.normal;
    plan.hover = &kept.hover;
    PlaceArea(plan);
    for (const Finding& finding : kept.findings) context.findings.Add(finding);
    return;
  }
  const size_t before = context.findings.size();
  CheckPictures(context, plan, targetPath);
  kept = CheckMemo::Button{key, context.findings.Since(before), *plan.normal, *plan.hover};
}

// Names the Linux launcher hands to the desktop's opener whatever their bits say.
bool IsWindowsProgramName(const std::string& path) {
  // A shorter name cannot hold one of the extensions, and the subtraction below would wrap around
  // on an unsigned size.
  if (path.size() < 4) return false;
  std::string extension = path.substr(path.size() - 4);
  // Only A to Z are folded, by plain arithmetic, so the result does not depend on the locale.
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".exe" || extension == ".bat" || extension == ".cmd";
}

// What the click of a configured button opens, checked as the launcher opens it: the joined
// path with its letters A to Z lower-cased, trail bytes of Chinese characters untouched.
void CheckTargetFile(CheckContext& context, const Plan& plan, const std::string& targetPath);

void CheckTarget(CheckContext& context, const Plan& plan, const std::string& targetPath) {
  std::string opened = targetPath;
  LowerCaseSingleByteLetters(opened.data());
  // What the findings say depends on the file opened and how the disc spells its path, and
  // names the line and the button; a target missing has no stamp and is looked for every time.
  const std::optional<std::string> stamp =
      context.memo != nullptr && !context.Written(targetPath).empty() ? host::SettledStamp(opened) : std::nullopt;
  if (!stamp) return CheckTargetFile(context, plan, targetPath);
  const std::string key = Concat(*stamp, "\n", host::SpellingOnDisc(targetPath), "\n",
                                 std::to_string(LineOf(context, plan.section, kTarget)));
  // Many buttons may open one file: each keeps its own findings.
  const std::string button = Concat(std::to_string(plan.number), "\n", targetPath);
  const auto kept = context.memo->targets.find(button);
  if (kept != context.memo->targets.end() && kept->second.key == key) {
    for (const Finding& finding : kept->second.findings) context.findings.Add(finding);
    return;
  }
  const size_t before = context.findings.size();
  CheckTargetFile(context, plan, targetPath);
  context.memo->targets[button] = CheckMemo::Target{key, context.findings.Since(before)};
}

void CheckTargetFile(CheckContext& context, const Plan& plan, const std::string& targetPath) {
  const std::string written = context.Written(targetPath);
  const int line = LineOf(context, plan.section, kTarget);
  if (written.empty()) {
    context.findings.Warning(line, "target-not-set",
                             Compose({"Button {0} has no {1}: a click opens the disc's folder",
                                      "按钮 {0} 没有设置 {1}：点击会打开光盘所在的文件夹"},
                                     {Same(plan.number), Same(kTarget)}));
    return;
  }
  std::string opened = targetPath;
  LowerCaseSingleByteLetters(opened.data());
  if (GetFileAttributesA(opened.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetFileAttributesA(targetPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
      context.findings.Error(
          line, "target-changed-by-lower-case",
          Compose({"{0} {1} exists, but the launcher lower-cases the letters A to Z of a target before opening it, and here "
                   "that changes a Chinese character: it asks for {2}, which does not exist, and a click only shows an error",
                   "{0} {1} 存在，但启动器打开目标前会把其中的字母 A 到 Z 转成小写，这会改变这里的中文字符：它实际打开 {2}，"
                   "而该文件不存在，点击只会显示错误"},
                  {Same(kTarget), Quoted(written), Quoted(context.Written(opened))}));
      return;
    }
    const bool absolute = written.size() >= 2 && (written[1] == ':' || written[0] == '\\');
    context.findings.Error(line, "target-missing",
                           absolute ? Compose({"{0} {1} does not exist on the disc (paths are relative to the disc's folder, "
                                               "so this one is looked for inside it): a click on button {2} only shows an error",
                                               "{0} {1} 在光盘上不存在（路径都相对于光盘所在的文件夹，这个路径也会在其中查找）："
                                               "点击按钮 {2} 只会显示错误"},
                                              {Same(kTarget), Quoted(written), Same(plan.number)})
                                    : Compose({"{0} {1} does not exist: a click on button {2} only shows an error",
                                               "{0} {1} 不存在：点击按钮 {2} 只会显示错误"},
                                              {Same(kTarget), Quoted(written), Same(plan.number)}));
    return;
  }
  CheckSpelling(context, line, kTarget, written);
  if (!host::ChecksForLinux() || (GetFileAttributesA(opened.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) return;
  const std::optional<host::FileHead> head = host::ReadFileHead(opened, 4);
  if (!head) return;
  const std::string& bytes = head->bytes;
  if (IsWindowsProgramName(opened) || bytes.compare(0, 2, "MZ") == 0) {
    context.findings.Warning(line, "target-windows-program",
                             Compose({"{0} {1} is a Windows program: on Linux a click hands it to the desktop's opener, "
                                      "which runs it only where Wine is installed",
                                      "{0} {1} 是 Windows 程序：在 Linux 上点击时会交给桌面的打开方式，只有装了 Wine 才能运行"},
                                     {Same(kTarget), Quoted(written)}));
    return;
  }
  if (bytes.compare(0, 2, "#!") != 0 && bytes.compare(0, 4, "\x7F" "ELF") != 0) return;
  const host::LinuxStart start = host::HowLinuxStarts(opened);
  switch (start.outcome) {
    case host::LinuxStart::kStarts:
      return;
    case host::LinuxStart::kNotExecutable:
      context.findings.Warning(line, "target-not-executable",
                               Compose({"{0} {1} is a program without its execute bit: on Linux a click shows an error "
                                        "instead of running it; set the bit (chmod +x) before making the disc",
                                        "{0} {1} 是没有执行权限的程序：在 Linux 上点击只会显示错误，不会运行它；"
                                        "制作光盘前请加上执行权限（chmod +x）"},
                                       {Same(kTarget), Quoted(written)}));
      return;
    case host::LinuxStart::kNoInterpreter:
      context.findings.Warning(line, "target-not-executable",
                               Compose({"{0} {1} is a script without its execute bit whose first line names no "
                                        "interpreter by its full path (such as #!/bin/sh): on Linux a click shows an "
                                        "error instead of running it; name the interpreter, or set the bit (chmod +x)",
                                        "{0} {1} 是没有执行权限的脚本，第一行也没有用完整路径指明解释器（如 #!/bin/sh）："
                                        "在 Linux 上点击只会显示错误，不会运行它；请写明解释器，或加上执行权限（chmod +x）"},
                                       {Same(kTarget), Quoted(written)}));
      return;
    case host::LinuxStart::kInterpreterMissing:
      context.findings.Warning(line, "target-interpreter-missing",
                               Compose({"{0} {1} is a script for {2}, which this system does not have: on Linux a click "
                                        "here shows an error instead of running it",
                                        "{0} {1} 是要用 {2} 运行的脚本，而本系统没有这个解释器：在 Linux 上点击只会显示错误，不会运行它"},
                                       {Same(kTarget), Quoted(written), Same(start.interpreter)}));
      return;
  }
}

// The pairs (i, j), i < j, of buttons whose areas share some, by j and then i. A sweep from left
// to right compares each button only with those still reaching its left edge: a grid of a
// thousand buttons is a thousand short looks, not half a million.
std::vector<std::pair<size_t, size_t>> OverlappingPairs(const std::vector<const Plan*>& shown) {
  std::vector<size_t> byLeft(shown.size());
  for (size_t i = 0; i < byLeft.size(); ++i) byLeft[i] = i;
  std::sort(byLeft.begin(), byLeft.end(), [&](size_t a, size_t b) { return shown[a]->rect.left < shown[b]->rect.left; });
  std::vector<size_t> reaching;
  std::vector<std::pair<size_t, size_t>> pairs;
  for (const size_t k : byLeft) {
    const Rect& rect = shown[k]->rect;
    // An area of nothing shares nothing.
    if (rect.Empty()) continue;
    // Those ending at or before this left edge end before every later one too.
    std::erase_if(reaching, [&](size_t a) { return shown[a]->rect.right <= rect.left; });
    for (const size_t a : reaching) {
      if (!shown[a]->rect.Intersect(rect).Empty()) pairs.emplace_back(std::min(a, k), std::max(a, k));
    }
    reaching.push_back(k);
  }
  std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
    return x.second != y.second ? x.second < y.second : x.first < y.first;
  });
  return pairs;
}

void CheckPlacement(CheckContext& context, const std::vector<Plan>& plans) {
  // Only buttons that show a picture: the others are errors already.
  std::vector<const Plan*> shown;
  for (const Plan& plan : plans) {
    if (plan.hover->loaded) shown.push_back(&plan);
  }
  if (context.faceKnown) {
    const Rect face = FaceRect(context);
    for (const Plan* plan : shown) {
      const Rect inside = plan->rect.Intersect(face);
      const bool whole = inside.Width() == plan->rect.Width() && inside.Height() == plan->rect.Height();
      if (!inside.Empty() && whole) continue;
      const int line = LineOf(context, plan->section, plan->xKey);
      const Phrase where = Compose({"{0} at {1}, {2},", "{0}（位于 {1}，{2}）"},
                                   {plan->LabelCapital(), Point(plan->x, plan->y), Size(plan->rect.Width(), plan->rect.Height())});
      if (inside.Empty()) {
        context.findings.Warning(line, "button-off-face",
                                 Compose({"{0} lies outside the face ({1}): it cannot be seen or clicked",
                                          "{0}完全在窗口（{1}）之外：既看不见也点不到"},
                                         {where, Size(face.right, face.bottom)}));
      } else {
        context.findings.Warning(line, "button-off-face",
                                 Compose({"{0} reaches beyond the face ({1}): the part outside is cut off",
                                          "{0}超出了窗口（{1}）：超出的部分被截掉"},
                                         {where, Size(face.right, face.bottom)}));
      }
    }
  }
  // The launcher's buttons are siblings in creation order, the exit button first; the earlier
  // one lies above and takes the pointer where two overlap.
  for (const auto& [i, j] : OverlappingPairs(shown)) {
    const Rect common = shown[i]->rect.Intersect(shown[j]->rect);
    context.findings.Warning(LineOf(context, shown[j]->section, shown[j]->xKey), "buttons-overlap",
                             Compose({"{0} overlaps {1} over {2}: the pointer there reaches only {1}, and which picture "
                                      "shows there depends on which button painted last",
                                      "{0}与{1}在 {2} 重叠：鼠标在那里只能触及{1}，显示哪张图片取决于哪个按钮最后绘制"},
                                     {shown[j]->LabelCapital(), shown[i]->Label(), Corners(common)}));
  }
}

}  // namespace

// Run this before CheckButtons, which uses the face's size to clip areas and to find buttons
// outside it. Each early return leaves faceKnown as it was, so after an error here those checks do
// without the face.
void CheckBackground(CheckContext& context) {
  const std::string& path = context.config.backgroundPicture;
  const std::string written = context.Written(path);
  const int line = context.lines.LineOf(kMainSet, kBackground);
  if (written.empty()) {
    context.findings.Error(line, "background-not-set",
                           Compose({"no background picture is set ({0}): {1}", "没有设置背景图片（{0}）：{1}"},
                                   {Same(kBackground), kLauncherEnds}));
    return;
  }
  // The launcher's own test first (the path exists), then its loading of the picture.
  if (!BackgroundPictureExists(context.config)) {
    context.findings.Error(line, "background-missing",
                           Compose({"the background picture {0} does not exist: {1}", "背景图片 {0} 不存在：{1}"},
                                   {Quoted(written), kLauncherEnds}));
    return;
  }
  // Reached only for a set path that exists, so a failure here concerns the loading of the picture
  // itself.
  const PictureVerdict& verdict = context.pictures.Examine(path);
  if (!verdict.loaded) {
    context.findings.Error(line, "background-" + verdict.failureCode,
                           WithFix(Compose({"the background picture {0} {1}: {2}", "背景图片 {0} {1}：{2}"},
                                           {Quoted(written), verdict.failure, kLauncherEnds}),
                                   verdict.fix));
    return;
  }
  // The face takes the background picture's size, and from here on FaceRect has real values to
  // return.
  context.faceKnown = true;
  context.faceWidth = verdict.width;
  context.faceHeight = verdict.height;
  CheckSpelling(context, line, kBackground, written);
  // Either side alone is enough, and the comparison is strict: 1366 x 768 passes, 1367 x 700 is
  // reported.
  if (verdict.width > kScreenWidth || verdict.height > kScreenHeight) {
    context.findings.Warning(line, "face-too-large",
                             Compose({"the face is {0}, larger than {1}: on a screen of that size part of the launcher lies off the screen",
                                      "窗口大小为 {0}，大于 {1}：在这种尺寸的屏幕上，启动器会有一部分超出屏幕"},
                                     {Size(verdict.width, verdict.height), Size(kScreenWidth, kScreenHeight)}));
  }
}

void CheckButtons(CheckContext& context) {
  const LauncherConfig& config = context.config;
  std::vector<Plan> plans;
  // Where each button stands, the ones without a section of their own (at defaults) included.
  auto place = [&context](int number, const Plan* plan) {
    // The area that takes the clicks, pictures or not: without a hover picture a button keeps
    // the rectangle it was made with, up to (426, 43) (none when it starts beyond that), and a
    // button without a section is made over (0, 0)-(426, 43).
    ButtonPlacement placement{number, 0, 0, kButtonRight, kButtonBottom};
    if (plan != nullptr) {
      placement.x = plan->x;
      placement.y = plan->y;
      const bool area = plan->rect.Width() > 0 && plan->rect.Height() > 0;
      placement.width = area ? plan->rect.Width() : 0;
      placement.height = area ? plan->rect.Height() : 0;
    }
    context.placements.push_back(placement);
  };

  Plan exit;
  exit.exit = true;
  exit.section = kMainSet;
  exit.normalKey = kExitNormal;
  exit.hoverKey = kExitHover;
  exit.xKey = kExitX;
  exit.normalPath = config.exitNormalPicture;
  exit.hoverPath = config.exitHoverPicture;
  exit.x = config.exitX;
  exit.y = config.exitY;
  CheckPicturesKept(context, exit, std::string());
  plans.push_back(exit);
  place(0, &exit);

  const int countLine = context.lines.LineOf(kMainSet, kButtonNum);
  for (const ButtonEntry& entry : config.buttons) {
    Plan plan;
    plan.number = entry.number;
    plan.section = ButtonSection(entry.number);
    if (context.lines.FindSection(plan.section) == nullptr) {
      Rect area{0, 0, kButtonRight, kButtonBottom};
      if (context.faceKnown) area = area.Intersect(FaceRect(context));
      context.findings.Error(
          countLine, "button-section-missing",
          area.Empty()
              ? Compose({"ButtonNum is {0} but there is no [{1}] section: the launcher still makes button {2} from "
                         "defaults, with no picture and no area on the face",
                         "ButtonNum 为 {0}，却没有 [{1}] 节：启动器仍会用默认值创建按钮 {2}，没有图片，在窗口上也没有面积"},
                        {Same(config.buttonCount), Same(plan.section), Same(entry.number)})
              : Compose({"ButtonNum is {0} but there is no [{1}] section: the launcher still makes button {2} from "
                         "defaults, an invisible button over {3} that swallows drags there and opens the disc's "
                         "folder when clicked",
                         "ButtonNum 为 {0}，却没有 [{1}] 节：启动器仍会用默认值创建按钮 {2}，这是一个覆盖 {3} 的隐形按钮，"
                         "会挡住在那里的拖动，点击时打开光盘所在的文件夹"},
                        {Same(config.buttonCount), Same(plan.section), Same(entry.number), Corners(area)}));
      place(entry.number, nullptr);
      continue;
    }
    plan.normalKey = kNormal;
    plan.hoverKey = kHover;
    plan.xKey = kButtonX;
    plan.normalPath = entry.normalPicture;
    plan.hoverPath = entry.hoverPicture;
    plan.x = entry.x;
    plan.y = entry.y;
    CheckPicturesKept(context, plan, entry.target);
    CheckTarget(context, plan, entry.target);
    place(entry.number, &plan);
    plans.push_back(std::move(plan));
  }
  if (context.memo != nullptr && context.memo->buttons.size() > plans.size()) {
    // Buttons deleted since are not kept for ever.
    std::erase_if(context.memo->buttons, [&](const auto& kept) { return kept.first > config.buttonCount; });
  }
  CheckPlacement(context, plans);
}

}  // namespace tallix::check
