/*
 * A strict UTF-8 decoder reads names one character at a time, and the checking, measuring, folding
 * and message functions share it, so they agree on where characters start and which bytes are
 * invalid. Folding and messages encode the result again, with U+FFFD for each invalid byte. The
 * label functions work on single bytes instead, because only ASCII letters, digits and _ can stay
 * in a label.
 */
#include "image_names.h"

#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstdint>

namespace tallix::designer {
namespace {

// Lies above U+10FFFF, so no decoded character equals it. It must be replaced before AppendUtf8,
// which does not check its range.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The character at `i` and the index after it; kInvalid (one byte consumed) where the bytes are
// no character.
char32_t NextCharacter(std::string_view text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  size_t extra = 0;
  char32_t code = 0, smallest = 0;
  // C0 and C1 could only begin overlong forms, and F5 and up would pass U+10FFFF, so they keep
  // `extra` at 0 like a stray continuation byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, code = lead & 0x07, smallest = 0x10000;
  }
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return kInvalid;
  }
  for (size_t k = 1; k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is consumed, so the byte that broke the sequence is read again as a possible
      // start: E4 41 gives one invalid byte, then A.
      ++i;
      return kInvalid;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // `smallest` catches overlong forms: E0 80 AF decodes to 0x2F, below 0x800.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return kInvalid;
  }
  i += extra + 1;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Capitals by the C library's Unicode tables, whatever the locale the program runs in; the
// C.UTF-8 locale is built into the C library. Without it only ASCII letters are folded.
char32_t Capital(char32_t code) {
  // Made once, at the first call, and kept for the life of the program.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (code < 0x80) return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  if (unicode == static_cast<locale_t>(nullptr)) return code;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), unicode));
}

bool IsAsciiLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

char AsciiCapital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (NextCharacter(bytes, i) == kInvalid) return false;
  }
  return true;
}

std::string ShowableUtf8(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const char32_t code = NextCharacter(bytes, i);
    AppendUtf8(out, code == kInvalid ? 0xFFFD : code);
  }
  return out;
}

int Utf16Units(std::string_view utf8) {
  int units = 0;
  for (size_t i = 0; i < utf8.size();) units += NextCharacter(utf8, i) >= 0x10000 ? 2 : 1;
  return units;
}

std::string FoldCase(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t code = NextCharacter(utf8, i);
    AppendUtf8(out, code == kInvalid ? 0xFFFD : Capital(code));
  }
  return out;
}

// "Pic" costs 1 + 2 * 3 = 7.
int JolietPathCost(std::string_view utf8Name) { return 1 + 2 * Utf16Units(utf8Name); }

std::optional<NameProblem> WindowsNameProblem(std::string_view utf8) {
  // Joliet leaves out ';' too: it separates a file's version number in ISO 9660 names.
  constexpr std::string_view kNotInNames = "\"*/:<>?\\|;";
  for (size_t i = 0; i < utf8.size();) {
    const char32_t code = NextCharacter(utf8, i);
    if (code < 0x20) return NameProblem{"it holds a control character", "名称中有控制字符"};
    if (code < 0x80 && kNotInNames.find(static_cast<char>(code)) != std::string_view::npos) {
      const std::string c(1, static_cast<char>(code));
      return NameProblem{"it holds " + c + ", which Windows does not allow in a name (nor any of \" * / : < > ? \\ | ;)",
                         "名称中有 Windows 不允许的字符 " + c + "（\" * / : < > ? \\ | ; 都不允许）"};
    }
  }
  if (!utf8.empty() && (utf8.back() == '.' || utf8.back() == ' ')) {
    return NameProblem{"it ends with a dot or a space, which Windows drops", "名称以句点或空格结尾，Windows 会把它去掉"};
  }
  // A device name, alone or before an extension, names the device on Windows, not the file.
  std::string stem(utf8.substr(0, utf8.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = AsciiCapital(c);
  static const std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  bool device = false;
  for (const std::string_view name : kDevices) device = device || stem == name;
  // The stem ends at the first dot and has lost its trailing spaces, so "nul.tar.gz" and "con
  // .txt" are both caught. COM and LPT need exactly one digit from 1 to 9: COM1 is a device here,
  // COM0 and COM10 are not.
  if (stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' && stem[3] <= '9') {
    device = true;
  }
  if (device) {
    return NameProblem{"Windows takes " + stem + " for a device, not a file", "Windows 把 " + stem + " 当作设备名，而不是文件"};
  }
  return std::nullopt;
}

bool IsSafeLabel(std::string_view label) {
  if (label.empty()) return false;
  for (const char c : label) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// "My Disc (2)!" becomes MY_DISC_2. An underscore in the name counts as a gap too, so "a__b" gives
// A_B.
std::string SafeLabelFrom(std::string_view name) {
  std::string label;
  bool gap = false;
  for (const char c : name) {
    if (IsAsciiLetterOrDigit(c)) {
      // The _ is written only once a character follows it, which keeps gaps at the start and end
      // out of the label.
      if (gap && !label.empty()) label += '_';
      gap = false;
      label += AsciiCapital(c);
    } else {
      // Anything else, a byte of a Chinese character among it, leaves one _ between the parts
      // that stay.
      gap = true;
    }
    if (label.size() >= static_cast<size_t>(kLabelCharacters)) break;
  }
  // One step can add both _ and a letter, taking 31 characters to 33. The cut to 32 then leaves
  // the _ last, so trailing underscores are removed after it.
  if (label.size() > static_cast<size_t>(kLabelCharacters)) label.resize(static_cast<size_t>(kLabelCharacters));
  while (!label.empty() && label.back() == '_') label.pop_back();
  return label;
}

}  // namespace tallix::designer
