// Regions as sets of non-overlapping rectangles: GDI's clip regions and region objects, and the
// window layer's update and changed areas. They need little more than rectangles with holes
// cut out of them, so no band structure. The first few rectangles live inline, so that the
// usual region (one rectangle, or a handful) asks the heap for nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/rect.h"

namespace tallix::win32 {

class Region {
 public:
  Region() = default;
  // A rectangle given in any corner order, as CreateRectRgn takes it.
  explicit Region(const RECT& r) { SetRect(r); }

  void SetRect(const RECT& r);  // any corner order
  void clear();

  // With a rectangle: an empty one (no area, or corners the wrong way round) adds or removes
  // nothing, and intersecting with it leaves nothing.
  void Intersect(const RECT& r);
  void Intersect(const Region& other);
  void Subtract(const RECT& r);
  void Subtract(const Region& other);
  void Unite(const RECT& r);
  void Unite(const Region& other);
  void ExclusiveOr(const Region& other);
  void Offset(int dx, int dy);

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  const RECT* begin() const { return size_ > kInline ? spill_.data() : inline_; }
  const RECT* end() const { return begin() + size_; }
  bool Contains(int x, int y) const;
  RECT Bounds() const;  // all zero for an empty region
  // Whether the region is one rectangle, though it may be held in pieces.
  bool IsRectangle() const;

 private:
  static constexpr std::size_t kInline = 8;
  void Append(const RECT& r);
  // Appends the parts of `a` outside `b` (at most four).
  void AppendDifference(const RECT& a, const RECT& b);

  RECT inline_[kInline]{};
  std::size_t size_ = 0;
  std::vector<RECT> spill_;  // every rectangle, once there are more than kInline
};

}  // namespace tallix::win32
