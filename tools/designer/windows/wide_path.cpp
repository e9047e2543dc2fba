#include "windows/wide_path.h"

#include <windows.h>

#include <vector>

namespace tallix::designer {

std::optional<std::wstring> WideOf(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), n);
  return wide;
}

std::optional<std::string> Utf8Of(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::optional<std::wstring> LongPath(std::string_view utf8Path) {
  std::optional<std::wstring> wide = WideOf(utf8Path);
  if (!wide || wide->empty() || wide->find(L'\0') != std::wstring::npos) return std::nullopt;
  for (wchar_t& c : *wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide->rfind(L"\\\\?\\", 0) == 0) return wide;
  // GetFullPathNameW itself is not bound by 260 characters; the prefix is what lifts the limit
  // from the functions the result goes to.
  std::vector<wchar_t> full(wide->size() + MAX_PATH + 1);
  DWORD n = GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n + 1);
    n = GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (n == 0 || n >= full.size()) return std::nullopt;
  std::wstring absolute(full.data(), n);
  // A folder named with its trailing separator is the same folder, and names joined to it must
  // not meet two: the long form takes names as they are. A drive's root keeps its own.
  while (absolute.size() > 3 && absolute.back() == L'\\') absolute.pop_back();
  if (absolute.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + absolute.substr(2);
  return L"\\\\?\\" + absolute;
}

std::string DisplayPath(std::wstring_view longPath) {
  std::wstring path(longPath);
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    path = L"\\\\" + path.substr(8);
  } else if (path.rfind(L"\\\\?\\", 0) == 0) {
    path = path.substr(4);
  }
  return Utf8Of(path).value_or("");
}

namespace {

std::wstring Unprefixed(std::wstring_view longPath) {
  std::wstring path(longPath);
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

// The path in the system's code page, when every character of it is there.
std::optional<std::string> InCodePage(const std::wstring& path) {
  if (path.empty()) return std::nullopt;
  BOOL lost = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), static_cast<int>(path.size()),
                                         nullptr, 0, nullptr, &lost);
  if (length <= 0 || lost) return std::nullopt;
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), static_cast<int>(path.size()), text.data(), length,
                      nullptr, &lost);
  if (lost || text.size() >= MAX_PATH) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> CodePagePath(std::wstring_view longPath) {
  const std::wstring path = Unprefixed(longPath);
  if (std::optional<std::string> text = InCodePage(path)) return text;
  // A name the code page cannot spell may still have a short name that it can.
  const std::wstring full(longPath);
  const DWORD length = GetShortPathNameW(full.c_str(), nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring shortName(length, L'\0');
  const DWORD written = GetShortPathNameW(full.c_str(), shortName.data(), length);
  if (written == 0 || written >= length) return std::nullopt;
  shortName.resize(written);
  return InCodePage(Unprefixed(shortName));
}

}  // namespace tallix::designer
