/*
 * Lays coloured shapes and words onto a picture through coverage masks and hands the finished
 * pixels to the bitmap writer. Paint clips to the raster and blends each covered pixel in place,
 * so what is painted later lies over what came before.
 */
#include "raster.h"

#include "bitmap_file.h"

namespace tallix::drawing {
namespace {

std::uint8_t Mix(std::uint8_t under, std::uint8_t over, int coverage) {
  // Adding 127 before the division rounds to nearest: 0 under 1 at coverage 128 gives (128 + 127)
  // / 255 = 1, where plain division would give 0.
  return static_cast<std::uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
}

}  // namespace

Colour Blend(Colour under, Colour over, int coverage) {
  if (coverage <= 0) return under;
  if (coverage >= 255) return over;
  return {Mix(under.r, over.r, coverage), Mix(under.g, over.g, coverage), Mix(under.b, over.b, coverage)};
}

Raster::Raster(int w, int h, Colour fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

void Paint(Raster& raster, const Mask& mask, int x, int y, Colour colour) {
  for (int my = 0; my < mask.height; ++my) {
    const int ry = y + my;
    if (ry < 0 || ry >= raster.height) continue;
    for (int mx = 0; mx < mask.width; ++mx) {
      const int rx = x + mx;
      if (rx < 0 || rx >= raster.width) continue;
      if (const int c = mask.at(mx, my)) raster.at(rx, ry) = Blend(raster.at(rx, ry), colour, c);
    }
  }
}

std::string EncodeBmp24(const Raster& raster) {
  const size_t width = static_cast<size_t>(raster.width);
  return designer::Bmp24File(width, static_cast<size_t>(raster.height), [&](size_t x, size_t y) {
    const Colour c = raster.pixels[y * width + x];
    return designer::Bgr{c.b, c.g, c.r};
  });
}

}  // namespace tallix::drawing
