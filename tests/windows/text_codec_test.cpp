// The document's text conversions give the same bytes on both systems: the same table runs
// against iconv on Linux and against the system's code pages on Windows (under Wine), so that a
// Config.ini edited on one reads the same on the other.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "iconv_codec.h"

namespace tallix::designer {
namespace {

// An empty optional, so a row expecting it matches only when ConvertStrict returns no value; an
// empty string would be a result and would fail the row.
const std::optional<std::string> kRefused;

TEST(TextCodec, StrictConversionsGiveTheSameBytes) {
  struct Case {
    const char* name;
    // A std::string rather than a plain literal because UTF-16 text holds zero bytes: the rows
    // containing \x00 pass their length, or the literal would end at the first zero.
    std::string text;
    const char* from;
    const char* to;
    std::optional<std::string> converted;
  };
  // Where a letter follows a hex escape the literal is split, as in "\x89" "A": unsplit, the A
  // would be read as another hex digit of the escape.
  const Case cases[] = {
      {"Chinese to code page 936", "\xE5\xAE\x89\xE8\xA3\x85", "UTF-8", "CP936", "\xB0\xB2\xD7\xB0"},
      {"ASCII stays itself", "Setup.exe", "UTF-8", "CP936", "Setup.exe"},
      {"the euro sign is 936's single byte 0x80", "\xE2\x82\xAC", "UTF-8", "CP936", "\x80"},
      {"middle dot", "\xC2\xB7", "UTF-8", "CP936", "\xA1\xA4"},
      {"em dash", "\xE2\x80\x94", "UTF-8", "CP936", "\xA1\xAA"},
      {"a GBK extension character (not in GB2312)", "\xE4\xB8\x82", "UTF-8", "CP936", "\x81\x40"},
      {"a letter 936 lacks is refused, not written as a look-alike", "\xC3\xB6", "UTF-8", "CP936", kRefused},
      {"a character beyond the BMP is refused by 936", "\xF0\x9F\x98\x80", "UTF-8", "CP936", kRefused},
      {"936 back to UTF-8", "\xB0\xB2\xD7\xB0", "CP936", "UTF-8", "\xE5\xAE\x89\xE8\xA3\x85"},
      {"936's 0x80 back to the euro sign", "\x80", "CP936", "UTF-8", "\xE2\x82\xAC"},
      {"a lead byte with no second byte", "\xB0", "CP936", "UTF-8", kRefused},
      {"a lead byte before a byte that ends no character", "\x81\x20", "CP936", "UTF-8", kRefused},
      {"0xFF begins no character of 936", "\xFF", "CP936", "UTF-8", kRefused},
      {"a code of the user-defined area is no character", "\xAA\xA1", "CP936", "UTF-8", kRefused},
      {"nor is a private use character a code", "\xEE\x80\x80", "UTF-8", "CP936", kRefused},
      {"UTF-8 to UTF-16LE, with a pair of surrogates", "\xE5\xAE\x89\xF0\x9F\x98\x80", "UTF-8", "UTF-16LE",
       std::string("\x89\x5B\x3D\xD8\x00\xDE", 6)},
      {"UTF-16BE to UTF-8", std::string("\x5B\x89\x00\x41", 4), "UTF-16BE", "UTF-8", "\xE5\xAE\x89" "A"},
      {"a high surrogate alone", std::string("\x3D\xD8\x41\x00", 4), "UTF-16LE", "UTF-8", kRefused},
      {"a low surrogate alone", std::string("\xDC\x00", 2), "UTF-16BE", "UTF-8", kRefused},
      {"an odd last byte of UTF-16", std::string("\x41\x00\x42", 3), "UTF-16LE", "UTF-8", kRefused},
      {"an overlong form of '/'", "\xC0\xAF", "UTF-8", "UTF-16LE", kRefused},
      {"a surrogate written as UTF-8", "\xED\xA0\x80", "UTF-8", "UTF-16LE", kRefused},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "UTF-8", "UTF-16LE", kRefused},
      {"a UTF-8 character cut short", "\xE5\xAE", "UTF-8", "CP936", kRefused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertStrict(c.text, c.from, c.to), c.converted) << c.name;
  }
}

TEST(TextCodec, LossyDecodingReplacesTheSameUnits) {
  struct Case {
    const char* name;
    std::string text;
    const char* from;
    // The bytes one replacement character (EF BF BD) stands for: 1 for CP936 and UTF-8, 2 for
    // UTF-16. In the UTF-16LE row 00 D8 is replaced as a whole, so 41 00 still reads as "A".
    std::size_t unitSize;
    std::string shown;
  };
  const Case cases[] = {
      {"a lead byte cut short at the end", "\xB0\xB2\xD7", "CP936", 1, "\xE5\xAE\x89\xEF\xBF\xBD"},
      {"a lead byte before a space: one unit replaced, the space kept", "\x81 x", "CP936", 1, "\xEF\xBF\xBD x"},
      {"0xFF among Chinese", "\xB0\xB2\xFF\xD7\xB0", "CP936", 1, "\xE5\xAE\x89\xEF\xBF\xBD\xE8\xA3\x85"},
      {"a lone surrogate of UTF-16LE is one unit", std::string("\x00\xD8\x41\x00", 4), "UTF-16LE", 2,
       "\xEF\xBF\xBD" "A"},
      {"broken UTF-8 between good characters", "a\xC3(b", "UTF-8", 1, "a\xEF\xBF\xBD(b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeLossy(c.text, c.from, c.unitSize), c.shown) << c.name;
  }
}

// Every code of 936 and every character of the Basic Multilingual Plane, both ways, folded into
// one number each: the two systems' tables of code page 936 agree on all of them (Windows' own
// table differs in the user-defined areas alone, which both take for no character).
TEST(TextCodec, CodePage936IsTheSameTableOnBothSystems) {
  std::uint64_t decoded = 0xcbf29ce484222325u;
  std::uint64_t encoded = 0xcbf29ce484222325u;
  // Folds one result into a running hash that depends on order, so the loops below must keep
  // theirs for the expected numbers to hold. The "=" or "!" in front keeps a refusal apart from a
  // conversion to nothing.
  const auto fold = [](std::uint64_t& hash, const std::optional<std::string>& result) {
    const std::string bytes = result ? "=" + *result : "!";
    // The bytes are taken as unsigned char: a signed one of 0x80 or more would be sign-extended
    // before the xor and give another number.
    for (const unsigned char b : bytes) hash = (hash ^ b) * 0x100000001b3u;
  };
  int refusedCodes = 0;
  for (int lead = 0; lead < 0x100; ++lead) {
    // Built by count, so that byte 0 is a string of one zero byte and not an empty one.
    const std::string single(1, static_cast<char>(lead));
    fold(decoded, ConvertStrict(single, "CP936", "UTF-8"));
    // Each byte has been tried alone by now, lead bytes too; only 0x81 to 0xFE go on to be paired.
    if (lead < 0x81 || lead > 0xFE) continue;
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::optional<std::string> character =
          ConvertStrict(std::string{static_cast<char>(lead), static_cast<char>(trail)}, "CP936", "UTF-8");
      // Counts pairs only; a refused single byte shows in the hash alone. Of 126 x 191 = 24066
      // pairs, 2275 refused leaves 21791 characters.
      if (!character) ++refusedCodes;
      fold(decoded, character);
    }
  }
  for (char32_t c = 1; c < 0x10000; ++c) {
    // Surrogates are not characters and have no valid UTF-8 form.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8;
    if (c < 0x80) {
      utf8 = std::string(1, static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00B7 gives C2 B7, the middle dot of the first table.
      utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      // U+5B89 splits into 5, 0x2E and 9, giving E5 AE 89.
      utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    }
    fold(encoded, ConvertStrict(utf8, "UTF-8", "CP936"));
  }
  EXPECT_EQ(refusedCodes, 2275) << "two-byte codes that are no character: the user-defined areas and 126 others";
  // The message prints the hash in hex, to compare with the literal.
  EXPECT_EQ(decoded, 0x8fded134bcd880d4u) << std::hex << "0x" << decoded;
  EXPECT_EQ(encoded, 0x2d1020b0e6707c0au) << std::hex << "0x" << encoded;
}

TEST(TextCodec, NamesTheFirstCharacterTheCharsetCannotHold) {
  // Both the two-byte C3 B6 and the four-byte character after it are missing from 936; the earlier
  // is returned, whole and in UTF-8.
  EXPECT_EQ(FirstCharacterNotHeld("a\xE5\xAE\x89\xC3\xB6\xF0\x9F\x98\x80", "CP936"), "\xC3\xB6");
  // An empty answer means that the charset holds the whole text.
  EXPECT_EQ(FirstCharacterNotHeld("\xE5\xAE\x89\xE8\xA3\x85", "CP936"), "");
  EXPECT_TRUE(IsValidUtf8("\xE5\xAE\x89 plain"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
}

}  // namespace
}  // namespace tallix::designer
