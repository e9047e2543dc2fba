// The text conversions of iconv_codec.h on Windows, where there is no iconv: Unicode's own
// forms decoded and encoded here, as strictly as iconv does (no overlong UTF-8, no surrogate
// alone), and code pages ("CP936" and every other "CPnnn") through the system's own tables.
// Everything goes one character at a time, so that the lossy decoding replaces exactly the
// units that iconv would.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "iconv_codec.h"

namespace tallix::designer {
namespace {

enum class Form { kUtf8, kUtf16Le, kUtf16Be, kCodePage, kUnknown };

struct Charset {
  Form form = Form::kUnknown;
  UINT codePage = 0;
};

Charset CharsetNamed(const char* name) {
  if (std::strcmp(name, "UTF-8") == 0) return {Form::kUtf8};
  if (std::strcmp(name, "UTF-16LE") == 0) return {Form::kUtf16Le};
  if (std::strcmp(name, "UTF-16BE") == 0) return {Form::kUtf16Be};
  if (std::strncmp(name, "CP", 2) == 0 && name[2] != '\0') {
    char* end = nullptr;
    const unsigned long page = std::strtoul(name + 2, &end, 10);
    if (*end == '\0' && page > 0 && page < 65000 && IsValidCodePage(static_cast<UINT>(page))) {
      return {Form::kCodePage, static_cast<UINT>(page)};
    }
  }
  return {};
}

struct Decoded {
  char32_t character;
  std::size_t length;  // bytes taken
};

std::optional<Decoded> DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - pos < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Decoded{c, length};
}

std::optional<Decoded> DecodeUtf16(std::string_view text, std::size_t pos, bool bigEndian) {
  const auto unit = [&](std::size_t at) -> std::optional<char32_t> {
    if (text.size() - pos < at + 2) return std::nullopt;
    const auto a = static_cast<unsigned char>(text[pos + at]);
    const auto b = static_cast<unsigned char>(text[pos + at + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  const std::optional<char32_t> first = unit(0);
  if (!first) return std::nullopt;
  if (*first >= 0xDC00 && *first <= 0xDFFF) return std::nullopt;
  if (*first < 0xD800 || *first > 0xDBFF) return Decoded{*first, 2};
  const std::optional<char32_t> second = unit(2);
  if (!second || *second < 0xDC00 || *second > 0xDFFF) return std::nullopt;
  return Decoded{0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00), 4};
}

std::wstring Utf16Of(char32_t c) {
  if (c < 0x10000) return std::wstring(1, static_cast<wchar_t>(c));
  c -= 0x10000;
  return {static_cast<wchar_t>(0xD800 + (c >> 10)), static_cast<wchar_t>(0xDC00 + (c & 0x3FF))};
}

// Windows gives the user-defined areas of its code pages (936's AAA1-AFFE, F8A1-FEFE and
// A140-A7A0) the characters of Unicode's private use area; iconv, and with it the Linux
// designer, takes them for no character at all. They show as nothing agreed on, so here
// too they are none, both ways, and a file reads the same on both systems.
bool IsPrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// A code page's character is one byte, or, after a lead byte, two; the system says which it is.
std::optional<Decoded> DecodeCodePage(std::string_view text, std::size_t pos, UINT codePage) {
  wchar_t wide[4];
  for (int length = 1; length <= 2 && pos + length <= text.size(); ++length) {
    if (length == 1 && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(text[pos]))) continue;
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data() + pos, length, wide, 4);
    if (n == 1 && IsPrivateUse(wide[0])) break;
    if (n == 1 && !(wide[0] >= 0xD800 && wide[0] <= 0xDFFF)) return Decoded{wide[0], static_cast<std::size_t>(length)};
    if (n == 2) return Decoded{0x10000 + ((wide[0] - 0xD800u) << 10) + (wide[1] - 0xDC00u), static_cast<std::size_t>(length)};
    if (length == 2) break;
  }
  return std::nullopt;
}

std::optional<Decoded> DecodeOne(const Charset& charset, std::string_view text, std::size_t pos) {
  switch (charset.form) {
    case Form::kUtf8:
      return DecodeUtf8(text, pos);
    case Form::kUtf16Le:
      return DecodeUtf16(text, pos, false);
    case Form::kUtf16Be:
      return DecodeUtf16(text, pos, true);
    case Form::kCodePage:
      return DecodeCodePage(text, pos, charset.codePage);
    case Form::kUnknown:
      break;
  }
  return std::nullopt;
}

bool EncodeOne(const Charset& charset, char32_t c, std::string& out) {
  switch (charset.form) {
    case Form::kUtf8:
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
      return true;
    case Form::kUtf16Le:
    case Form::kUtf16Be:
      for (const wchar_t unit : Utf16Of(c)) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += charset.form == Form::kUtf16Be ? high : low;
        out += charset.form == Form::kUtf16Be ? low : high;
      }
      return true;
    case Form::kCodePage: {
      // No best fit: a character the code page lacks is refused, never written as a look-alike.
      if (IsPrivateUse(c)) return false;
      const std::wstring wide = Utf16Of(c);
      char bytes[8];
      BOOL usedDefault = FALSE;
      const int n = WideCharToMultiByte(charset.codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                        bytes, sizeof bytes, nullptr, &usedDefault);
      if (n <= 0 || usedDefault) return false;
      out.append(bytes, static_cast<std::size_t>(n));
      return true;
    }
    case Form::kUnknown:
      break;
  }
  return false;
}

}  // namespace

std::optional<std::string> ConvertStrict(std::string_view text, const char* from, const char* to) {
  const Charset source = CharsetNamed(from);
  const Charset target = CharsetNamed(to);
  if (source.form == Form::kUnknown || target.form == Form::kUnknown) return std::nullopt;
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<Decoded> decoded = DecodeOne(source, text, pos);
    if (!decoded || !EncodeOne(target, decoded->character, out)) return std::nullopt;
    pos += decoded->length;
  }
  return out;
}

std::string DecodeLossy(std::string_view text, const char* from, std::size_t unitSize) {
  const Charset source = CharsetNamed(from);
  if (source.form == Form::kUnknown) return {};
  const Charset utf8{Form::kUtf8};
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<Decoded> decoded = DecodeOne(source, text, pos);
    if (decoded) {
      EncodeOne(utf8, decoded->character, out);
      pos += decoded->length;
    } else {
      out += "\xEF\xBF\xBD";
      pos = std::min(text.size(), pos + unitSize);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<Decoded> decoded = DecodeUtf8(text, pos);
    if (!decoded) return false;
    pos += decoded->length;
  }
  return true;
}

}  // namespace tallix::designer
