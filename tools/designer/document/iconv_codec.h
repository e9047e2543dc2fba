// Text conversions by charset name ("CP936", "UTF-8", "UTF-16LE", "UTF-16BE"): through the C
// library's iconv on Linux (iconv_codec.cpp), through the system's code pages on Windows
// (code_page_codec.cpp), to the same bytes. The document never guesses: a strict conversion
// either converts every character or says it could not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallix::designer {

// The whole text in `to`, or nullopt when a byte of it is no character of `from` or a character
// has no form in `to`.
std::optional<std::string> ConvertStrict(std::string_view text, const char* from, const char* to);

// The text as UTF-8, for showing: each byte (or, for UTF-16, each unit of `unitSize` bytes) that
// begins no character becomes U+FFFD, and the rest is kept.
std::string DecodeLossy(std::string_view text, const char* from, std::size_t unitSize);

// Whether the bytes are UTF-8 as iconv accepts it (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

// The first character of UTF-8 `text` that `charset` cannot hold and give back unchanged, or ""
// when every one can.
std::string FirstCharacterNotHeld(std::string_view utf8Text, const char* charset);

}  // namespace tallix::designer
