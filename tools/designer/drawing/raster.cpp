#include "raster.h"

namespace tallix::drawing {
namespace {

void Put(std::string& out, size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint8_t Mix(std::uint8_t under, std::uint8_t over, int coverage) {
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
  const size_t width = static_cast<size_t>(raster.width), height = static_cast<size_t>(raster.height);
  const size_t stride = (width * 3 + 3) / 4 * 4;
  constexpr size_t kHeaders = 14 + 40;
  std::string out(kHeaders + stride * height, '\0');
  out[0] = 'B';
  out[1] = 'M';
  Put(out, 2, static_cast<std::uint32_t>(out.size()), 4);
  Put(out, 10, kHeaders, 4);
  Put(out, 14, 40, 4);
  Put(out, 18, static_cast<std::uint32_t>(width), 4);
  Put(out, 22, static_cast<std::uint32_t>(height), 4);
  Put(out, 26, 1, 2);
  Put(out, 28, 24, 2);
  Put(out, 34, static_cast<std::uint32_t>(stride * height), 4);
  Put(out, 38, 2835, 4);
  Put(out, 42, 2835, 4);
  for (size_t y = 0; y < height; ++y) {
    char* row = &out[kHeaders + (height - 1 - y) * stride];
    for (size_t x = 0; x < width; ++x, row += 3) {
      const Colour c = raster.pixels[y * width + x];
      row[0] = static_cast<char>(c.b);
      row[1] = static_cast<char>(c.g);
      row[2] = static_cast<char>(c.r);
    }
  }
  return out;
}

}  // namespace tallix::drawing
