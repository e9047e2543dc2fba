// The one bitmap file the designer writes, for the pictures it draws and for those it imports: a
// 24-bit BMP as the launcher reads it and as drawing programs write it: the file header, the
// 40-byte information header, blue-green-red rows, the bottom row first, each padded to four
// bytes, 72 pixels an inch. Header-only, so that the picture import takes it without the fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tallix::designer {

struct Bgr {
  std::uint8_t b = 0, g = 0, r = 0;
};

// `pixel(x, y)` gives the colour of the pixel at column x of row y, the top row 0.
template <typename PixelAt>
std::string Bmp24File(std::size_t width, std::size_t height, PixelAt&& pixel) {
  const std::size_t stride = (width * 3 + 3) / 4 * 4;
  constexpr std::size_t kHeaders = 14 + 40;
  std::string out(kHeaders + stride * height, '\0');
  auto put = [&out](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put(2, static_cast<std::uint32_t>(out.size()), 4);
  put(10, kHeaders, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);   // planes
  put(28, 24, 2);  // bits per pixel; no compression
  put(34, static_cast<std::uint32_t>(stride * height), 4);
  put(38, 2835, 4);  // 72 pixels an inch
  put(42, 2835, 4);
  for (std::size_t y = 0; y < height; ++y) {
    char* row = &out[kHeaders + (height - 1 - y) * stride];
    for (std::size_t x = 0; x < width; ++x, row += 3) {
      const Bgr c = pixel(x, y);
      row[0] = static_cast<char>(c.b);
      row[1] = static_cast<char>(c.g);
      row[2] = static_cast<char>(c.r);
    }
  }
  return out;
}

}  // namespace tallix::designer
