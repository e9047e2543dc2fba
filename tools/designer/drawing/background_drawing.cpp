/*
 * Fills a raster with one colour or a two-colour gradient, then paints the title and subtitle over
 * it. Each gradient pixel is mixed channel by channel from its distance along the chosen
 * direction.
 */
#include "background_drawing.h"

#include <algorithm>
#include <cstdint>

namespace tallix::drawing {
namespace {

// Half of `span` is added to round to nearest: 16 to 36 at 200 of 399 gives 10583 / 399 = 26.
// `span` must not be 0.
std::uint8_t Step(std::uint8_t from, std::uint8_t to, long at, long span) {
  return static_cast<std::uint8_t>((from * (span - at) + to * at + span / 2) / span);
}

}  // namespace

Raster DrawBackground(const FontLibrary& fonts, const BackgroundStyle& style, const std::string& title,
                      const std::string& subtitle) {
  const int width = std::clamp(style.width, kMinBackgroundSide, kMaxBackgroundSide);
  const int height = std::clamp(style.height, kMinBackgroundSide, kMaxBackgroundSide);
  Raster raster(width, height, style.from);
  if (style.gradient != Gradient::kNone) {
    // The last pixel's `at` equals this, so it gets exactly `style.to`; the clamped sides keep it
    // at 15 or more.
    const long span = style.gradient == Gradient::kDown ? height - 1 : style.gradient == Gradient::kRight ? width - 1 : width + height - 2;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const long at = style.gradient == Gradient::kDown ? y : style.gradient == Gradient::kRight ? x : x + y;
        raster.at(x, y) = {Step(style.from.r, style.to.r, at, span), Step(style.from.g, style.to.g, at, span),
                           Step(style.from.b, style.to.b, at, span)};
      }
    }
  }
  int top = height / 10;
  for (const auto& [text, font] : {std::pair{&title, style.titleFont}, std::pair{&subtitle, style.subtitleFont}}) {
    // An empty title takes no room: the subtitle then starts at height / 10.
    if (text->empty()) continue;
    // A title wider than the background is cut to it, as in a text button.
    const int whole = fonts.Measure({*text}, font).width + 2 * kWordsMargin;
    int cut = 0;
    const Mask words = fonts.Draw({*text}, font, width + 2, &cut);
    Paint(raster, words, (width - whole) / 2 + cut, top, style.titles);
    top += words.height + font.pixels / 3;
  }
  return raster;
}

}  // namespace tallix::drawing
