// A menu's background drawn by the designer: one colour or a gradient of two, with a title and
// a subtitle in the designer's fonts, centred near the top.
#pragma once

#include <string>

#include "font_library.h"
#include "raster.h"

namespace tallix::drawing {

enum class Gradient { kNone, kDown, kRight, kDiagonal };

inline constexpr int kMinBackgroundSide = 16;
inline constexpr int kMaxBackgroundSide = 4096;

struct BackgroundStyle {
  int width = 640;
  int height = 400;
  Gradient gradient = Gradient::kDown;
  Colour from{0x10, 0x1C, 0x2C};
  Colour to{0x24, 0x3B, 0x55};
  Colour titles{0xFF, 0xFF, 0xFF};
  FontChoice titleFont{FontFamily::kChinese, true, 34};
  FontChoice subtitleFont{FontFamily::kChinese, false, 18};
  bool operator==(const BackgroundStyle&) const = default;
};

// The sides are clamped to kMinBackgroundSide..kMaxBackgroundSide.
Raster DrawBackground(const FontLibrary& fonts, const BackgroundStyle& style, const std::string& title,
                      const std::string& subtitle);

}  // namespace tallix::drawing
