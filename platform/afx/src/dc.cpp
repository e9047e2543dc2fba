// CDC and its scoped kinds.
#include <afxwin.h>

#include "handle_map.h"

namespace {

// Device contexts are wrapped so that a handle leads back to its CDC object through this one map.
// Attach enters an object as permanent and Detach removes it, while FromHandle makes a wrapper for
// a handle that has none, to be dropped by DeleteTempMap. The callback clears a wrapper's handles,
// so a destructor run after it deletes no borrowed context. A plain CDC deletes its context when
// destroyed; the scoped kinds give theirs back to the window and detach first. The map itself is
// never destroyed, so static objects can still detach at exit.
afx_internal::HandleMap<HDC, CDC>& Contexts() {
  static auto* map = new afx_internal::HandleMap<HDC, CDC>([](CDC* dc) {
    dc->m_hDC = NULL;
    dc->m_hAttribDC = NULL;
  });
  return *map;
}

}  // namespace

CDC::~CDC() {
  // Detach runs before the platform call, so the map has let go of the handle by the time it
  // becomes invalid and may be reused.
  if (m_hDC != NULL) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hDC) {
  return Contexts().FromHandle(hDC, [](HDC h) {
    CDC* dc = new CDC;
    // Set directly and not through Attach, which would enter the wrapper as permanent.
    dc->m_hDC = h;
    dc->m_hAttribDC = h;
    return dc;
  });
}

void CDC::DeleteTempMap() {
  Contexts().FreeTemporaries();
}

BOOL CDC::Attach(HDC hDC) {
  // Refuses a second handle, since overwriting the first would leak it and leave its map entry
  // behind.
  if (hDC == NULL || m_hDC != NULL) return FALSE;
  m_hDC = hDC;
  m_hAttribDC = hDC;
  Contexts().SetPermanent(hDC, this);
  return TRUE;
}

HDC CDC::Detach() {
  // The handle is saved first because the fields are cleared; from here on the caller has to
  // delete or release it.
  HDC hDC = m_hDC;
  if (hDC != NULL) Contexts().RemovePermanent(hDC, this);
  m_hDC = NULL;
  m_hAttribDC = NULL;
  return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  if (m_hDC != NULL) return FALSE;
  // Without a source context the new memory context matches the screen.
  HDC hDC = ::CreateCompatibleDC(pDC != NULL ? pDC->m_hDC : NULL);
  return hDC != NULL && Attach(hDC);
}

BOOL CDC::DeleteDC() {
  if (m_hDC == NULL) return FALSE;
  return ::DeleteDC(Detach());
}

CGdiObject* CDC::SelectGdiObject(HDC hDC, HGDIOBJ h) {
  if (hDC == NULL || h == NULL) return NULL;
  // The returned object is the one selected before. Callers keep it and select it back before
  // deleting their own, as a GDI object must not be deleted while selected.
  return CGdiObject::FromHandle(::SelectObject(hDC, h));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  if (pObject == NULL) return NULL;
  return SelectGdiObject(m_hDC, pObject->m_hObject);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  // The checks come first because a null result must mean that nothing was selected.
  if (m_hDC == NULL || pBitmap == NULL || pBitmap->m_hObject == NULL) return NULL;
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  if (m_hDC == NULL || pBrush == NULL || pBrush->m_hObject == NULL) return NULL;
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush->m_hObject)));
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  return SelectGdiObject(m_hDC, ::GetStockObject(nIndex));
}

COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
// Getters ask m_hAttribDC and setters change m_hDC; Attach and FromHandle set both to the same
// handle, so a getter sees what was set.
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  // A null source suits raster operations that read no source, such as PATCOPY.
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != NULL ? pSrcDC->m_hDC : NULL, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != NULL ? pSrcDC->m_hDC : NULL, xSrc,
                      ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
  if (pBrush != NULL) ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  // An opaque empty text output fills with the background colour and creates no brush; the
  // context keeps clr as its background colour afterwards.
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // Turns a size into edges: 10, 20, 30, 40 becomes the rectangle 10, 20, 40, 60.
  const RECT rect = {x, y, x + cx, y + cy};
  FillSolidRect(&rect, clr);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
  return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(pWnd != NULL ? pWnd->m_hWnd : NULL) {
  // With no window nothing is begun, m_hDC stays NULL and the destructor has nothing to end.
  if (m_hWnd != NULL) Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  if (m_hDC != NULL) {
    ::EndPaint(m_hWnd, &m_ps);
    // Without this the base destructor would call DeleteDC on a context that belongs to the
    // window.
    Detach();
  }
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != NULL ? pWnd->m_hWnd : NULL) {
  // A null window gives the context of the whole screen.
  Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
  // Detach empties the object while passing the handle on, so the base destructor then finds NULL.
  // The window must be the one the context came from, hence the stored m_hWnd.
  if (m_hDC != NULL) ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd != NULL ? pWnd->m_hWnd : NULL) {
  // Covers the whole window, frame and caption included, with the origin at the window's corner
  // rather than the client area's.
  Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() {
  if (m_hDC != NULL) ::ReleaseDC(m_hWnd, Detach());
}
