// Regions as lists of non-overlapping rectangles. The window layer and the clipping of DCs
// need little more than rectangles with holes cut out of them, so no band structure.
#pragma once

#include "gdi/gdi_objects.h"

#include <vector>

namespace tallix::win32 {

inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { SetRect(r); }

  void SetRect(const RECT& r);
  void Clear() { rects_.clear(); }
  void Intersect(const Region& other);
  void Subtract(const Region& other);
  void Unite(const Region& other);
  void ExclusiveOr(const Region& other);
  void Offset(int dx, int dy);

  bool empty() const { return rects_.empty(); }
  bool Contains(int x, int y) const;
  RECT Bounds() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  const std::vector<RECT>& rects() const { return rects_; }

 private:
  std::vector<RECT> rects_;
};

class RegionObject final : public GdiObject {
 public:
  static constexpr GdiKind kKind = GdiKind::Region;
  RegionObject() : GdiObject(GdiKind::Region) {}
  Region region;
};

}  // namespace tallix::win32
