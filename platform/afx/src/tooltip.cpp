// CToolTipCtrl: the common tooltip control, driven through its TTM_ messages.
#include <afxcmn.h>

#include <stddef.h>
#include <string.h>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  INITCOMMONCONTROLSEX classes;
  classes.dwSize = sizeof(classes);
  classes.dwICC = ICC_WIN95_CLASSES;
  ::InitCommonControlsEx(&classes);
  // A popup whose owner is pParentWnd: it goes away with that window.
  return CreateEx(0, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd != NULL ? pParentWnd->m_hWnd : NULL, NULL);
}

// Fills in the pair, hwnd and uId, by which the control recognises a tool. Later calls must
// therefore pass the same pWnd and nIDTool as AddTool did, or they address a different tool.
void CToolTipCtrl::FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  memset(&ti, 0, sizeof(ti));
  // The oldest layout every version of the control accepts; nothing past lParam is used.
  ti.cbSize = offsetof(TOOLINFOA, lParam) + sizeof(ti.lParam);
  HWND hWnd = pWnd != NULL ? pWnd->m_hWnd : NULL;
  // ID 0 stands for the whole window: the tool is filed under the parent, with the window's own
  // handle as its uId. Any other ID names an area inside pWnd, so 5 gives hwnd = pWnd's window and
  // uId = 5.
  if (nIDTool == 0) {
    ti.hwnd = ::GetParent(hWnd);
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
  } else {
    ti.hwnd = hWnd;
    ti.uFlags = 0;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  // A NULL module marks the text as a string pointer. The cast merely satisfies the structure's
  // non-const field.
  return AddToolWithText(pWnd, NULL, const_cast<LPSTR>(lpszText), lpRectTool, nIDTool);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  // Module and resource ID travel together, and the control loads the string itself.
  return AddToolWithText(pWnd, AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDText), lpRectTool, nIDTool);
}

BOOL CToolTipCtrl::AddToolWithText(CWnd* pWnd, HINSTANCE textModule, LPSTR text, LPCRECT lpRectTool,
                                   UINT_PTR nIDTool) {
  if (m_hWnd == NULL || pWnd == NULL) return FALSE;
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // A whole-window tool needs no rectangle, as the control ignores it under TTF_IDISHWND.
  if (nIDTool != 0) {
    if (lpRectTool != NULL) {
      // Client coordinates of pWnd. The fallback below takes the client area as it is now; after a
      // resize the tool keeps the old area until SetToolRect is called.
      ti.rect = *lpRectTool;
    } else {
      ::GetClientRect(pWnd->m_hWnd, &ti.rect);
    }
  }
  ti.hinst = textModule;
  ti.lpszText = text;
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  if (m_hWnd == NULL || pWnd == NULL) return;
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  if (m_hWnd == NULL || pWnd == NULL) return;
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // hinst stays NULL from FillInToolInfo, so this is read as a string and not as a resource ID.
  ti.lpszText = const_cast<LPSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  if (m_hWnd == NULL || pWnd == NULL) return;
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.hinst = AfxGetResourceHandle();
  ti.lpszText = MAKEINTRESOURCEA(nIDText);
  SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  if (m_hWnd == NULL || pWnd == NULL || lpRect == NULL) return;
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg) {
  // FillInToolInfo never sets TTF_SUBCLASS, so the control does not watch the tools' windows by
  // itself. Their mouse messages have to be passed in here for tips to appear.
  if (m_hWnd != NULL) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::Activate(BOOL bActivate) {
  if (m_hWnd != NULL) SendMessage(TTM_ACTIVATE, bActivate, 0);
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
  if (m_hWnd == NULL) return -1;
  // Returns the previous width, where -1 means that no limit was set. Setting a width also lets
  // long tips break into several lines.
  return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth));
}

int CToolTipCtrl::GetToolCount() const {
  if (m_hWnd == NULL) return 0;
  // The global function is called because CWnd::SendMessage is not const.
  return static_cast<int>(::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

void CToolTipCtrl::SetDelayTime(UINT nDelay) {
  // TTDT_AUTOMATIC derives all three delays from one value in milliseconds: 500 gives 500 before
  // the tip shows, 5000 while it stays and 100 between neighbouring tools.
  if (m_hWnd != NULL) SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay));
}

void CToolTipCtrl::Pop() {
  if (m_hWnd != NULL) SendMessage(TTM_POP, 0, 0);
}
