/*
 * Holds an area as a list of rectangles that do not overlap and does set algebra on it piece by
 * piece. SubtractInto cuts one rectangle into the parts outside another, and Subtract, Unite and
 * ExclusiveOr rest on it: pieces are appended only after being cut clear of what the list holds.
 * Complexity depends on that, since it compares summed areas with the bounding box.
 */
#include "gdi/region.h"

#include "common/saturating.h"

#include <algorithm>

namespace tallix::win32 {
namespace {

// Pieces of `a` outside `b`: up to four, above, below, left and right of the overlap.
void SubtractInto(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  RECT overlap = IntersectRects(a, b);
  if (RectEmpty(overlap)) {
    out.push_back(a);
    return;
  }
  // The upper and lower pieces take the full width and the side pieces only the overlap's height,
  // so none overlap: 0,0-10,10 less 4,4-6,6 leaves 0,0-10,4, 0,6-10,10, 0,4-4,6 and 6,4-10,6.
  if (a.top < overlap.top) out.push_back(RECT{a.left, a.top, a.right, overlap.top});
  if (overlap.bottom < a.bottom) out.push_back(RECT{a.left, overlap.bottom, a.right, a.bottom});
  if (a.left < overlap.left) out.push_back(RECT{a.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < a.right)
    out.push_back(RECT{overlap.right, overlap.top, a.right, overlap.bottom});
}

}  // namespace

void Region::SetRect(const RECT& r) {
  rects_.clear();
  RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
         std::max(r.top, r.bottom)};
  if (!RectEmpty(n)) rects_.push_back(n);
}

void Region::Intersect(const Region& other) {
  std::vector<RECT> out;
  for (const RECT& a : rects_)
    for (const RECT& b : other.rects_) {
      RECT r = IntersectRects(a, b);
      if (!RectEmpty(r)) out.push_back(r);
    }
  rects_ = std::move(out);
}

void Region::Subtract(const Region& other) {
  for (const RECT& b : other.rects_) {
    std::vector<RECT> out;
    for (const RECT& a : rects_) SubtractInto(a, b, out);
    rects_ = std::move(out);
  }
}

void Region::Unite(const Region& other) {
  Region extra = other;
  extra.Subtract(*this);
  rects_.insert(rects_.end(), extra.rects_.begin(), extra.rects_.end());
}

void Region::ExclusiveOr(const Region& other) {
  // Must come before Subtract(other), which removes the shared part from this region; cut
  // afterwards, onlyOther would keep that part.
  Region onlyOther = other;
  onlyOther.Subtract(*this);
  Subtract(other);
  rects_.insert(rects_.end(), onlyOther.rects_.begin(), onlyOther.rects_.end());
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left = SaturatingAdd(r.left, dx);
    r.right = SaturatingAdd(r.right, dx);
    r.top = SaturatingAdd(r.top, dy);
    r.bottom = SaturatingAdd(r.bottom, dy);
  }
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  if (rects_.size() == 1) return SIMPLEREGION;
  // Pieces that happen to tile a rectangle still count as one.
  RECT b = Bounds();
  // Halves 0,0-5,10 and 5,0-10,10 sum to 100, the area of their bounds, so they count as simple; a
  // gap makes the sum smaller.
  long long area = 0;
  for (const RECT& r : rects_) area += (long long)(r.right - r.left) * (r.bottom - r.top);
  return area == (long long)(b.right - b.left) * (b.bottom - b.top) ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace tallix::win32
