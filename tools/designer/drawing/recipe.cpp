/*
 * Turns button and background styles into lines of name:value words and reads such lines back.
 * Formatters and parsers share the name tables and colour helpers, so a name written from a table
 * is found again on reading. EachWord cuts a text into words and hands each to a lambda that knows
 * the names for that style; the lambda writes into a copy, which replaces the caller's style once
 * everything has been accepted. JoinLines and SplitLines are a separate pair for the words
 * themselves.
 */
#include "recipe.h"

#include <charconv>

namespace tallix::drawing {
namespace {

struct Named {
  const char* name;
  int value;
};

constexpr Named kShapes[] = {{"rounded", static_cast<int>(Shape::kRounded)},
                             {"pill", static_cast<int>(Shape::kPill)},
                             {"rectangle", static_cast<int>(Shape::kRectangle)},
                             {"plain", static_cast<int>(Shape::kPlain)}};
constexpr Named kGradients[] = {{"plain", static_cast<int>(Gradient::kNone)},
                                {"down", static_cast<int>(Gradient::kDown)},
                                {"right", static_cast<int>(Gradient::kRight)},
                                {"diagonal", static_cast<int>(Gradient::kDiagonal)}};

// A value with no entry falls back to the table's first name, so the text written still holds a
// name that ValueOf can find.
template <size_t N>
const char* NameOf(const Named (&table)[N], int value) {
  for (const Named& n : table) {
    if (n.value == value) return n.name;
  }
  return table[0].name;
}

template <size_t N>
std::optional<int> ValueOf(const Named (&table)[N], std::string_view name) {
  for (const Named& n : table) {
    if (name == n.name) return n.value;
  }
  return std::nullopt;
}

// The whole text must be one number in range: for "18px" from_chars stops at the p, so end falls
// short and the result is nullopt. A number too big for int comes back through error.
std::optional<int> Number(std::string_view text, int least, int most) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < least || n > most) return std::nullopt;
  return n;
}

// "160x40"
bool ParseSize(std::string_view text, int least, int most, int* width, int* height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  // The split is at the first x, so in "160x40x2" the second half is "40x2", which Number refuses.
  const std::optional<int> w = Number(text.substr(0, x), least, most), h = Number(text.substr(x + 1), least, most);
  if (!w || !h) return false;
  *width = *w;
  *height = *h;
  return true;
}

// Calls `take(name, value)` for every "name:value" word; false at the first it refuses or a word
// without a colon.
template <typename Take>
bool EachWord(std::string_view text, std::string* error, Take take) {
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    size_t end = text.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    const size_t colon = word.find(':');
    // The first colon divides the word, so a later one stays in the value. The npos test must come
    // first: colon + 1 would wrap to 0 and take would get the whole word as both name and value.
    if (colon == std::string_view::npos || !take(word.substr(0, colon), word.substr(colon + 1))) {
      // Made apart and moved in: gcc 12 at -O3 reports a false overlapping copy for a text
      // written into *error in place.
      std::string message(1, '"');
      message.append(word).append("\" is not understood");
      *error = std::move(message);
      return false;
    }
    at = end;
  }
  return true;
}

}  // namespace

std::string FormatColour(Colour c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    // High half first: 0x1E gives 1, then E. Small values keep their leading 0, which
    // ParseColour's fixed length of 7 relies on.
    text += kHex[v >> 4];
    text += kHex[v & 15];
  }
  return text;
}

std::optional<Colour> ParseColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint8_t parts[3];
  for (int i = 0; i < 3; ++i) {
    unsigned value = 0;
    // The pairs start at 1, 3 and 5, after the #. Both characters must be hex digits: for "1G"
    // from_chars stops after the 1 and end falls short.
    const char* begin = text.data() + 1 + 2 * i;
    const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
    if (error != std::errc() || end != begin + 2) return std::nullopt;
    parts[i] = static_cast<std::uint8_t>(value);
  }
  return Colour{parts[0], parts[1], parts[2]};
}

std::string FormatStyle(const ButtonStyle& style) {
  std::string text = std::string("shape:") + NameOf(kShapes, static_cast<int>(style.shape)) + " font:" + FontName(style.font) +
                     " text:" + std::to_string(style.font.pixels) + " size:";
  // A size is written only when both sides are positive; otherwise it becomes "fit", which reads
  // back as 0 by 0.
  text += style.width > 0 && style.height > 0 ? std::to_string(style.width) + "x" + std::to_string(style.height) : "fit";
  return text + " edge:" + std::to_string(style.edgeWidth);
}

std::string FormatColours(const ButtonStyle& style) {
  return "face:" + FormatColour(style.normal.face) + " words:" + FormatColour(style.normal.words) +
         " edge:" + FormatColour(style.normal.edge) + " hover-face:" + FormatColour(style.hover.face) +
         " hover-words:" + FormatColour(style.hover.words) + " hover-edge:" + FormatColour(style.hover.edge);
}

bool ParseButtonStyle(std::string_view styleText, std::string_view colourText, ButtonStyle& style, std::string* error) {
  // Words are applied to this copy in order, so a repeated name takes its last value and a name
  // left out keeps what style held.
  ButtonStyle read = style;
  const bool understood = EachWord(styleText, error, [&](std::string_view name, std::string_view value) {
    if (name == "shape") {
      const std::optional<int> shape = ValueOf(kShapes, value);
      if (shape) read.shape = static_cast<Shape>(*shape);
      return shape.has_value();
    }
    // ParseFontName sets family and bold but keeps the pixels, so the font and text words may come
    // in either order.
    if (name == "font") return ParseFontName(value, read.font);
    if (name == "text") {
      const std::optional<int> pixels = Number(value, 6, 200);
      if (pixels) read.font.pixels = *pixels;
      return pixels.has_value();
    }
    if (name == "size") {
      if (value == "fit") {
        read.width = read.height = 0;
        return true;
      }
      return ParseSize(value, 1, kMaxButtonSide, &read.width, &read.height);
    }
    if (name == "edge") {
      const std::optional<int> edge = Number(value, 0, 20);
      if (edge) read.edgeWidth = *edge;
      return edge.has_value();
    }
    return false;
  }) && EachWord(colourText, error, [&](std::string_view name, std::string_view value) {
    // Reached only when the style text was accepted, so error names the first bad word across both
    // texts.
    const std::optional<Colour> colour = ParseColour(value);
    if (!colour) return false;
    // "hover-face" loses its first six characters and sets face in the hover look; plain "face"
    // sets it in the normal one.
    const bool hover = name.substr(0, 6) == "hover-";
    ButtonLook& look = hover ? read.hover : read.normal;
    const std::string_view part = hover ? name.substr(6) : name;
    if (part == "face") look.face = *colour;
    else if (part == "words") look.words = *colour;
    else if (part == "edge") look.edge = *colour;
    else return false;
    return true;
  });
  if (understood) style = read;
  return understood;
}

std::string FormatBackground(const BackgroundStyle& style) {
  return "size:" + std::to_string(style.width) + "x" + std::to_string(style.height) + " fill:" +
         NameOf(kGradients, static_cast<int>(style.gradient)) + " from:" + FormatColour(style.from) +
         " to:" + FormatColour(style.to) + " titles:" + FormatColour(style.titles);
}

bool ParseBackground(std::string_view text, BackgroundStyle& style, std::string* error) {
  BackgroundStyle read = style;
  const bool understood = EachWord(text, error, [&](std::string_view name, std::string_view value) {
    if (name == "size") return ParseSize(value, kMinBackgroundSide, kMaxBackgroundSide, &read.width, &read.height);
    if (name == "fill") {
      const std::optional<int> gradient = ValueOf(kGradients, value);
      if (gradient) read.gradient = static_cast<Gradient>(*gradient);
      return gradient.has_value();
    }
    // Names other than size and fill take a colour, so the value is read before the name is
    // checked; a bad colour and an unknown name are refused alike.
    const std::optional<Colour> colour = ParseColour(value);
    if (!colour) return false;
    if (name == "from") read.from = *colour;
    else if (name == "to") read.to = *colour;
    else if (name == "titles") read.titles = *colour;
    else return false;
    return true;
  });
  if (understood) style = read;
  return understood;
}

std::optional<ExitSymbol> ParseExitSymbol(std::string_view text) {
  if (text == "circle") return ExitSymbol::kCircle;
  if (text == "square") return ExitSymbol::kSquare;
  return std::nullopt;
}

const char* ExitSymbolName(ExitSymbol symbol) { return symbol == ExitSymbol::kCircle ? "circle" : "square"; }

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string words;
  for (size_t i = 0; i < lines.size() && i < kMaxLines; ++i) {
    if (i > 0) words += "\\n";
    const std::string& line = lines[i];
    words += line.substr(0, line.find_first_of("\r\n"));
  }
  return words;
}

// The text before each mark becomes a line: a, b and c with marks between them give a and b, as
// the loop stops at kMaxLines. Empty words give one empty line, so the result is never an empty
// list.
std::vector<std::string> SplitLines(std::string_view words) {
  std::vector<std::string> lines;
  while (lines.size() < kMaxLines) {
    const size_t brk = words.find("\\n");
    std::string_view line = words.substr(0, brk);
    line = line.substr(0, line.find_first_of("\r\n"));
    lines.emplace_back(line);
    if (brk == std::string_view::npos) break;
    words.remove_prefix(brk + 2);
  }
  return lines;
}

}  // namespace tallix::drawing
