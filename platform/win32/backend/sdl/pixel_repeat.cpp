#include "backend/sdl/pixel_repeat.h"

#include <algorithm>
#include <cstring>

namespace tallix::win32 {
namespace {

// One source row into one target row. Factor 1, every screen that is not high-DPI, is a plain
// copy; factor 2, the common high-DPI one, gets a loop of its own that the compiler can widen.
void RepeatRow(const std::uint32_t* from, int count, int scale, std::uint32_t* to) {
  if (scale == 1) {
    std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    return;
  }
  if (scale == 2) {
    for (int x = 0; x < count; ++x) {
      const std::uint32_t p = from[x];
      to[2 * x] = p;
      to[2 * x + 1] = p;
    }
    return;
  }
  for (int x = 0; x < count; ++x) std::fill_n(to + static_cast<std::ptrdiff_t>(x) * scale, scale, from[x]);
}

}  // namespace

RECT RepeatPixels(const PixelSurface& source, const RECT& rect, int scale, const RepeatTarget& target) {
  if (source.pixels == nullptr || target.pixels == nullptr || scale < 1) return RECT{};
  // What the target can show of the source, in source pixels.
  const int right = std::min({static_cast<int>(rect.right), source.width, target.width / scale});
  const int bottom = std::min({static_cast<int>(rect.bottom), source.height, target.height / scale});
  const int left = std::max(0, static_cast<int>(rect.left));
  const int top = std::max(0, static_cast<int>(rect.top));
  if (left >= right || top >= bottom) return RECT{};
  const int count = right - left;
  const std::size_t row_bytes = static_cast<std::size_t>(count) * scale * sizeof(std::uint32_t);
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from = source.pixels + static_cast<std::ptrdiff_t>(y) * source.stride + left;
    std::uint32_t* first = target.pixels + static_cast<std::ptrdiff_t>(y) * scale * target.stride +
                           static_cast<std::ptrdiff_t>(left) * scale;
    RepeatRow(from, count, scale, first);
    // The other rows of the square are copies of the first.
    for (int k = 1; k < scale; ++k) std::memcpy(first + static_cast<std::ptrdiff_t>(k) * target.stride, first, row_bytes);
  }
  return RECT{left * scale, top * scale, right * scale, bottom * scale};
}

}  // namespace tallix::win32
