// Text conversion between the code page of every `A` function (936, GBK) and what the host
// speaks: UTF-8 for file names and drawn text, UTF-16 for the wide API.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallix::win32 {

// A byte sequence that is not valid GBK becomes U+FFFD per bad byte, so a damaged name or
// value still converts to something printable instead of failing as a whole.
std::string Cp936ToUtf8(std::string_view cp936);

// A character that code page 936 cannot express becomes '?', as Windows' default character.
std::string Utf8ToCp936(std::string_view utf8);

std::u16string Cp936ToUtf16(std::string_view cp936);
std::string Utf16ToCp936(std::u16string_view utf16);
// As above, with the caller's replacement for what code page 936 lacks; `replaced` tells
// whether it was needed.
std::string Utf16ToCp936(std::u16string_view utf16, std::string_view replacement, bool* replaced);

// Whether the text decodes without a single replacement.
bool IsValidCp936(std::string_view cp936);
bool IsValidUtf8(std::string_view utf8);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// True when `byte` opens a two-byte character in code page 936 (0x81-0xFE).
constexpr bool IsCp936LeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace tallix::win32
