// CWnd's window operations (thin calls of the API on m_hWnd), centring, and the default typed
// handlers, each of which runs the default processing of its message.
#include <afxwin.h>

// The lookup reaches this table after those of the derived classes, so a class with its own
// WM_HELP entry replaces OnHelpRequest.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_MESSAGE(WM_HELP, &CWnd::OnHelpRequest)
END_MESSAGE_MAP()

DWORD CWnd::GetStyle() const {
  return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Shared by the normal and extended styles; index chooses which. FALSE means either that there is
// no window or that the bits were already as asked, so callers can't tell the two apart.
BOOL ModifyStyleBits(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  if (hWnd == NULL) return FALSE;
  const DWORD style = static_cast<DWORD>(::GetWindowLongA(hWnd, index));
  // Removal comes first, so a bit named in both masks ends up set: 0x5 with 0x1 removed and 0x3
  // added gives 0x7.
  const DWORD newStyle = (style & ~dwRemove) | dwAdd;
  if (style == newStyle) return FALSE;
  ::SetWindowLongA(hWnd, index, static_cast<LONG>(newStyle));
  // Windows caches frame data, so a change to borders or caption shows only when the caller passes
  // SWP_FRAMECHANGED. With 0 the bits change and nothing else happens.
  if (nFlags != 0) {
    // Only what nFlags asks for (a frame recalculation, typically): no move, size or z-order.
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  }
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleBits(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  // A null pWndInsertAfter becomes NULL, which is HWND_TOP: unless nFlags has SWP_NOZORDER, the
  // window moves to the top of the z-order.
  return ::SetWindowPos(m_hWnd, pWndInsertAfter != NULL ? pWndInsertAfter->m_hWnd : NULL, x, y, cx,
                        cy, nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  // lpRect is read unchecked and must not be null. The API wants a size, so right and bottom are
  // turned into width and height.
  MoveWindow(lpRect->left, lpRect->top, CRect(lpRect).Width(), CRect(lpRect).Height(), bRepaint);
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent) {
  HWND hWnd = pParent != NULL ? pParent->m_hWnd : NULL;
  // Only a null pParent falls back to the main window. A pParent that has no window yet gives a
  // NULL result.
  if (pParent == NULL) {
    CWnd* main = AfxGetMainWnd();
    hWnd = main != NULL ? main->m_hWnd : NULL;
  }
  // An owner is always a top-level window.
  while (hWnd != NULL && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
    hWnd = ::GetParent(hWnd);
  }
  // The result may be a temporary wrapper, so use it at once and don't store it.
  return hWnd != NULL ? CWnd::FromHandle(hWnd) : NULL;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  if (m_hWnd == NULL) return;
  const bool child = (GetStyle() & WS_CHILD) != 0;
  // Without an alternate, a child is centred on its parent and a popup on its owner, which may be
  // NULL.
  HWND hWndCenter = pAlternateOwner != NULL ? pAlternateOwner->m_hWnd
                                            : (child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
  CRect window;
  ::GetWindowRect(m_hWnd, &window);
  CRect area;
  CRect center;
  if (child) {
    // Within the parent's client area, in its coordinates.
    HWND parent = ::GetParent(m_hWnd);
    ::GetClientRect(parent, &area);
    // NULL here when the alternate owner has no window; the parent's client area then serves for
    // both centring and limits.
    if (hWndCenter != NULL) {
      ::GetClientRect(hWndCenter, &center);
      ::MapWindowPoints(hWndCenter, parent, reinterpret_cast<POINT*>(&center), 2);
    } else {
      center = area;
    }
  } else {
    // Over the owner when it is shown and not minimised, else over the work area; kept inside
    // the work area either way.
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    if (hWndCenter != NULL && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter)) {
      ::GetWindowRect(hWndCenter, &center);
    } else {
      center = area;
    }
  }
  // Midpoint less half the size: a centre from 100 to 500 and a width of 200 give 300 - 100 = 200.
  int left = (center.left + center.right) / 2 - window.Width() / 2;
  int top = (center.top + center.bottom) / 2 - window.Height() / 2;
  if (left + window.Width() > area.right) left = area.right - window.Width();
  // The left limit is applied after the right one, so a window too wide for the area keeps its
  // left edge in view. With an area from 0 to 800 and a width of 1000, left goes from -100 to -200
  // and then to 0. The top is handled in the same order, which keeps the caption reachable.
  if (left < area.left) left = area.left;
  if (top + window.Height() > area.bottom) top = area.bottom - window.Height();
  if (top < area.top) top = area.top;
  ::SetWindowPos(m_hWnd, NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

// A RECT stores left, top, right and bottom in sequence, so each corner can be converted in place
// as a POINT.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
// Returns the window that had the focus before, or NULL. Like the other lookups below, it goes
// through FromHandle: an unattached window gets a temporary wrapper, which is gone after the next
// idle pass.
CWnd* CWnd::SetFocus() { return CWnd::FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return CWnd::FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return CWnd::FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return CWnd::FromHandle(::GetCapture()); }
// For a popup the system answers with its owner, so the result isn't necessarily a containing
// window.
CWnd* CWnd::GetParent() const { return CWnd::FromHandle(::GetParent(m_hWnd)); }
// GW_OWNER gives NULL for a child window, which has a parent but no owner.
CWnd* CWnd::GetOwner() const { return CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

// Climbs until a window lacks WS_CHILD, so a top-level window returns itself. Owners are not
// followed.
CWnd* CWnd::GetTopLevelParent() const {
  HWND hWnd = m_hWnd;
  while (hWnd != NULL && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0) hWnd = ::GetParent(hWnd);
  return CWnd::FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// With bRevert TRUE the system restores the standard menu and returns NULL, so there is no CMenu
// to use.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  // The result is the icon that was replaced. The window does not destroy it, so whoever created
  // it still has to.
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
  return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  // nMaxCount includes the terminating zero; longer text is cut to fit.
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
  // The length leaves out the terminator, hence the + 1 in the copy.
  const int length = ::GetWindowTextLengthA(m_hWnd);
  ::GetWindowTextA(m_hWnd, rString.GetBuffer(length), length + 1);
  // The reported length can exceed what was copied, so no length is passed on and the string is
  // measured afresh.
  rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returns only after the receiver has handled the message. For a subclassed window that is a
  // nested AfxCallWndProc, which saves and restores the current message around it.
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returns before the message is handled, so lParam must not point to the caller's locals.
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

// ---- Default handlers -------------------------------------------------------------------

void CWnd::OnPaint() { Default(); }
// The parameters here and below are unnamed because Default() replays the message recorded by
// AfxCallWndProc. An override that passes changed arguments to its base handler therefore does not
// alter the default processing, and calling one outside its own message replays whatever message
// is current.
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
// The system's default for WM_CLOSE destroys the window, so an override that wants to keep it open
// must not call this.
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
// The object is still bound to its window here; AfxCallWndProc detaches it after WindowProc
// returns and then calls PostNcDestroy. An object that deletes itself must do so there, since
// deleting it here would leave that code using a dead pointer.
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
// OnWndMsg offers the message to the child's object first, so the parent's handler runs only if
// the child did not take it. The brush returned paints the control's background.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

LRESULT CWnd::OnHelpRequest(WPARAM, LPARAM) {
  // Help is the application's business: the main window routes ID_HELP on to it.
  CWnd* main = AfxGetMainWnd();
  // Without a main window there is nobody to route to, so the message gets its default processing.
  if (main == NULL || main->m_hWnd == NULL) return Default();
  // The zero lParam makes OnCommand treat this as a menu command, with notification code 0 and no
  // control to notify.
  main->SendMessage(WM_COMMAND, ID_HELP, 0);
  return TRUE;
}
