// CGdiObject and its kinds: thin owners of one GDI handle. An object deletes the handle it holds
// when it is destroyed; Detach hands the handle back without deleting it. FromHandle gives a
// temporary wrapper that never deletes anything.
#pragma once

#include "afx/object.h"

class CDC;

class CGdiObject : public CObject {
 public:
  HGDIOBJ m_hObject = NULL;

  CGdiObject() = default;
  ~CGdiObject() override;

  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  // The permanent wrapper of `hObject` if it has one, else a temporary one (freed by the
  // framework later, never deleting the handle). Null for a null handle.
  static CGdiObject* FromHandle(HGDIOBJ hObject);
  // Frees the temporary wrappers whose handles no longer name a GDI object.
  static void DeleteTempMap();

  BOOL Attach(HGDIOBJ hObject);  // FALSE when this object already holds a handle
  HGDIOBJ Detach();
  // Deletes the held handle (if any) and forgets it; FALSE when there was none to delete.
  BOOL DeleteObject();
  BOOL CreateStockObject(int nIndex);  // a stock object is never deleted by its wrapper
  int GetObject(int nCount, LPVOID lpObject) const;

 protected:
  BOOL m_bStock = FALSE;
};

class CBitmap : public CGdiObject {
 public:
  CBitmap() = default;
  ~CBitmap() override = default;

  static CBitmap* FromHandle(HBITMAP hBitmap);
  operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }

  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL LoadBitmap(UINT nIDResource);
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  int GetBitmap(BITMAP* pBitMap) const;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
  ~CBrush() override = default;

  static CBrush* FromHandle(HBRUSH hBrush);
  operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }

  BOOL CreateSolidBrush(COLORREF crColor);
};
