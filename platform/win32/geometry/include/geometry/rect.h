// Rectangle arithmetic shared by every layer that draws or clips: GDI, the displays and the
// window layer. A rectangle is empty when it has no area; the functions below never need a
// normalised one except where they say so.
#pragma once

#include "win32/base_types.h"

namespace tallix::win32 {

inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }
inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The overlap of `a` and `b`; all zero when they do not overlap.
inline RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

inline RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace tallix::win32
