/*
 * Judges a path by its characters alone, without asking the file system. RefuseRelativeText
 * returns the first reason it finds: a leading separator, a colon, then a component that
 * ClimbsOut. It expects a trimmed path, since a blank in front would hide a leading slash from the
 * test of path[0].
 */
#include "relative_path.h"

#include <algorithm>

namespace tallix::designer {
namespace {

// Windows drops the dots and blanks that end a name, so "..", ". ." and "..." all climb out.
bool ClimbsOut(std::string_view component) {
  if (component.find_first_not_of(". ") != std::string_view::npos) return false;
  // Here only dots and blanks are left, so "." and the empty component of "a//b" pass.
  return std::count(component.begin(), component.end(), '.') >= 2;
}

}  // namespace

std::string TrimmedPath(std::string_view value) {
  const size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = value.find_last_not_of(" \t");
  return std::string(value.substr(first, last - first + 1));
}

std::optional<check::Phrase> RefuseRelativeText(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (path[0] == '\\' || path[0] == '/') {
    return check::Phrase{"an absolute path: paths are relative to the disc's folder", "这是绝对路径：路径应相对于光盘文件夹"};
  }
  if (path.find(':') != std::string_view::npos) {
    return check::Phrase{"a drive or stream name (':'): paths are relative to the disc's folder",
                         "含有盘符或流名称（“:”）：路径应相对于光盘文件夹"};
  }
  size_t start = 0;
  for (;;) {
    const size_t end = path.find_first_of("\\/", start);
    // Each component is judged by itself, so "a\..\b" is refused although it would end inside the
    // folder.
    if (ClimbsOut(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start))) {
      return check::Phrase{"'..' leads out of the disc's folder", "“..”会离开光盘文件夹"};
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace tallix::designer
