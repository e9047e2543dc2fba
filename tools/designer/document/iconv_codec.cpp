/*
 * Wraps an iconv handle so that text can be converted strictly or with replacement marks. Both
 * ways share one loop that grows the output until the input ends or a character stops it. The
 * strict form turns a stop into nullopt, while the lossy one writes U+FFFD, steps over one unit
 * and resumes. The checks at the end are built on the strict form.
 */
#include "iconv_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace tallix::designer {
namespace {

class Converter {
 public:
  Converter(const char* from, const char* to) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts from `in` onwards as far as it can; returns false with errno set when it stops
  // before the end. `in` is advanced past what was converted, and `out` grows.
  bool Run(std::string& in, std::size_t& inPos, std::string& out) {
    while (true) {
      char* inPtr = in.data() + inPos;
      std::size_t inLeft = in.size() - inPos;
      const std::size_t start = out.size();
      // A guess, not a bound: 3 bytes left give 28 bytes of room. If it falls short, E2BIG brings
      // the loop round with what remains.
      const std::size_t room = inLeft * 4 + 16;
      out.resize(start + room);
      char* outPtr = out.data() + start;
      std::size_t outLeft = room;
      // With no input left, the null pointer asks iconv to write out any pending shift state.
      const std::size_t result = iconv(handle_, inLeft == 0 ? nullptr : &inPtr, &inLeft, &outPtr, &outLeft);
      out.resize(start + (room - outLeft));
      inPos = in.size() - inLeft;
      if (result != static_cast<std::size_t>(-1)) return true;
      if (errno != E2BIG) return false;
    }
  }

  void Reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t handle_;
};

// A byte that cannot lead a character counts as 1, so a caller stepping by this length still
// advances.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::optional<std::string> ConvertStrict(std::string_view text, const char* from, const char* to) {
  Converter converter(from, to);
  if (!converter.ok()) return std::nullopt;
  std::string in(text);
  std::string out;
  std::size_t pos = 0;
  if (!converter.Run(in, pos, out)) return std::nullopt;
  return out;
}

std::string DecodeLossy(std::string_view text, const char* from, std::size_t unitSize) {
  Converter converter(from, "UTF-8");
  if (!converter.ok()) return {};
  std::string in(text);
  std::string out;
  std::size_t pos = 0;
  while (pos < in.size()) {
    if (converter.Run(in, pos, out)) break;
    // EILSEQ or an incomplete character at the end: one unit is no character.
    out += "\xEF\xBF\xBD";
    // A lone last byte of UTF-16 leaves less than a unit: at 2 of 3 bytes, 2 + 2 is cut to 3.
    pos = std::min(in.size(), pos + unitSize);
    converter.Reset();
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return ConvertStrict(text, "UTF-8", "UTF-16LE").has_value();
  }
  return true;
}

std::string FirstCharacterNotHeld(std::string_view utf8Text, const char* charset) {
  for (std::size_t i = 0; i < utf8Text.size();) {
    const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(utf8Text[i])), utf8Text.size() - i);
    const std::string_view character = utf8Text.substr(i, length);
    const std::optional<std::string> held = ConvertStrict(character, "UTF-8", charset);
    // Converting back catches a character iconv replaced with a similar one, which Run counts as
    // success.
    if (!held || ConvertStrict(*held, charset, "UTF-8") != std::optional<std::string>(character)) {
      return std::string(character);
    }
    i += length;
  }
  return {};
}

}  // namespace tallix::designer
