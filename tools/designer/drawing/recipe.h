// What the designer needs to draw a picture again, as the text of Config.ini keys an author can
// read: "shape:rounded font:zenhei-bold text:18 size:fit edge:1" and
// "face:#1E3A5F words:#FFFFFF edge:#0B1A2E hover-face:#2A5288 hover-words:#FFFFFF hover-edge:#0B1A2E".
// Words keep a second line after "\n". Reading gives the whole recipe or a reason, for any text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "background_drawing.h"
#include "button_drawing.h"

namespace tallix::drawing {

std::string FormatStyle(const ButtonStyle& style);
std::string FormatColours(const ButtonStyle& style);
// Reads both texts into `style` over what it holds; false with `error` set when a word of them
// is not understood (then `style` is unchanged).
bool ParseButtonStyle(std::string_view styleText, std::string_view colourText, ButtonStyle& style, std::string* error);

// "size:640x400 fill:down from:#101C2C to:#243B55 titles:#FFFFFF"
std::string FormatBackground(const BackgroundStyle& style);
bool ParseBackground(std::string_view text, BackgroundStyle& style, std::string* error);

// "circle" or "square".
std::optional<ExitSymbol> ParseExitSymbol(std::string_view text);
const char* ExitSymbolName(ExitSymbol symbol);

inline constexpr int kMaxLines = 2;
// The words as one value: the lines joined by "\n" (a backslash and an n), and back; a line
// break typed into a line ends it, and lines past kMaxLines are dropped.
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(std::string_view words);

std::string FormatColour(Colour colour);
std::optional<Colour> ParseColour(std::string_view text);

}  // namespace tallix::drawing
