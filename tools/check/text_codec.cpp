/*
 * Converts text between encodings with UTF-16 as the middle step: ToWide decodes the source bytes
 * and FromWide encodes the result. When the system refuses a conversion, the outcome is an empty
 * string, not an error. The two Is functions only ask whether the bytes would decode and build no
 * text.
 */
#include "text_codec.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace tallix::check {
namespace {

constexpr UINT kDiscCodePage = 936;

// The first call only measures and the second fills the buffer. The length is passed explicitly,
// so no terminator ends up in the result.
std::vector<WCHAR> ToWide(UINT codePage, std::string_view text, DWORD flags) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  std::vector<WCHAR> wide(static_cast<size_t>(length > 0 ? length : 0));
  if (length > 0) MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
  return wide;
}

std::string FromWide(UINT codePage, const std::vector<WCHAR>& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) WideCharToMultiByte(codePage, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

bool Converts(UINT codePage, std::string_view text) {
  // Empty text is accepted up front because the call returns 0 for a zero length, just as it does
  // for invalid bytes.
  return text.empty() ||
         MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0) > 0;
}

}  // namespace

std::string Cp936ToUtf8(std::string_view text) { return FromWide(CP_UTF8, ToWide(kDiscCodePage, text, 0)); }

std::string Utf8ToCp936(std::string_view text) { return FromWide(kDiscCodePage, ToWide(CP_UTF8, text, 0)); }

std::string Utf16LeToCp936(std::string_view bytes) {
  std::vector<WCHAR> wide(bytes.size() / 2);  // an odd last byte is no character
  for (size_t i = 0; i < wide.size(); ++i) {
    // Low byte first: 60 4F becomes 0x4F60. Without the unsigned casts a byte from 0x80 up could
    // be sign-extended and spoil the other half.
    wide[i] = static_cast<WCHAR>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return FromWide(kDiscCodePage, wide);
}

bool IsCp936Text(std::string_view text) { return Converts(kDiscCodePage, text); }

bool IsUtf8Text(std::string_view text) { return Converts(CP_UTF8, text); }

}  // namespace tallix::check
