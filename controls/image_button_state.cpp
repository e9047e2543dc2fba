// CImageButton's state and settings: construction, the takeover of the button window, the
// setters, the tooltip, and the release of everything the button owns.
#include "image_button.h"

#include <commctrl.h>
#include <mbstring.h>
#include <string.h>

namespace {

constexpr int kTipWidth = 400;
constexpr UINT_PTR kToolId = 1;

}  // namespace

CImageButton::CImageButton()
    : pressedOffsetX(0),
      pressedOffsetY(0),
      mouseOver(FALSE),
      drawTransparent(FALSE),
      isPressed(FALSE),
      isDefault(FALSE),
      align(0),
      drawBorder(TRUE),
      previousBackgroundBitmap(NULL) {
  SetPressedStyle(0, FALSE);
  FreeImages(FALSE);
  SetLaunchTarget(NULL);
}

CImageButton::~CImageButton() {
  FreeImages(TRUE);
  DropBackgroundCopy();
  if (toolTip.GetSafeHwnd() != NULL) {
    toolTip.DestroyWindow();
  }
}

void CImageButton::PreSubclassWindow() {
  const DWORD style = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
  if ((style & kButtonTypeBits) == BS_DEFPUSHBUTTON) {
    isDefault = TRUE;
  }
  // The platform keeps pressing, focus and clicking; only the face becomes ours.
  ModifyStyle(kButtonTypeBits, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

void CImageButton::InvalidateWhole() {
  // Before the window exists there is nothing to repaint (a null window would mean all of them).
  if (m_hWnd != NULL) {
    ::InvalidateRect(m_hWnd, NULL, TRUE);
  }
}

void CImageButton::DrawTransparent(BOOL repaint) {
  drawTransparent = TRUE;
  DropBackgroundCopy();
  if (repaint) {
    InvalidateWhole();
  }
}

void CImageButton::DropBackgroundCopy() {
  // The copy's bitmap must leave its context before it can be deleted.
  if (backgroundDC.GetSafeHdc() != NULL && previousBackgroundBitmap != NULL) {
    CDC::SelectGdiObject(backgroundDC.GetSafeHdc(), previousBackgroundBitmap->GetSafeHandle());
  }
  previousBackgroundBitmap = NULL;
  backgroundBitmap.DeleteObject();
  backgroundDC.DeleteDC();
}

int CImageButton::SetAlign(BYTE newAlign, BOOL repaint) {
  if (newAlign > 3) {
    return ImageButtonBadAlign;
  }
  align = newAlign;
  if (repaint) {
    InvalidateWhole();
  }
  return ImageButtonOk;
}

int CImageButton::SetPressedStyle(BYTE style, BOOL repaint) {
  static constexpr struct {
    int x;
    int y;
  } kOffsets[] = {
      {1, 1},  // 0: one pixel right and one down
      {0, 2},  // 1: two pixels down
  };
  if (style >= sizeof(kOffsets) / sizeof(kOffsets[0])) {
    return ImageButtonBadPressedStyle;
  }
  pressedOffsetX = kOffsets[style].x;
  pressedOffsetY = kOffsets[style].y;
  if (repaint) {
    InvalidateWhole();
  }
  return ImageButtonOk;
}

int CImageButton::SetDrawBorder(BOOL enable, BOOL repaint) {
  drawBorder = enable;
  if (repaint) {
    InvalidateWhole();
  }
  return ImageButtonOk;
}

BOOL CImageButton::SizeToContent() {
  if (bitmaps[IN].image == NULL) {
    return FALSE;
  }
  // Always the IN picture's size, even where the OUT picture differs: the hover look decides.
  return SetWindowPos(NULL, -1, -1, bitmaps[IN].cx, bitmaps[IN].cy,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

int CImageButton::SetLaunchTarget(LPCSTR target) {
  memset(launchTarget, 0, sizeof(launchTarget));
  if (target != NULL) {
    // One byte short of the buffer, so the zero from the memset always terminates it.
    _mbsnbcpy(reinterpret_cast<unsigned char*>(launchTarget),
              reinterpret_cast<const unsigned char*>(target), sizeof(launchTarget) - 1);
  }
  return ImageButtonOk;
}

void CImageButton::InitToolTip() {
  if (toolTip.GetSafeHwnd() != NULL) {
    return;
  }
  // A failure is left silent: the next call tries again, and until then nothing is sent.
  toolTip.Create(this, 0);
  if (toolTip.GetSafeHwnd() == NULL) {
    return;
  }
  ::SendMessageA(toolTip.GetSafeHwnd(), TTM_ACTIVATE, FALSE, 0);
  ::SendMessageA(toolTip.GetSafeHwnd(), TTM_SETMAXTIPWIDTH, 0, kTipWidth);
}

void CImageButton::SetTooltipText(LPCSTR text, BOOL activate) {
  if (text == NULL) {
    return;
  }
  InitToolTip();
  if (toolTip.GetSafeHwnd() == NULL) {
    return;
  }
  // The tool is added once, with the client area of this moment; a later resize of the
  // button leaves it as it is.
  if (::SendMessageA(toolTip.GetSafeHwnd(), TTM_GETTOOLCOUNT, 0, 0) == 0) {
    RECT client;
    GetClientRect(&client);
    toolTip.AddTool(this, text, &client, kToolId);
  }
  toolTip.UpdateTipText(text, this, kToolId);
  ::SendMessageA(toolTip.GetSafeHwnd(), TTM_ACTIVATE, activate, 0);
}

void CImageButton::FreeImages(BOOL release) {
  if (release) {
    const HBITMAP owned[] = {bitmaps[IN].image, bitmaps[OUT].image, bitmaps[IN].mask,
                             bitmaps[OUT].mask};
    for (HBITMAP handle : owned) {
      if (handle != NULL) {
        ::DeleteObject(handle);
      }
    }
  }
  memset(bitmaps, 0, sizeof(bitmaps));
}
