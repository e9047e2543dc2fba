/*
 * Converts paths between the system's code page and UTF-8, with wide characters as the step
 * between, and compares byte strings. Each conversion calls the system twice, first for the length
 * and then to fill a string of exactly that size. An empty or unconvertible path comes back as "".
 */
#include "windows/launcher_paths.h"

#include <windows.h>

#include "windows/wide_path.h"

namespace tallix::designer {

std::string MapWindowsPathToNative(std::string_view windowsPath) {
  if (windowsPath.empty()) return "";
  // MB_ERR_INVALID_CHARS makes invalid bytes fail with 0 here instead of becoming a substitute
  // character.
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, windowsPath.data(),
                                         static_cast<int>(windowsPath.size()), nullptr, 0);
  if (length <= 0) return "";
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, windowsPath.data(), static_cast<int>(windowsPath.size()),
                      wide.data(), length);
  return Utf8Of(wide).value_or("");
}

std::string NativePathToWindows(std::string_view nativePath) {
  const std::optional<std::wstring> wide = WideOf(nativePath);
  if (!wide || wide->empty()) return "";
  // WC_NO_BEST_FIT_CHARS keeps a character from turning into a look-alike, which could name
  // another file.
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), static_cast<int>(wide->size()),
                                         nullptr, 0, nullptr, nullptr);
  if (length <= 0) return "";
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), static_cast<int>(wide->size()), text.data(), length,
                      nullptr, nullptr);
  return text;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace tallix::designer
