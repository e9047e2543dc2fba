// CGdiObject, CBitmap and CBrush. Temporary wrappers of GDI objects outlive the idle pass that
// frees other temporaries for as long as their handle still names an object: a control may
// keep the bitmap SelectObject handed back (to select it again later) across many messages.
#include <afxwin.h>

#include "handle_map.h"

namespace {

using afx_internal::HandleMap;

// Clearing the handle sends the destructor's DeleteObject into its early return, so deleting a
// wrapper touches neither the permanent map nor the GDI handle.
void Unbind(CGdiObject* object) { object->m_hObject = NULL; }

// Objects attached to a handle, whatever their class.
HandleMap<HGDIOBJ, CGdiObject>& Permanent() {
  // Allocated once and never deleted, so a static CBrush or CBitmap destroyed at exit can still
  // remove its entry.
  static auto* map = new HandleMap<HGDIOBJ, CGdiObject>(&Unbind);
  return *map;
}

// Temporaries, one map per class so that each FromHandle hands out its own class.
template <class Wrapper>
HandleMap<HGDIOBJ, CGdiObject>& Temporaries() {
  // The template parameter does nothing but select this static: each class gets its own map, so
  // one handle may have a CGdiObject and a CBitmap wrapper at once.
  static auto* map = new HandleMap<HGDIOBJ, CGdiObject>(&Unbind);
  return *map;
}

template <class Wrapper>
Wrapper* WrapperFromHandle(HGDIOBJ hObject) {
  if (hObject == NULL) return NULL;
  // The permanent map mixes classes, hence the checked cast: a handle attached to a CBrush yields
  // null for CBitmap, and a temporary is used instead. The static_cast below needs no check
  // because this class's map holds just what the lambda made.
  if (Wrapper* attached = dynamic_cast<Wrapper*>(Permanent().FindPermanent(hObject))) return attached;
  return static_cast<Wrapper*>(Temporaries<Wrapper>().FromHandle(hObject, [](HGDIOBJ h) {
    Wrapper* wrapper = new Wrapper;
    wrapper->m_hObject = h;
    return static_cast<CGdiObject*>(wrapper);
  }));
}

}  // namespace

CGdiObject::~CGdiObject() {
  DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
  return WrapperFromHandle<CGdiObject>(hObject);
}

void CGdiObject::DeleteTempMap() {
  const auto gone = [](HGDIOBJ h) { return ::GetObjectType(h) == 0; };
  // Each wrapper class has a separate map, so a new class with its own FromHandle needs a line
  // here or its temporaries pile up.
  Temporaries<CGdiObject>().FreeTemporaries(gone);
  Temporaries<CBitmap>().FreeTemporaries(gone);
  Temporaries<CBrush>().FreeTemporaries(gone);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (hObject == NULL || m_hObject != NULL) return FALSE;
  m_hObject = hObject;
  Permanent().SetPermanent(hObject, this);
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ hObject = m_hObject;
  // The entry goes only if it still names this object. When two brushes attach the same stock
  // handle, the second takes over the entry, and detaching the first leaves it alone.
  if (hObject != NULL) Permanent().RemovePermanent(hObject, this);
  m_hObject = NULL;
  m_bStock = FALSE;
  return hObject;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == NULL) return FALSE;
  // Read before Detach, which resets the flag. A stock handle belongs to the system, so it is
  // merely let go and the call still reports success.
  const BOOL stock = m_bStock;
  HGDIOBJ hObject = Detach();
  return stock ? TRUE : ::DeleteObject(hObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
  HGDIOBJ hObject = ::GetStockObject(nIndex);
  if (hObject == NULL || !Attach(hObject)) return FALSE;
  // Set only once Attach has succeeded: flagging an object that still holds another handle would
  // keep that handle from ever being deleted.
  m_bStock = TRUE;
  return TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
  return m_hObject != NULL ? ::GetObjectA(m_hObject, nCount, lpObject) : 0;
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
  return WrapperFromHandle<CBitmap>(hBitmap);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  // Tested before anything is created, because a refusal by Attach afterwards would leave the new
  // bitmap without an owner. The other creating methods follow the same order.
  if (m_hObject != NULL) return FALSE;
  HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC != NULL ? pDC->m_hDC : NULL, nWidth, nHeight);
  return hBitmap != NULL && Attach(hBitmap);
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  if (m_hObject != NULL) return FALSE;
  HBITMAP hBitmap = ::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits);
  return hBitmap != NULL && Attach(hBitmap);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
  return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  if (m_hObject != NULL) return FALSE;
  // Zero sizes without LR_DEFAULTSIZE keep the resource's own dimensions, and without LR_SHARED
  // the handle is this object's to delete.
  HANDLE hBitmap = ::LoadImageA(AfxGetResourceHandle(), lpszResourceName, IMAGE_BITMAP, 0, 0, 0);
  return hBitmap != NULL && Attach(static_cast<HGDIOBJ>(hBitmap));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
  return GetObject(sizeof(BITMAP), pBitMap);
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
  return WrapperFromHandle<CBrush>(hBrush);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
  if (m_hObject != NULL) return FALSE;
  HBRUSH hBrush = ::CreateSolidBrush(crColor);
  return hBrush != NULL && Attach(hBrush);
}
