// The rectangle functions of the API, over the geometry layer's arithmetic.
#include <windows.h>

#include <algorithm>

#include "geometry/rect.h"

using namespace tallix::win32;

extern "C" {

BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (r == nullptr) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT dst, const RECT* src) {
  if (dst == nullptr || src == nullptr) return FALSE;
  *dst = *src;
  return TRUE;
}

// Negative amounts shrink. The sums stop at the integer limits and don't wrap. Shrinking too far
// leaves the sides crossed: 0 to 4 by -3 becomes 3 to 1.
BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  r->left = SaturatingSub(r->left, dx);
  r->right = SaturatingAdd(r->right, dx);
  r->top = SaturatingSub(r->top, dy);
  r->bottom = SaturatingAdd(r->bottom, dy);
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
  if (r == nullptr) return FALSE;
  *r = Offset(*r, dx, dy);
  return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  *dst = IntersectRects(*a, *b);
  return RectEmpty(*dst) ? FALSE : TRUE;
}

BOOL WINAPI UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  bool ea = RectEmpty(*a), eb = RectEmpty(*b);
  if (ea && eb) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  // An empty rectangle is ignored. Taking the minimum with (0, 0, 0, 0) would stretch (10, 10, 20,
  // 20) to the origin.
  if (ea) *dst = *b;
  else if (eb) *dst = *a;
  else *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                   std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL WINAPI SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Only a cut that leaves a rectangle shrinks it, as documented.
  RECT r = *a;
  const RECT i = IntersectRects(*a, *b);
  if (!RectEmpty(i)) {
    // The cut must span the full height, or the full width below, and touch a side. From (0, 0,
    // 100, 50), (60, -10, 200, 80) leaves (0, 0, 60, 50); (40, 0, 60, 50) would split it, so
    // nothing changes.
    if (i.top == a->top && i.bottom == a->bottom) {
      if (i.left == a->left) r.left = i.right;
      else if (i.right == a->right) r.right = i.left;
    } else if (i.left == a->left && i.right == a->right) {
      if (i.top == a->top) r.top = i.bottom;
      else if (i.bottom == a->bottom) r.bottom = i.top;
    }
  }
  // Reached when `b` covers `a`, or when `a` was empty to begin with.
  if (RectEmpty(r)) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// Null counts as empty.
BOOL WINAPI IsRectEmpty(const RECT* r) { return r == nullptr || RectEmpty(*r) ? TRUE : FALSE; }

BOOL WINAPI PtInRect(const RECT* r, POINT p) {
  if (r == nullptr) return FALSE;
  // Right and bottom are outside: 0 to 10 holds 9 but not 10, so adjoining rectangles share no
  // point.
  return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

}  // extern "C"
