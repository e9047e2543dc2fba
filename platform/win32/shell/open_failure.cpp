/*
 * Turns a failed open into a Chinese message and passes it to whatever error display has been
 * installed. The failure's error code picks a template, the names replace the markers in it, and
 * the result goes out through a table of hooks that other code fills in. With no display hook
 * installed, the report is dropped silently.
 */
#include "shell/open_failure.h"

#include "kernel/codepage.h"

namespace tallix::win32 {
namespace {

constexpr DWORD kErrorNoAssociation = 1155;  // ERROR_NO_ASSOCIATION
constexpr DWORD kErrorBadExeFormat = 193;    // ERROR_BAD_EXE_FORMAT

// The texts are written here in UTF-8 around a marker where the name goes, and shown in code
// page 936 like every other text of the platform.
constexpr std::string_view kName = "%s";

std::string_view TemplateFor(const OpenFailure& failure) {
  switch (failure.lastError) {
    case ERROR_FILE_NOT_FOUND:
      if (!failure.missing.empty()) return "无法打开“%s”：找不到运行它所需的程序“%m”。";
      return "找不到“%s”。请确定文件名是否正确，然后再试一次。";
    case ERROR_PATH_NOT_FOUND:
      return "找不到“%s”所在的文件夹。请确定路径是否正确，然后再试一次。";
    case kErrorNoAssociation:
      return "没有可以打开“%s”的程序。请安装能打开此类文件的程序，然后再试一次。";
    case ERROR_ACCESS_DENIED:
      return "无法打开“%s”：没有运行或访问此文件的权限。";
    case kErrorBadExeFormat:
      return "无法运行“%s”：它不是此系统上可以运行的程序。";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "内存不足，无法打开“%s”。";
    default:
      return "无法打开“%s”。";
  }
}

}  // namespace

// Returned by reference to one static object, so a hook installed by any caller is seen by the
// later ones.
ShellHooks& GetShellHooks() {
  static ShellHooks hooks;
  return hooks;
}

std::string OpenFailureText(const std::string& file, const OpenFailure& failure) {
  const std::string_view pattern = TemplateFor(failure);
  std::string text;
  size_t start = 0;
  while (start < pattern.size()) {
    const size_t mark = pattern.find('%', start);
    // Only the template's own pieces are converted; the names go in as they are, and a '%' inside
    // a name is never taken for a marker.
    text += Utf8ToCp936(pattern.substr(start, mark == std::string_view::npos ? std::string_view::npos : mark - start));
    if (mark == std::string_view::npos) break;
    text += pattern.substr(mark, 2) == kName ? file : failure.missing;
    start = mark + 2;
  }
  return text;
}

void ReportOpenFailure(const std::string& file, const OpenFailure& failure) {
  const ShellHooks& hooks = GetShellHooks();
  if (hooks.showError == nullptr) return;
  hooks.showError(OpenFailureText(file, failure).c_str(), file.c_str());
}

}  // namespace tallix::win32
