/*
 * Turns the name typed for an added file into path components, or into a refusal worded in English
 * and Chinese. The name is first checked as a whole, then split at slashes and backslashes with
 * every piece checked in turn, and last the joined path is measured. The first check that fails
 * ends the reading, so a result holds either components or a refusal, not both.
 */
#include "added_name.h"

#include <algorithm>
#include <array>

#include "check_context.h"
#include "config_lines.h"
#include "text_codec.h"

namespace tallix::designer {
namespace {

using check::Phrase;

// Blanks before the dot are dropped too, so "nul .txt" gives the stem "NUL" and is refused.
bool IsReservedDeviceName(std::string_view component) {
  // Windows reserves these whatever follows the first dot: "nul.txt" is the device too.
  std::string stem(component.substr(0, component.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
  // "com1.log" gives "COM1" and is refused; "COM10" has five characters and passes.
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '0' &&
         stem[3] <= '9';
}

// The order matters: back() further down needs a component that is not empty, and ".." must meet
// the dots test before the trailing-dot one to get its own message.
std::optional<Phrase> RefuseComponent(const std::string& component) {
  if (component.empty()) return Phrase{"a folder name in it is empty", "其中有一个文件夹名是空的"};
  if (component.find_first_not_of('.') == std::string::npos) {
    return Phrase{"\".\" and \"..\" lead out of the place named: give the file's own name",
                  "“.”和“..”会离开所指的位置：请给出文件本身的名字"};
  }
  // Without the cast, the bytes of a Chinese character would be negative where char is signed, and
  // count as control characters.
  for (const char c : component) {
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
      return Phrase{check::Concat("\"", component, "\" holds a character Windows does not allow in names (<>:\"|?* or a control character)"),
                    check::Concat("“", component, "”含有 Windows 不允许用在名字里的字符（<>:\"|?* 或控制字符）")};
    }
  }
  if (component.back() == '.' || component.back() == ' ') {
    return Phrase{check::Concat("\"", component, "\" ends in a dot or a blank, which Windows drops: the button would not find it"),
                  check::Concat("“", component, "”以点或空格结尾，Windows 会把它去掉：按钮将找不到它")};
  }
  if (IsReservedDeviceName(component)) {
    return Phrase{check::Concat("\"", component, "\" is a name Windows keeps for a device (CON, PRN, AUX, NUL, COM1, LPT1, ...): choose another"),
                  check::Concat("“", component, "”是 Windows 留给设备的名字（CON、PRN、AUX、NUL、COM1、LPT1 等）：请换一个")};
  }
  return std::nullopt;
}

}  // namespace

std::string WindowsPathOf(const std::vector<std::string>& components) {
  std::string path;
  for (const std::string& component : components) path += (path.empty() ? "" : "\\") + component;
  return path;
}

AddedName ReadAddedName(std::string_view name) {
  AddedName read;
  // Pieces already accepted are dropped, so a caller never sees part of a path beside a refusal.
  auto refuse = [&read](Phrase why) {
    read.components.clear();
    read.refusal = std::move(why);
    return read;
  };
  if (name.empty()) return refuse({"give the name the file takes on the disc", "请给出文件在光盘上的名字"});
  if (name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos) {
    return refuse({"give a name inside the disc's folder, not an absolute path or a drive",
                   "请给出光盘文件夹里的名字，不要用绝对路径或盘符"});
  }
  const std::string utf8(name);
  // A character lost on the way to code page 936 comes back as '?', so the texts differ.
  if (check::Cp936ToUtf8(check::Utf8ToCp936(utf8)) != utf8) {
    return refuse({"the name holds characters that code page 936 (Config.ini's encoding) cannot hold",
                   "名字里有代码页 936（Config.ini 的编码）容纳不了的字符"});
  }
  // Splitting is done in UTF-8, where no byte of a longer character equals a backslash; in code
  // page 936 a second byte can. "setup//a.exe" and "setup/" yield an empty piece, which is
  // refused.
  size_t start = 0;
  for (;;) {
    const size_t end = utf8.find_first_of("/\\", start);
    std::string component = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (std::optional<Phrase> why = RefuseComponent(component)) return refuse(std::move(*why));
    read.components.push_back(std::move(component));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Only at the top of the disc: "setup/config.ini" has two components and passes.
  if (read.components.size() == 1 && check::SameProfileName(read.components[0], "config.ini")) {
    return refuse({"Config.ini is the menu itself: give the file another name", "Config.ini 是菜单本身：请给文件换个名字"});
  }
  // Measured in Config.ini's encoding, where a Chinese character takes two bytes instead of three;
  // the backslashes count too.
  const std::string value = check::Utf8ToCp936(WindowsPathOf(read.components));
  if (value.size() > check::kLongestValue) {
    return refuse(check::Compose({"the path is {0} bytes long; a button's target holds at most {1}: give a shorter name",
                                  "路径长 {0} 字节；按钮的目标最多 {1} 字节：请给一个短一些的名字"},
                                 {check::Same(static_cast<long long>(value.size())),
                                  check::Same(static_cast<long long>(check::kLongestValue))}));
  }
  return read;
}

}  // namespace tallix::designer
