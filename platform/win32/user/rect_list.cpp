// Rectangle lists and the rectangle functions of the API. Lists are kept disjoint so that an
// area's rectangles can be painted or presented without doing any part twice.
#include "user/rect_list.h"

#include <algorithm>

namespace tallix::win32 {
namespace {

// Appends the parts of `a` outside `b` (at most four).
void SubtractInto(const RECT& a, const RECT& b, RectList& out) {
  RECT i;
  // With no overlap there is nothing to cut, so `a` is kept whole.
  if (!Intersect(a, b, &i)) {
    out.push_back(a);
    return;
  }
  // The top and bottom bands take the full width of `a` and the side pieces only the rows of the
  // overlap, so no two pieces share a point. Cutting {3,3,6,6} out of {0,0,10,10} gives
  // {0,0,10,3}, {0,6,10,10}, {0,3,3,6} and {6,3,10,6}. Each test drops a band that would be empty.
  if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
  if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
  if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
  if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}

// Beyond this many pieces an area is treated as its bounding rectangle: repainting a little
// more is cheaper than tracking many slivers.
constexpr std::size_t kMaxPieces = 64;

}  // namespace

// Right and bottom edges are exclusive, so equal edges hold nothing, and an inverted rectangle
// counts as empty too.
bool IsEmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Adds only the parts of `r` that no entry covers yet, which is what keeps the list disjoint.
void AddRect(RectList& list, const RECT& r) {
  if (IsEmptyRect(r)) return;
  // The usual cases, without a scratch list: the first area, and one already covered.
  if (list.empty()) {
    list.push_back(r);
    return;
  }
  for (const RECT& e : list) {
    if (e.left <= r.left && e.top <= r.top && r.right <= e.right && r.bottom <= e.bottom) return;
  }
  RectList pieces{r};
  // Every entry cuts what the earlier ones left. With {0,0,10,10} in the list, adding {5,0,15,10}
  // leaves just {10,0,15,10}.
  for (const RECT& e : list) {
    RectList next;
    for (const RECT& p : pieces) SubtractInto(p, e, next);
    pieces.swap(next);
    // Several entries together can cover `r` even when no single one does.
    if (pieces.empty()) return;
  }
  // Inserted only after the loop, because growing the list while iterating over it would
  // invalidate the iteration.
  list.insert(list.end(), pieces.begin(), pieces.end());
  // The single box may cover ground that was never added or was removed earlier, so callers can
  // rely on the list covering the area but not on it being exact.
  if (list.size() > kMaxPieces) {
    RECT box = BoundingRect(list);
    list.assign(1, box);
  }
}

// The pieces of an entry stay inside it, so the list remains disjoint. It can get longer, since a
// hole in one entry leaves four, and no limit is applied here.
void RemoveRect(RectList& list, const RECT& r) {
  if (IsEmptyRect(r)) return;
  RectList out;
  for (const RECT& e : list) SubtractInto(e, r, out);
  list.swap(out);
}

void ClipRectList(RectList& list, const RECT& bounds) {
  RectList out;
  for (const RECT& e : list) {
    RECT i;
    if (Intersect(e, bounds, &i)) out.push_back(i);
  }
  list.swap(out);
}

RECT BoundingRect(const RectList& list) {
  if (list.empty()) return RECT{0, 0, 0, 0};
  // Starts from a real entry; starting from zeros would stretch every box to the origin.
  RECT b = list.front();
  for (const RECT& e : list) {
    b.left = std::min(b.left, e.left);
    b.top = std::min(b.top, e.top);
    b.right = std::max(b.right, e.right);
    b.bottom = std::max(b.bottom, e.bottom);
  }
  return b;
}

}  // namespace tallix::win32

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

// Negative amounts shrink the rectangle and may invert it: {0,0,10,10} by -6 gives left 6 and
// right 4, which IsEmptyRect treats as empty.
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
  return Intersect(*a, *b, dst) ? TRUE : FALSE;
}

BOOL WINAPI UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
  // An empty rectangle adds nothing to the union, so its coordinates must not stretch the result.
  bool ea = IsEmptyRect(*a), eb = IsEmptyRect(*b);
  if (ea && eb) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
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
  RECT i;
  // The overlap must span the full height or width of `a` and touch an edge. {0,0,10,10} less
  // {5,0,20,10} has the overlap {5,0,10,10}, so right becomes 5. A hole or a corner cut leaves `a`
  // as it was, and full cover moves left to the right edge, which makes the result empty.
  if (Intersect(*a, *b, &i)) {
    if (i.top == a->top && i.bottom == a->bottom) {
      if (i.left == a->left) r.left = i.right;
      else if (i.right == a->right) r.right = i.left;
    } else if (i.left == a->left && i.right == a->right) {
      if (i.top == a->top) r.top = i.bottom;
      else if (i.bottom == a->bottom) r.bottom = i.top;
    }
  }
  if (IsEmptyRect(r)) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  if (a == nullptr || b == nullptr) return FALSE;
  // Compares coordinates only, so two empty rectangles at different places are not equal.
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI IsRectEmpty(const RECT* r) { return r == nullptr || IsEmptyRect(*r) ? TRUE : FALSE; }

BOOL WINAPI PtInRect(const RECT* r, POINT p) {
  if (r == nullptr) return FALSE;
  // The right and bottom edges lie outside, so a point on the border of two adjoining rectangles
  // belongs to just one.
  return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

}  // extern "C"
