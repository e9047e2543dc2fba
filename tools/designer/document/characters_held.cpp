// Which characters a charset holds, asked of the conversions themselves, so that the answer is
// the same on every system whatever converts there.
#include <algorithm>

#include "iconv_codec.h"

namespace tallix::designer {
namespace {

// The bytes of the UTF-8 character a lead byte begins; 1 for a byte that begins none, so that a
// broken text is still walked to its end.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string FirstCharacterNotHeld(std::string_view utf8Text, const char* charset) {
  for (std::size_t i = 0; i < utf8Text.size();) {
    const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(utf8Text[i])), utf8Text.size() - i);
    const std::string_view character = utf8Text.substr(i, length);
    const std::optional<std::string> held = ConvertStrict(character, "UTF-8", charset);
    if (!held || ConvertStrict(*held, charset, "UTF-8") != std::optional<std::string>(character)) {
      return std::string(character);
    }
    i += length;
  }
  return {};
}

}  // namespace tallix::designer
