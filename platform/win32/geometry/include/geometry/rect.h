// Rectangle arithmetic shared by every layer that draws or clips: GDI, the displays and the
// window layer. A rectangle is empty when it has no area; the functions below never need a
// normalised one except where they say so.
#pragma once

#include "common/saturating.h"
#include "win32/base_types.h"

namespace tallix::win32 {

// Coordinates saturate at the ends of the 32-bit range: a configured -2147483648 or
// 2147483647 must not wrap a far edge around to the other end.
using tallix::SaturatingAdd;
using tallix::SaturatingSub;

inline int Width(const RECT& r) { return SaturatingSub(r.right, r.left); }
inline int Height(const RECT& r) { return SaturatingSub(r.bottom, r.top); }
inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The overlap of `a` and `b`; all zero when they do not overlap.
inline RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

// Moved by (dx, dy).
inline RECT Offset(RECT r, int dx, int dy) {
  return RECT{SaturatingAdd(r.left, dx), SaturatingAdd(r.top, dy), SaturatingAdd(r.right, dx),
              SaturatingAdd(r.bottom, dy)};
}
// Moved by (-dx, -dy), exactly even for dx or dy of INT_MIN, where negating first would not be.
inline RECT OffsetBack(RECT r, int dx, int dy) {
  return RECT{SaturatingSub(r.left, dx), SaturatingSub(r.top, dy), SaturatingSub(r.right, dx),
              SaturatingSub(r.bottom, dy)};
}

}  // namespace tallix::win32
