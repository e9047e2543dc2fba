/*
 * Keeps a region as a flat list of rectangles that must not overlap, since the area test and the
 * set operations count on it. Cutting one rectangle out of another is the basic step: subtraction
 * applies it to each piece, and union and exclusive-or subtract first and append only what is new.
 * Intersections and subtractions build a scratch region and move it in, so the list being walked
 * is not altered meanwhile.
 */
#include "geometry/region.h"

#include <algorithm>

namespace tallix::win32 {

void Region::Append(const RECT& r) {
  if (size_ < kInline) {
    inline_[size_++] = r;
    return;
  }
  // The ninth rectangle moves the first eight along, because begin() reads only `spill_` once the
  // size exceeds kInline.
  if (size_ == kInline) spill_.assign(inline_, inline_ + kInline);
  spill_.push_back(r);
  ++size_;
}

// The strips above and below take the full width, the side pieces only the overlap's rows, so none
// overlap. Cutting (3,3,6,6) from (0,0,10,10) leaves (0,0,10,3), (0,6,10,10), (0,3,3,6) and
// (6,3,10,6).
void Region::AppendDifference(const RECT& a, const RECT& b) {
  const RECT overlap = IntersectRects(a, b);
  if (RectEmpty(overlap)) {
    Append(a);
    return;
  }
  if (a.top < overlap.top) Append(RECT{a.left, a.top, a.right, overlap.top});
  if (overlap.bottom < a.bottom) Append(RECT{a.left, overlap.bottom, a.right, a.bottom});
  if (a.left < overlap.left) Append(RECT{a.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < a.right) Append(RECT{overlap.right, overlap.top, a.right, overlap.bottom});
}

void Region::SetRect(const RECT& r) {
  clear();
  const RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
  if (!RectEmpty(n)) Append(n);
}

void Region::clear() {
  size_ = 0;
  spill_.clear();
}

void Region::Intersect(const RECT& r) {
  Region out;
  for (const RECT& a : *this) {
    const RECT i = IntersectRects(a, r);
    if (!RectEmpty(i)) out.Append(i);
  }
  *this = std::move(out);
}

void Region::Intersect(const Region& other) {
  Region out;
  for (const RECT& a : *this) {
    for (const RECT& b : other) {
      const RECT i = IntersectRects(a, b);
      if (!RectEmpty(i)) out.Append(i);
    }
  }
  *this = std::move(out);
}

void Region::Subtract(const RECT& r) {
  if (RectEmpty(r) || empty()) return;
  Region out;
  for (const RECT& a : *this) out.AppendDifference(a, r);
  *this = std::move(out);
}

void Region::Subtract(const Region& other) {
  for (const RECT& b : other) {
    if (empty()) return;
    Subtract(b);
  }
}

void Region::Unite(const RECT& r) {
  if (RectEmpty(r)) return;
  // The usual cases without a scratch region: the first area, and one already covered.
  if (empty()) {
    Append(r);
    return;
  }
  for (const RECT& e : *this) {
    if (e.left <= r.left && e.top <= r.top && r.right <= e.right && r.bottom <= e.bottom) return;
  }
  Region extra;
  extra.Append(r);
  // Removing what is already covered keeps the pieces disjoint when they are appended.
  extra.Subtract(*this);
  for (const RECT& e : extra) Append(e);
}

void Region::Unite(const Region& other) {
  Region extra = other;
  extra.Subtract(*this);
  for (const RECT& e : extra) Append(e);
}

void Region::ExclusiveOr(const Region& other) {
  // Must be computed before Subtract changes this region, or the shared part would come back.
  Region onlyOther = other;
  onlyOther.Subtract(*this);
  Subtract(other);
  for (const RECT& e : onlyOther) Append(e);
}

void Region::Offset(int dx, int dy) {
  RECT* rects = size_ > kInline ? spill_.data() : inline_;
  // Qualified because the member Offset hides the free function.
  for (std::size_t i = 0; i < size_; ++i) rects[i] = ::tallix::win32::Offset(rects[i], dx, dy);
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : *this) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

RECT Region::Bounds() const {
  if (empty()) return RECT{0, 0, 0, 0};
  RECT b = *begin();
  for (const RECT& r : *this) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::IsRectangle() const {
  if (size_ <= 1) return size_ == 1;
  // Pieces that happen to tile a rectangle still make one.
  const RECT b = Bounds();
  // 64 bits, as 65536 by 65536 already exceeds 32. The sum equals the bounds' area only when
  // disjoint pieces leave no gap.
  long long area = 0;
  for (const RECT& r : *this) area += static_cast<long long>(Width(r)) * Height(r);
  return area == static_cast<long long>(Width(b)) * Height(b);
}

}  // namespace tallix::win32
