// The framework's modal loop and the pre-translation walk. Every message taken from the queue
// is first offered to PreTranslateMessage of its window's object and then of each parent up to
// the modal window (a dialog's own calls IsDialogMessage); only if none takes it is it
// translated and dispatched.
#include <afxwin.h>

#include "handle_map.h"

namespace {

// Messages after which the loop counts as idle again once the queue is empty. A mouse move
// that did not move and the paint and caret-blink traffic do not start another idle pass.
bool IsIdleMessage(const MSG& msg) {
  static POINT lastMousePosition = {-1, -1};
  static UINT lastMouseMessage = 0;
  if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
    if (msg.message == lastMouseMessage && msg.pt.x == lastMousePosition.x &&
        msg.pt.y == lastMousePosition.y) {
      return false;
    }
    lastMousePosition = msg.pt;
    lastMouseMessage = msg.message;
    return true;
  }
  return msg.message != WM_PAINT && msg.message != 0x0118;  // 0x0118: the system's caret timer
}

}  // namespace

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd != NULL && wnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

BOOL CWnd::ContinueModal() {
  // A modal window that was destroyed under the loop ends it, rather than leaving it waiting.
  return m_bContinueModal && m_hWnd != NULL && ::IsWindow(m_hWnd);
}

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_bContinueModal) {
    m_bContinueModal = FALSE;
    // Wakes a loop that is waiting for input, for an end requested from outside any message.
    if (m_hWnd != NULL) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
  }
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  m_bInModalLoop = TRUE;
  const HWND hWndModal = m_hWnd;
  bool shown = (GetStyle() & WS_VISIBLE) != 0;
  bool idle = true;
  MSG msg;
  while (ContinueModal()) {
    // Queue empty: show the window if it still is hidden, and let the temporaries go when no
    // handler further up the stack can be holding one.
    while (idle && !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      if (!shown && (dwFlags & MLF_SHOWONIDLE) != 0) {
        ::ShowWindow(hWndModal, SW_SHOWNORMAL);
        ::UpdateWindow(hWndModal);
        shown = true;
      }
      if (afx_internal::DispatchDepth() == 0) AfxFreeTempMaps();
      idle = false;
    }
    if (!ContinueModal()) break;
    if (!::GetMessageA(&msg, NULL, 0, 0)) {
      // WM_QUIT belongs to an outer loop: leave it in the queue for that one.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!WalkPreTranslateTree(hWndModal, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    if (IsIdleMessage(msg)) idle = true;
  }
  m_bInModalLoop = FALSE;
  return m_nModalResult;
}
