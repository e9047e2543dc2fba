#include "button_drawing.h"

#include <algorithm>

namespace tallix::drawing {
namespace {

// Seen where the background leaves nothing to stand on: the launcher's window shows black
// around a missing background.
constexpr Colour kNoBackground{0, 0, 0};

struct Masks {
  Mask outer;  // the shape
  Mask inner;  // the face inside the edge
  Mask words;  // or the symbol
  int wordsX = 0;
  int wordsY = 0;
  bool edged = true;  // without an edge the face reaches the shape's rim
};

Raster Compose(const Masks& masks, bool shaped, const ButtonLook& look, const Placement& placement) {
  const int width = masks.outer.width, height = masks.outer.height;
  Raster picture(width, height, kSeeThrough);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int wx = x - masks.wordsX, wy = y - masks.wordsY;
      const int words = wx >= 0 && wy >= 0 && wx < masks.words.width && wy < masks.words.height ? masks.words.at(wx, wy) : 0;
      const int outer = shaped ? masks.outer.at(x, y) : words;
      if (outer == 0) continue;  // see-through
      Colour c = Under(placement, x, y, kNoBackground);
      if (shaped) {
        if (masks.edged) c = Blend(c, look.edge, outer);
        c = Blend(c, look.face, masks.edged ? masks.inner.at(x, y) : outer);
      }
      c = Blend(c, look.words, words);
      picture.at(x, y) = c == kSeeThrough ? kVisibleWhite : c;
    }
  }
  return picture;
}

int Side(int wanted, int fitted) { return std::clamp(wanted > 0 ? wanted : fitted, 1, kMaxButtonSide); }

}  // namespace

Colour Under(const Placement& placement, int x, int y, Colour none) {
  const Raster* background = placement.background;
  if (background == nullptr || background->width <= 0 || background->height <= 0) return none;
  const int bx = std::clamp(placement.x + x, 0, background->width - 1);
  const int by = std::clamp(placement.y + y, 0, background->height - 1);
  return background->at(bx, by);
}

DrawnButton DrawTextButton(const FontLibrary& fonts, const std::vector<std::string>& lines, const ButtonStyle& style,
                           const Placement& placement) {
  const WordsSize size = fonts.Measure(lines, style.font);
  const int wholeWords = size.width + 2 * kWordsMargin;
  const bool shaped = style.shape != Shape::kPlain;
  // Plain words keep the room the glyphs may reach into; a shape has its padding for that.
  const int width = Side(style.width, shaped ? size.width + 2 * kPaddingX : wholeWords);
  const int height = Side(style.height, size.height + (shaped ? 2 * kPaddingY : 0));
  Masks masks;
  // Words wider than the picture are cut to it, a column spare on each side for the rounding
  // of the centring.
  int cut = 0;
  masks.words = fonts.Draw(lines, style.font, width + 2, &cut);
  masks.wordsX = (width - wholeWords) / 2 + cut;
  masks.wordsY = (height - masks.words.height) / 2;
  masks.outer = ShapeMask(fonts.freetype(), style.shape, width, height, 0);
  if (!shaped) masks.outer = Mask(width, height);
  masks.edged = style.edgeWidth > 0;
  if (masks.edged) masks.inner = ShapeMask(fonts.freetype(), style.shape, width, height, style.edgeWidth);
  return {Compose(masks, shaped, style.normal, placement), Compose(masks, shaped, style.hover, placement)};
}

DrawnButton DrawExitSymbol(const FontLibrary& fonts, ExitSymbol symbol, const ButtonStyle& style, const Placement& placement) {
  const int size = Side(style.width > 0 ? std::min(style.width, style.height > 0 ? style.height : style.width) : 0, kExitSymbolSize);
  Masks masks;
  masks.edged = style.edgeWidth > 0;
  if (symbol == ExitSymbol::kCircle) {
    masks.outer = CircleMask(fonts.freetype(), size, 0);
    if (masks.edged) masks.inner = CircleMask(fonts.freetype(), size, style.edgeWidth);
  } else {
    masks.outer = ShapeMask(fonts.freetype(), Shape::kRounded, size, size, 0);
    if (masks.edged) masks.inner = ShapeMask(fonts.freetype(), Shape::kRounded, size, size, style.edgeWidth);
  }
  masks.words = CrossMask(fonts.freetype(), size, size * 2 / 9, std::max(2, size / 10));
  return {Compose(masks, true, style.normal, placement), Compose(masks, true, style.hover, placement)};
}

}  // namespace tallix::drawing
