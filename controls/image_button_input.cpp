// CImageButton's reactions to input: hover tracking, the tooltip relay, the default-button
// bookkeeping of the dialog manager, and opening the target when clicked.
#include "image_button.h"
#include "target_case.h"

#include <commctrl.h>
#include <shellapi.h>
#include <string.h>

void LowerCaseSingleByteLetters(char* text) {
  unsigned char* byte = reinterpret_cast<unsigned char*>(text);
  while (*byte != 0) {
    if (*byte >= 0x81 && *byte <= 0xFE) {
      ++byte;
      if (*byte == 0) {
        break;
      }
    } else if (*byte >= 'A' && *byte <= 'Z') {
      *byte = static_cast<unsigned char>(*byte + ('a' - 'A'));
    }
    ++byte;
  }
}

BEGIN_MESSAGE_MAP(CImageButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, &CImageButton::OnMouseLeave)
  ON_WM_KILLFOCUS()
  ON_WM_CANCELMODE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_GETDLGCODE()
  ON_MESSAGE(BM_SETSTYLE, &CImageButton::OnSetStyle)
  ON_MESSAGE(BM_SETCHECK, &CImageButton::OnSetCheck)
  ON_MESSAGE(BM_GETCHECK, &CImageButton::OnGetCheck)
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CImageButton::OnClicked)
END_MESSAGE_MAP()

void CImageButton::CancelHover() {
  // The leave request stays with the platform; a stray WM_MOUSELEAVE lands here and is a no-op.
  if (mouseOver) {
    mouseOver = FALSE;
    InvalidateWhole();
  }
}

void CImageButton::OnMouseMove(UINT flags, CPoint point) {
  Default();

  POINT screen = {point.x, point.y};
  ::ClientToScreen(m_hWnd, &screen);
  const HWND under = ::WindowFromPoint(screen);

  // A pointer that arrives with the left button held (a drag from elsewhere, or back onto a
  // button pressed earlier) shows IN only through the pressed state, not by hovering.
  if ((flags & MK_LBUTTON) != 0 && !mouseOver) {
    return;
  }
  if (under == m_hWnd) {
    if (mouseOver) {
      return;
    }
    mouseOver = TRUE;
    InvalidateWhole();
    TRACKMOUSEEVENT leave = {};
    leave.cbSize = sizeof(leave);
    leave.dwFlags = TME_LEAVE;
    leave.hwndTrack = m_hWnd;
    _TrackMouseEvent(&leave);
  } else {
    // Another window (an overlapping one, a neighbouring button) or none is under the pointer.
    CancelHover();
  }
}

LRESULT CImageButton::OnMouseLeave(WPARAM, LPARAM) {
  CancelHover();
  return 0;
}

void CImageButton::OnKillFocus(CWnd* newFocus) {
  CButton::OnKillFocus(newFocus);
  CancelHover();
}

void CImageButton::OnCancelMode() {
  CButton::OnCancelMode();
  CancelHover();
}

void CImageButton::OnSysColorChange() {
  CButton::OnSysColorChange();
  // The parent's face may have changed with the colours; the next paint takes a new copy.
  DropBackgroundCopy();
  InvalidateWhole();
}

UINT CImageButton::OnGetDlgCode() {
  // The window is owner-drawn, but the dialog manager must go on treating it as a push button
  // that may be the default one.
  const UINT code = CButton::OnGetDlgCode();
  return code | (isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT CImageButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  switch (wParam & kButtonTypeBits) {
    case BS_DEFPUSHBUTTON:
      isDefault = TRUE;
      break;
    case BS_PUSHBUTTON:
      isDefault = FALSE;
      break;
    default:
      break;
  }
  // The dialog manager moves the default between push buttons by restyling them; the window
  // keeps its owner-drawn type and the default state lives in isDefault.
  return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(kButtonTypeBits)) | BS_OWNERDRAW, lParam);
}

LRESULT CImageButton::OnSetCheck(WPARAM, LPARAM) {
  return 0;
}

LRESULT CImageButton::OnGetCheck(WPARAM, LPARAM) {
  return BST_UNCHECKED;
}

HBRUSH CImageButton::CtlColor(CDC*, UINT) {
  // Every pixel of the face comes from DrawItem; the platform must fill nothing first.
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CImageButton::PreTranslateMessage(MSG* msg) {
  InitToolTip();
  if (toolTip.GetSafeHwnd() != NULL) {
    ::SendMessageA(toolTip.GetSafeHwnd(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
  }
  // The window never sees a double click: its second press is an ordinary one, so a double
  // click is two clicks and opens the target twice.
  if (msg->message == WM_LBUTTONDBLCLK) {
    msg->message = WM_LBUTTONDOWN;
  }
  return CButton::PreTranslateMessage(msg);
}

BOOL CImageButton::OnClicked() {
  SetFocus();
  if (launchTarget[0] != 0) {
    // In place: later clicks send the same text again.
    LowerCaseSingleByteLetters(launchTarget);

    SHELLEXECUTEINFOA request;
    memset(&request, 0, sizeof(request));
    request.cbSize = sizeof(request);
    request.fMask = SEE_MASK_FLAG_DDEWAIT;
    request.hwnd = NULL;
    request.lpVerb = "open";
    request.lpFile = launchTarget;
    request.lpParameters = NULL;
    request.lpDirectory = NULL;
    request.nShow = SW_SHOWNORMAL;
    // A failed launch is not reported; the click still reaches the parent.
    ::ShellExecuteExA(&request);
  }
  // Not consumed: the parent sees the click as well (the exit button closes the launcher so).
  return FALSE;
}
