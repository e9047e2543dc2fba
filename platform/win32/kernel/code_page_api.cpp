// The code page functions of the API. The ANSI and OEM code pages are both 936 here, as on a
// Simplified Chinese Windows.
#include <algorithm>
#include <cstring>
#include <string>

#include <windows.h>

#include "kernel/codepage.h"

using namespace tallix::win32;

namespace {

constexpr UINT kAnsiCodePage = 936;

// The three symbolic code pages and a literal 936 share one conversion route; of the others, both
// converters accept only CP_UTF8.
bool IsAnsi(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP || codePage == kAnsiCodePage;
}

// Copies a converted result out under the API's rules: a zero-sized buffer asks for the size,
// too small a buffer fails with ERROR_INSUFFICIENT_BUFFER.
template <typename Char, typename Text>
int CopyOut(const Text& text, Char* out, int capacity) {
  // The API reports lengths as int, so a longer result has to fail before the cast below could
  // distort it.
  if (text.size() > static_cast<size_t>(INT32_MAX)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  int length = static_cast<int>(text.size());
  // Tested ahead of the null check, because a size query normally passes a null buffer with
  // capacity 0.
  if (capacity == 0) return length;
  // A short buffer receives nothing, not a truncated text. No terminator is added either: "AB"
  // converted with length 2 gives 2, with -1 it gives 3.
  if (out == nullptr || length > capacity) {
    SetLastError(out == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(text.begin(), text.end(), out);
  return length;
}

}  // namespace

extern "C" UINT WINAPI GetACP(void) { return kAnsiCodePage; }

extern "C" UINT WINAPI GetOEMCP(void) { return kAnsiCodePage; }

// Judges the byte alone. Trail bytes can fall in the same range, so callers must walk a string
// from its start.
extern "C" BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return IsCp936LeadByte(TestChar); }

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar) {
  if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cchWideChar < 0 || (!IsAnsi(CodePage) && CodePage != CP_UTF8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // -1 means "up to and including the terminating zero", which then converts along.
  size_t length = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  std::string_view input(lpMultiByteStr, length);
  const bool ansi = IsAnsi(CodePage);
  // Without the flag, undecodable bytes become U+FFFD. With it, the validity test is itself a full
  // conversion, so good input is converted twice.
  if ((dwFlags & MB_ERR_INVALID_CHARS) && !(ansi ? IsValidCp936(input) : IsValidUtf8(input))) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  std::u16string wide = ansi ? Cp936ToUtf16(input) : Utf8ToUtf16(input);
  return CopyOut(wide, lpWideCharStr, cchWideChar);
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                          LPBOOL lpUsedDefaultChar) {
  (void)dwFlags;
  const bool ansi = IsAnsi(CodePage);
  // The default character arguments make sense only for code page 936, so UTF-8 calls that pass
  // either one are refused.
  if (lpWideCharStr == nullptr || cchWideChar == 0 || cbMultiByte < 0 || (!ansi && CodePage != CP_UTF8) ||
      (!ansi && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length = 0;
  if (cchWideChar < 0) {
    while (lpWideCharStr[length] != 0) ++length;
    // Counts the terminating zero, so it is converted and included in the returned length.
    ++length;
  } else {
    length = static_cast<size_t>(cchWideChar);
  }
  std::u16string_view input(reinterpret_cast<const char16_t*>(lpWideCharStr), length);
  std::string narrow;
  if (ansi) {
    bool replaced = false;
    narrow = Utf16ToCp936(input, lpDefaultChar ? std::string_view(lpDefaultChar, std::strlen(lpDefaultChar)) : "?", &replaced);
    // Set before the copy, so a size query or a too small buffer still reports whether a
    // replacement was needed.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = replaced;
  } else {
    narrow = Utf16ToUtf8(input);
  }
  return CopyOut(narrow, lpMultiByteStr, cbMultiByte);
}
