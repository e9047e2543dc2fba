/*
 * Erases the dialog's background by copying in the face bitmap, once SetFace has made one.
 */
#include "image_button_fixture.h"

namespace tallix::testing {

BEGIN_MESSAGE_MAP(FaceDialog, CDialog)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL FaceDialog::OnEraseBkgnd(CDC* dc) {
  if (face_ == NULL) return CDialog::OnEraseBkgnd(dc);
  CRect client;
  GetClientRect(&client);
  HDC memory = CreateCompatibleDC(dc->GetSafeHdc());
  HGDIOBJ old = SelectObject(memory, face_);
  BitBlt(dc->GetSafeHdc(), 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
  // Leaves face_ selected nowhere, since SetFace or the destructor deletes it later.
  SelectObject(memory, old);
  DeleteDC(memory);
  return TRUE;
}

}  // namespace tallix::testing
