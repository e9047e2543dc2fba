// Conversions between the encodings the checker meets: code page 936 (the disc's text), UTF-8
// (the checker's own messages) and UTF-16 (files saved as "Unicode"), all through the Windows
// API, so that both builds convert alike.
#pragma once

#include <string>
#include <string_view>

namespace tallix::check {

// Code page 936 to UTF-8; a byte that is no character becomes U+FFFD.
std::string Cp936ToUtf8(std::string_view text);
// UTF-8 to code page 936; a character it cannot hold becomes '?'.
std::string Utf8ToCp936(std::string_view text);
// UTF-16 little-endian bytes (no mark) to code page 936.
std::string Utf16LeToCp936(std::string_view bytes);

bool IsCp936Text(std::string_view text);
bool IsUtf8Text(std::string_view text);

}  // namespace tallix::check
