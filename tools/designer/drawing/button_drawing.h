// Text buttons and the exit button's symbols drawn as the launcher's two pictures, fitted to the
// background they stand on: outside the shape the launcher's see-through white, and every
// smoothed edge pixel mixed with the background's own pixel under it, so that at rest no edge
// shows a pale fringe on any background. A white that must be seen is drawn one step off white.
#pragma once

#include <string>
#include <vector>

#include "font_library.h"
#include "raster.h"
#include "shapes.h"

namespace tallix::drawing {

// The colours of one state of a button.
struct ButtonLook {
  Colour face{0x1E, 0x3A, 0x5F};
  Colour words{0xFF, 0xFF, 0xFF};
  Colour edge{0x0B, 0x1A, 0x2E};
  bool operator==(const ButtonLook&) const = default;
};

inline constexpr int kMaxButtonSide = 1024;

struct ButtonStyle {
  Shape shape = Shape::kRounded;
  FontChoice font;
  int width = 0;  // 0: fitted to the words with the padding
  int height = 0;
  int edgeWidth = 1;  // 0: no edge
  ButtonLook normal;
  ButtonLook hover{{0x2A, 0x52, 0x88}, {0xFF, 0xFF, 0xFF}, {0x0B, 0x1A, 0x2E}};
  bool operator==(const ButtonStyle&) const = default;
};

// Room between the words and the shape's edge when the size is fitted.
inline constexpr int kPaddingX = 14;
inline constexpr int kPaddingY = 7;

// Where the picture goes: the background (may be empty) and the button's top left on it. Where
// the picture reaches past the background, the nearest background pixel stands in.
struct Placement {
  const Raster* background = nullptr;
  int x = 0;
  int y = 0;
};

struct DrawnButton {
  Raster normal;  // the launcher's first picture
  Raster hover;   // the second: under the pointer, and pressed
};

// `lines`: one or two lines of UTF-8 words.
DrawnButton DrawTextButton(const FontLibrary& fonts, const std::vector<std::string>& lines, const ButtonStyle& style,
                           const Placement& placement);

enum class ExitSymbol { kCircle, kSquare };
inline constexpr int kExitSymbolSize = 28;

// A cross in a circle or a square, in the style's colours (the cross in the words' colour), of
// the style's size or else kExitSymbolSize.
DrawnButton DrawExitSymbol(const FontLibrary& fonts, ExitSymbol symbol, const ButtonStyle& style,
                           const Placement& placement);

// What is under the picture's pixel (x, y) at the placement.
Colour Under(const Placement& placement, int x, int y, Colour none);

}  // namespace tallix::drawing
