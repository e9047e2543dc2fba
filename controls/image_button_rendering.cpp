// CImageButton's face: a copy of the parent's face under the button, then the picture for the
// state through its mask. Nothing else is ever drawn: no frame, no focus mark, no caption.
#include "image_button.h"

void CImageButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  // Selection and focus changes repaint the whole face too, so itemAction is not consulted.
  isPressed = (item->itemState & ODS_SELECTED) != 0;
  dc->SetBkMode(TRANSPARENT);

  // The copy is used whether or not DrawTransparent was called, and no border is drawn
  // whatever drawBorder says: a button that has not been configured yet looks like one that
  // has, rather than flashing a different face.
  CopyParentBackground(dc);

  if (bitmaps[IN].image != NULL) {
    // The masked blit turns transparent mask bits into this colour and leaves the text colour
    // (the context's default black) for the opaque ones.
    dc->SetBkColor(RGB(255, 255, 255));
    PaintBitmap(dc, item->rcItem, isPressed);
  }
}

void CImageButton::CopyParentBackground(CDC* dc) {
  CWnd* parent = GetParent();
  if (parent == NULL) {
    return;
  }
  CClientDC parentDC(parent);

  RECT client;
  GetClientRect(&client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  RECT source;
  GetWindowRect(&source);
  parent->ScreenToClient(&source);

  if (backgroundDC.GetSafeHdc() == NULL) {
    // Read the parent once; every later paint reuses the copy, so the parent never has to
    // repaint for the button's sake.
    if (!backgroundDC.CreateCompatibleDC(&parentDC)) {
      return;
    }
    if (!backgroundBitmap.CreateCompatibleBitmap(&parentDC, width, height)) {
      DropBackgroundCopy();
      return;
    }
    previousBackgroundBitmap = backgroundDC.SelectObject(&backgroundBitmap);
    backgroundDC.BitBlt(0, 0, width, height, &parentDC, source.left, source.top, SRCCOPY);
  }

  dc->BitBlt(0, 0, width, height, &backgroundDC, 0, 0, SRCCOPY);
}
