#include "shapes.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <type_traits>
#include <vector>

namespace tallix::drawing {
namespace {

// A quarter circle's cubic control points lie this far along the tangents, in 1/10000 of the
// radius (4/3 (sqrt 2 - 1)).
constexpr long kArc = 5523;

// An outline in 1/64 pixel with y growing downwards, as the mask's rows do.
class Outline {
 public:
  explicit Outline(int height) : height64_(static_cast<long>(height) * 64) {}
  void MoveTo(long x, long y) {
    if (!points_.empty()) contours_.push_back(static_cast<ContourIndex>(points_.size() - 1));
    Add(x, y, FT_CURVE_TAG_ON);
  }
  void LineTo(long x, long y) { Add(x, y, FT_CURVE_TAG_ON); }
  void CubicTo(long x1, long y1, long x2, long y2, long x, long y) {
    Add(x1, y1, FT_CURVE_TAG_CUBIC);
    Add(x2, y2, FT_CURVE_TAG_CUBIC);
    Add(x, y, FT_CURVE_TAG_ON);
  }

  Mask Render(void* freetype, int width, int height) {
    Mask mask(width, height);
    if (points_.empty() || width <= 0 || height <= 0) return mask;
    contours_.push_back(static_cast<ContourIndex>(points_.size() - 1));
    FT_Outline outline{};
    outline.n_points = static_cast<decltype(outline.n_points)>(points_.size());
    outline.n_contours = static_cast<decltype(outline.n_contours)>(contours_.size());
    outline.points = points_.data();
    outline.tags = tags_.data();
    outline.contours = contours_.data();
    outline.flags = FT_OUTLINE_NONE;
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(height);
    bitmap.width = static_cast<unsigned>(width);
    bitmap.pitch = width;
    bitmap.buffer = mask.coverage.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(static_cast<FT_Library>(freetype), &outline, &bitmap);
    return mask;
  }

 private:
  using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;
  using ContourIndex = std::remove_pointer_t<decltype(FT_Outline::contours)>;

  void Add(long x, long y, int tag) {
    points_.push_back(FT_Vector{x, height64_ - y});
    tags_.push_back(static_cast<Tag>(tag));
  }

  long height64_;
  std::vector<FT_Vector> points_;
  std::vector<Tag> tags_;
  std::vector<ContourIndex> contours_;
};

// A rectangle from (x0, y0) to (x1, y1) with corners of radius r, all in 1/64 pixel.
void RoundedRectangle(Outline& o, long x0, long y0, long x1, long y1, long r) {
  r = std::clamp(r, 0L, std::min(x1 - x0, y1 - y0) / 2);
  const long k = r * kArc / 10000;
  o.MoveTo(x0 + r, y0);
  o.LineTo(x1 - r, y0);
  if (r > 0) o.CubicTo(x1 - r + k, y0, x1, y0 + r - k, x1, y0 + r);
  o.LineTo(x1, y1 - r);
  if (r > 0) o.CubicTo(x1, y1 - r + k, x1 - r + k, y1, x1 - r, y1);
  o.LineTo(x0 + r, y1);
  if (r > 0) o.CubicTo(x0 + r - k, y1, x0, y1 - r + k, x0, y1 - r);
  o.LineTo(x0, y0 + r);
  if (r > 0) o.CubicTo(x0, y0 + r - k, x0 + r - k, y0, x0 + r, y0);
}

}  // namespace

Mask ShapeMask(void* freetype, Shape shape, int width, int height, int inset) {
  Outline outline(height);
  const long x0 = inset * 64L, y0 = inset * 64L, x1 = (width - inset) * 64L, y1 = (height - inset) * 64L;
  if (shape != Shape::kPlain && x1 > x0 && y1 > y0) {
    // The inner face of an edge follows the outer one: its radius is smaller by the inset.
    const long outer = shape == Shape::kPill ? std::min(width, height) * 32L
                       : shape == Shape::kRounded ? std::min(std::min(width, height) * 16L, 8 * 64L)
                                                  : 0;
    RoundedRectangle(outline, x0, y0, x1, y1, std::max(0L, outer - inset * 64L));
  }
  return outline.Render(freetype, width, height);
}

Mask CircleMask(void* freetype, int size, int inset) {
  Outline outline(size);
  const long x0 = inset * 64L, x1 = (size - inset) * 64L;
  if (x1 > x0) RoundedRectangle(outline, x0, x0, x1, x1, (x1 - x0) / 2);
  return outline.Render(freetype, size, size);
}

Mask CrossMask(void* freetype, int size, int reach, int thickness) {
  Outline outline(size);
  const long middle = size * 32L;
  // Half a bar's width across the diagonal, along each axis: t / 2 / sqrt 2, in 1/256.
  const long half = thickness * 64L * 181 / 512;
  const long r = reach * 64L * 181 / 256;  // the reach along each axis
  // Down to the right, then up to the right; the same turning for both, so they add up.
  outline.MoveTo(middle - r - half, middle - r + half);
  outline.LineTo(middle - r + half, middle - r - half);
  outline.LineTo(middle + r + half, middle + r - half);
  outline.LineTo(middle + r - half, middle + r + half);
  outline.MoveTo(middle + r - half, middle - r - half);
  outline.LineTo(middle + r + half, middle - r + half);
  outline.LineTo(middle - r + half, middle + r + half);
  outline.LineTo(middle - r - half, middle + r - half);
  return outline.Render(freetype, size, size);
}

}  // namespace tallix::drawing
