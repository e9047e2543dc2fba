// Pictures as the drawing makes them: 8-bit red, green and blue, top row first, and masks of
// coverage (0 outside, 255 fully inside) that say how much of a pixel a shape or a word covers.
// Everything here is whole numbers, so that every build writes the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tallix::drawing {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

inline constexpr Colour kSeeThrough{255, 255, 255};
// White that must be seen: one step off the launcher's see-through colour.
inline constexpr Colour kVisibleWhite{254, 254, 254};

// `over` on `under` at `coverage` of 255, rounded to the nearest value.
Colour Blend(Colour under, Colour over, int coverage);

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;  // width * height, row by row from the top

  Raster() = default;
  Raster(int w, int h, Colour fill);
  Colour at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  Colour& at(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
  int at(int x, int y) const { return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  std::uint8_t& at(int x, int y) { return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// Paints `colour` over `raster` through `mask`, the mask's top left at (x, y); what falls outside
// the raster is dropped.
void Paint(Raster& raster, const Mask& mask, int x, int y, Colour colour);

// The launcher's kind of bitmap file: 24 bits, bottom row first, rows padded to 4 bytes.
std::string EncodeBmp24(const Raster& raster);

}  // namespace tallix::drawing
