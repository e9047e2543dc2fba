// CWnd's binding to its window: the handle map, subclassing, creation and destruction, and the
// window procedure with its dispatch (reflection to the child, the message map, Default).
#include <afxwin.h>

#include <unordered_map>

#include "handle_map.h"

namespace afx_internal {

int& DispatchDepth() {
  static int depth = 0;
  return depth;
}

}  // namespace afx_internal

namespace {

using WindowMap = afx_internal::HandleMap<HWND, CWnd>;

// Never destroyed: windows may still be destroyed while static objects go away at exit.
WindowMap& Windows() {
  static WindowMap* map = new WindowMap([](CWnd* wnd) { wnd->m_hWnd = NULL; });
  return *map;
}

// The procedure each subclassed window had before, kept by handle as well as in the object, so
// that a window whose object went away (Detach without UnsubclassWindow) still gets its default
// processing.
std::unordered_map<HWND, WNDPROC>& SuperProcs() {
  static auto* procs = new std::unordered_map<HWND, WNDPROC>;
  return *procs;
}

// The message being handled, for Default(); saved and restored around each nested dispatch.
MSG& CurrentMessage() {
  static MSG msg = {};
  return msg;
}

CWnd* ChildObject(HWND hWndChild, const CWnd* parent) {
  CWnd* child = CWnd::FromHandlePermanent(hWndChild);
  return child == parent ? NULL : child;
}

bool IsCtlColor(UINT message) {
  return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::~CWnd() {
  if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this) {
    // Still bound: the window goes with its object.
    DestroyWindow();
  }
  if (m_hWnd != NULL) {
    Windows().RemovePermanent(m_hWnd, this);
    m_hWnd = NULL;
  }
  CWinApp* app = AfxGetApp();
  if (app != NULL && app->m_pMainWnd == this) app->m_pMainWnd = NULL;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  return Windows().FromHandle(hWnd, [](HWND h) {
    CWnd* wnd = new CWnd;
    wnd->m_hWnd = h;
    wnd->m_bTemporary = TRUE;
    return wnd;
  });
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  return hWnd == NULL ? NULL : Windows().FindPermanent(hWnd);
}

void CWnd::DeleteTempMap() {
  Windows().FreeTemporaries();
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == NULL || m_hWnd != NULL || FromHandlePermanent(hWndNew) != NULL) return FALSE;
  m_hWnd = hWndNew;
  m_bTemporary = FALSE;
  Windows().SetPermanent(hWndNew, this);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != NULL) Windows().RemovePermanent(hWnd, this);
  m_hWnd = NULL;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (previous == &AfxWndProc) {
    // Bound before and never unsubclassed: keep the procedure from that time.
    auto it = SuperProcs().find(hWnd);
    previous = it != SuperProcs().end() ? it->second : NULL;
  }
  SuperProcs()[hWnd] = previous;
  m_pfnSuper = previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == NULL || pParent->m_hWnd == NULL) return FALSE;
  HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == NULL) return NULL;
  if (m_pfnSuper != NULL) {
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  SuperProcs().erase(m_hWnd);
  m_pfnSuper = NULL;
  return Detach();
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  CRect(rect).Width(), CRect(rect).Height(),
                  pParentWnd != NULL ? pParentWnd->m_hWnd : NULL,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu) {
  if (m_hWnd != NULL) return FALSE;
  HWND hWnd = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth,
                                nHeight, hWndParent, nIDorHMenu, AfxGetInstanceHandle(), NULL);
  if (hWnd == NULL) return FALSE;
  // The window exists before its object sees it; from here on every message comes through.
  if (!SubclassWindow(hWnd)) {
    ::DestroyWindow(hWnd);
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  HWND hWnd = m_hWnd;
  if (hWnd == NULL) return FALSE;
  const BOOL destroyed = ::DestroyWindow(hWnd);
  // A window that was attached but not subclassed never told us of its end.
  if (m_hWnd == hWnd && !::IsWindow(hWnd)) {
    SuperProcs().erase(hWnd);
    m_pfnSuper = NULL;
    Detach();
  }
  return destroyed;
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  UINT mapKey = message;
  if (IsCtlColor(message)) {
    CWnd* child = ChildObject(reinterpret_cast<HWND>(lParam), this);
    if (child != NULL && child->OnChildNotify(message, wParam, lParam, &result)) {
      *pResult = result;
      return TRUE;
    }
    mapKey = AFX_WM_CTLCOLOR;
  } else if (message == WM_DRAWITEM) {
    const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item != NULL && item->CtlType != ODT_MENU) {
      CWnd* child = ChildObject(item->hwndItem, this);
      if (child != NULL && child->OnChildNotify(message, wParam, lParam, &result)) {
        *pResult = result;
        return TRUE;
      }
    }
  }
  if (!DispatchToMessageMap(message, wParam, lParam, &result, mapKey)) return FALSE;
  *pResult = result;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  int nCode = HIWORD(wParam);
  HWND hWndControl = reinterpret_cast<HWND>(lParam);
  if (hWndControl == NULL) {
    // Menus and accelerators: both are plain commands.
    nCode = 0;
  } else {
    CWnd* child = ChildObject(hWndControl, this);
    LRESULT result = 0;
    if (child != NULL && child->OnChildNotify(WM_COMMAND, wParam, lParam, &result)) return TRUE;
  }
  return OnCmdMsg(nID, nCode);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (IsCtlColor(message)) {
    // The control's CtlColor gets the context and the kind of control.
    return DispatchToMessageMap(message, wParam, static_cast<LPARAM>(message - WM_CTLCOLORMSGBOX),
                                pResult, WM_REFLECT_BASE + AFX_WM_CTLCOLOR);
  }
  return DispatchToMessageMap(message, wParam, lParam, pResult, WM_REFLECT_BASE + message);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != NULL) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& current = CurrentMessage();
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

const MSG* CWnd::GetCurrentMessage() {
  return &CurrentMessage();
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  DoDataExchange(&exchange);
  return !exchange.m_bFailed;
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG saved = CurrentMessage();
  MSG& current = CurrentMessage();
  current.hwnd = hWnd;
  current.message = message;
  current.wParam = wParam;
  current.lParam = lParam;
  ++afx_internal::DispatchDepth();

  const LRESULT result = pWnd->WindowProc(message, wParam, lParam);

  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
    // The window's last message: the object lets go of it. It may delete itself in
    // PostNcDestroy, so nothing touches it afterwards.
    SuperProcs().erase(hWnd);
    pWnd->m_pfnSuper = NULL;
    pWnd->Detach();
    CWinApp* app = AfxGetApp();
    if (app != NULL && app->m_pMainWnd == pWnd) app->m_pMainWnd = NULL;
    pWnd->PostNcDestroy();
  }

  --afx_internal::DispatchDepth();
  CurrentMessage() = saved;
  return result;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  if (wnd != NULL) return AfxCallWndProc(wnd, hWnd, message, wParam, lParam);
  // No object any more: the window keeps its own behaviour.
  auto it = SuperProcs().find(hWnd);
  const WNDPROC super = it != SuperProcs().end() ? it->second : NULL;
  if (message == WM_NCDESTROY && it != SuperProcs().end()) SuperProcs().erase(it);
  if (super != NULL) return ::CallWindowProcA(super, hWnd, message, wParam, lParam);
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

void AFXAPI AfxFreeTempMaps() {
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CMenu::DeleteTempMap();
}
