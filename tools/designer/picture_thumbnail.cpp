/*
 * Decodes BMP bytes, shrinks the picture by averaging blocks of pixels and encodes the result as
 * PNG. ThumbnailOf falls back to PlaceholderThumbnail at two points: when decoding gives no
 * pixels, and when encoding leaves an empty string. Its success path alone sets loads and the
 * picture's own size, so a placeholder keeps the defaults of false and 0.
 */
#include "picture_thumbnail.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host.h"
#include "picture_decoders.h"

namespace tallix::designer {
namespace {

std::string Png(int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::string png, error;
  if (!check::host::EncodePng(width, height, pixels.data(), check::host::PngEffort::kFastest, &png, &error)) png.clear();
  return png;
}

}  // namespace

PictureThumbnail PlaceholderThumbnail() {
  constexpr int side = kThumbnailSide / 2;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(side) * side, 0xD8D8D8);
  for (int i = 0; i < side; ++i) {
    pixels[static_cast<size_t>(i) * side + i] = 0x707070;
    pixels[static_cast<size_t>(i) * side + (side - 1 - i)] = 0x707070;
  }
  PictureThumbnail thumbnail;
  thumbnail.png = Png(side, side, pixels);
  return thumbnail;
}

PictureThumbnail ThumbnailOf(std::string_view bmpBytes) {
  const DecodedPicture decoded = DecodeBmp(bmpBytes);
  if (!decoded.pixels) return PlaceholderThumbnail();
  const RgbaPixels& picture = *decoded.pixels;
  const int longest = std::max(picture.width, picture.height);
  // Both sides scale by the longest one: 200x50 becomes 64x16. The floor of 1 keeps a thin picture
  // from vanishing, as 1000x3 would give a height of 3 * 64 / 1000 = 0.
  const int width = longest <= kThumbnailSide ? picture.width : std::max(1, picture.width * kThumbnailSide / longest);
  const int height = longest <= kThumbnailSide ? picture.height : std::max(1, picture.height * kThumbnailSide / longest);
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const int top = static_cast<int>(static_cast<std::int64_t>(y) * picture.height / height);
    // Output row y covers source rows top up to, not including, bottom: with 100 rows shrunk to
    // 64, y = 1 covers rows 1 and 2. At least one row is taken, so count below cannot be 0.
    const int bottom = std::max(top + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * picture.height / height));
    for (int x = 0; x < width; ++x) {
      const int left = static_cast<int>(static_cast<std::int64_t>(x) * picture.width / width);
      const int right = std::max(left + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * picture.width / width));
      std::uint64_t sum[3] = {0, 0, 0};
      for (int sy = top; sy < bottom; ++sy) {
        const std::uint8_t* row = picture.rgba.data() + (static_cast<size_t>(sy) * picture.width) * 4;
        for (int sx = left; sx < right; ++sx) {
          // Adds the three colour bytes and skips the fourth, so alpha has no part in the average.
          for (int c = 0; c < 3; ++c) sum[c] += row[static_cast<size_t>(sx) * 4 + c];
        }
      }
      const std::uint64_t count = static_cast<std::uint64_t>(bottom - top) * (right - left);
      pixels[static_cast<size_t>(y) * width + x] = static_cast<std::uint32_t>(
          ((sum[0] / count) << 16) | ((sum[1] / count) << 8) | (sum[2] / count));
    }
  }
  PictureThumbnail thumbnail;
  thumbnail.png = Png(width, height, pixels);
  if (thumbnail.png.empty()) return PlaceholderThumbnail();
  thumbnail.loads = true;
  thumbnail.width = picture.width;
  thumbnail.height = picture.height;
  return thumbnail;
}

}  // namespace tallix::designer
