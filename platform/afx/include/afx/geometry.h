// CPoint, CSize and CRect: the Windows structures with arithmetic, usable wherever the API takes
// a POINT, SIZE or RECT. Everything is inline and calls nothing of the platform.
#pragma once

#include <cstdint>

#include "afx/afx_base.h"

// Sums and differences of coordinates wrap around at the ends of the 32-bit range, as the
// class library's plain int arithmetic does on Windows, so that both builds of a program get
// the same rectangles from the same numbers (a configured position may be -2147483648); here
// the wrap is computed in unsigned arithmetic, where it is defined. Values out of reach are
// tamed where the rectangles go: the Windows API.
namespace afx_geometry {
inline LONG Add(LONG a, LONG b) { return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline LONG Sub(LONG a, LONG b) { return static_cast<LONG>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline LONG Neg(LONG a) { return Sub(0, a); }
}  // namespace afx_geometry

class CSize : public tagSIZE {
 public:
  CSize() { cx = 0; cy = 0; }
  CSize(int initCX, int initCY) { cx = initCX; cy = initCY; }
  CSize(SIZE initSize) { cx = initSize.cx; cy = initSize.cy; }

  bool operator==(const SIZE& size) const { return cx == size.cx && cy == size.cy; }
  bool operator==(const CSize& size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(const SIZE& size) const { return !(*this == size); }
  bool operator!=(const CSize& size) const { return !(*this == size); }
  CSize operator+(SIZE size) const { return CSize(afx_geometry::Add(cx, size.cx), afx_geometry::Add(cy, size.cy)); }
  CSize operator-(SIZE size) const { return CSize(afx_geometry::Sub(cx, size.cx), afx_geometry::Sub(cy, size.cy)); }
  CSize operator-() const { return CSize(afx_geometry::Neg(cx), afx_geometry::Neg(cy)); }
};

class CPoint : public tagPOINT {
 public:
  CPoint() { x = 0; y = 0; }
  CPoint(int initX, int initY) { x = initX; y = initY; }
  CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }
  CPoint(SIZE initSize) { x = initSize.cx; y = initSize.cy; }
  // Coordinates packed as in a mouse message's lParam: signed 16-bit x low, y high.
  explicit CPoint(LPARAM dwPoint) {
    x = static_cast<short>(dwPoint & 0xFFFF);
    y = static_cast<short>((dwPoint >> 16) & 0xFFFF);
  }

  void Offset(int xOffset, int yOffset) { x = afx_geometry::Add(x, xOffset); y = afx_geometry::Add(y, yOffset); }
  void Offset(POINT point) { Offset(point.x, point.y); }
  bool operator==(const POINT& point) const { return x == point.x && y == point.y; }
  bool operator==(const CPoint& point) const { return x == point.x && y == point.y; }
  bool operator!=(const POINT& point) const { return !(*this == point); }
  bool operator!=(const CPoint& point) const { return !(*this == point); }
  void operator+=(SIZE size) { Offset(size.cx, size.cy); }
  void operator-=(SIZE size) { x = afx_geometry::Sub(x, size.cx); y = afx_geometry::Sub(y, size.cy); }
  CPoint operator+(SIZE size) const { return CPoint(afx_geometry::Add(x, size.cx), afx_geometry::Add(y, size.cy)); }
  CPoint operator-(SIZE size) const { return CPoint(afx_geometry::Sub(x, size.cx), afx_geometry::Sub(y, size.cy)); }
  CSize operator-(POINT point) const { return CSize(afx_geometry::Sub(x, point.x), afx_geometry::Sub(y, point.y)); }
  CPoint operator-() const { return CPoint(afx_geometry::Neg(x), afx_geometry::Neg(y)); }
};

class CRect : public tagRECT {
 public:
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& srcRect) { CopyRect(&srcRect); }
  CRect(LPCRECT lpSrcRect) { CopyRect(lpSrcRect); }
  CRect(POINT point, SIZE size) {
    left = point.x; top = point.y;
    right = afx_geometry::Add(point.x, size.cx); bottom = afx_geometry::Add(point.y, size.cy);
  }
  CRect(POINT topLeft, POINT bottomRight) {
    left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
  }

  int Width() const { return afx_geometry::Sub(right, left); }
  int Height() const { return afx_geometry::Sub(bottom, top); }
  CSize Size() const { return CSize(Width(), Height()); }
  // The corners as points inside the rectangle itself, so that they can be converted in place.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  CPoint CenterPoint() const {
    return CPoint(afx_geometry::Add(left, right) / 2, afx_geometry::Add(top, bottom) / 2);
  }

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Empty: no area (right <= left or bottom <= top). Null: all four edges zero.
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Left and top edges inside, right and bottom edges outside.
  BOOL PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT lpSrcRect) {
    left = lpSrcRect->left; top = lpSrcRect->top;
    right = lpSrcRect->right; bottom = lpSrcRect->bottom;
  }
  BOOL EqualRect(LPCRECT lpRect) const {
    return left == lpRect->left && top == lpRect->top && right == lpRect->right &&
           bottom == lpRect->bottom;
  }
  void InflateRect(int x, int y) {
    left = afx_geometry::Sub(left, x); top = afx_geometry::Sub(top, y);
    right = afx_geometry::Add(right, x); bottom = afx_geometry::Add(bottom, y);
  }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  void DeflateRect(int x, int y) {
    left = afx_geometry::Add(left, x); top = afx_geometry::Add(top, y);
    right = afx_geometry::Sub(right, x); bottom = afx_geometry::Sub(bottom, y);
  }
  void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
  void OffsetRect(int x, int y) {
    left = afx_geometry::Add(left, x); top = afx_geometry::Add(top, y);
    right = afx_geometry::Add(right, x); bottom = afx_geometry::Add(bottom, y);
  }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  void NormalizeRect() {
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
  }
  // Both answer FALSE and leave an empty rectangle when the result has no area.
  BOOL IntersectRect(LPCRECT a, LPCRECT b) {
    SetRect(a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
            a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom);
    if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    return TRUE;
  }
  BOOL UnionRect(LPCRECT a, LPCRECT b) {
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) { *this = rb; }
    else if (rb.IsRectEmpty()) { *this = ra; }
    else {
      SetRect(ra.left < rb.left ? ra.left : rb.left, ra.top < rb.top ? ra.top : rb.top,
              ra.right > rb.right ? ra.right : rb.right, ra.bottom > rb.bottom ? ra.bottom : rb.bottom);
    }
    if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    return TRUE;
  }

  bool operator==(const RECT& rect) const { return EqualRect(&rect); }
  bool operator==(const CRect& rect) const { return EqualRect(&rect); }
  bool operator!=(const RECT& rect) const { return !EqualRect(&rect); }
  bool operator!=(const CRect& rect) const { return !EqualRect(&rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator-=(POINT point) {
    left = afx_geometry::Sub(left, point.x); top = afx_geometry::Sub(top, point.y);
    right = afx_geometry::Sub(right, point.x); bottom = afx_geometry::Sub(bottom, point.y);
  }
  CRect operator+(POINT point) const { CRect r(*this); r.OffsetRect(point); return r; }
  CRect operator-(POINT point) const { CRect r(*this); r -= point; return r; }
};
