// CImageButton's pictures: installing a bitmap pair with masks made once, and painting the
// picture for a state through its mask.
#include "image_button.h"

#include "scoped_memory_dc.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

int CImageButton::SetBitmaps(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut,
                             COLORREF transparentOut) {
  FreeImages(TRUE);

  if (bitmapIn == NULL) {
    // Without an IN picture an OUT picture is never stored: bitmapOut stays the caller's.
    InvalidateWhole();
    return ImageButtonOk;
  }

  // Each slot is stored before it is examined, so that a failure below deletes exactly the
  // handles taken over so far: a failing IN picture leaves bitmapOut with the caller.
  const struct {
    int slot;
    HBITMAP bitmap;
    COLORREF transparent;
  } pictures[] = {{IN, bitmapIn, transparentIn}, {OUT, bitmapOut, transparentOut}};

  for (const auto& picture : pictures) {
    if (picture.bitmap == NULL) {
      continue;
    }
    BitmapRecord& record = bitmaps[picture.slot];
    record.image = picture.bitmap;
    record.transparent = picture.transparent;

    BITMAP description = {};
    if (::GetObjectA(record.image, sizeof(description), &description) == 0) {
      FreeImages(TRUE);
      return ImageButtonBadImage;
    }
    record.cx = description.bmWidth;
    record.cy = description.bmHeight;

    record.mask = CreateMaskBitmap(record.image, record.cx, record.cy, record.transparent);
    if (record.mask == NULL) {
      FreeImages(TRUE);
      return ImageButtonMaskFailed;
    }
  }

  InvalidateWhole();
  return ImageButtonOk;
}

// Derives the mask of `bitmap` and blackens its transparent pixels, both once, so that a paint
// is two raster operations with no per-pixel work of ours. The blackening is what lets the
// SRCPAINT of a paint add nothing where the background must show.
HBITMAP CImageButton::CreateMaskBitmap(HBITMAP bitmap, int cx, int cy, COLORREF transparent) {
  HBITMAP mask = ::CreateBitmap(cx, cy, 1, 1, NULL);
  if (mask == NULL) {
    return NULL;
  }

  {
    ScopedMemoryDC imageDC(NULL, bitmap);
    ScopedMemoryDC maskDC(NULL, mask);
    if (imageDC.ready() && maskDC.ready()) {
      // Colour to monochrome: pixels equal to the source's background colour become 1.
      ::SetBkColor(imageDC.get(), transparent);
      ::BitBlt(maskDC.get(), 0, 0, cx, cy, imageDC.get(), 0, 0, SRCCOPY);

      // Monochrome to colour: 1 bits take the destination's background colour (black), 0 bits
      // its text colour (white); the AND then clears exactly the transparent pixels.
      ::SetTextColor(imageDC.get(), kWhite);
      ::SetBkColor(imageDC.get(), kBlack);
      ::BitBlt(imageDC.get(), 0, 0, cx, cy, maskDC.get(), 0, 0, SRCAND);
      return mask;
    }
  }

  // Without its contexts the mask would be blank and the picture unblackened; report it as a
  // mask that could not be made rather than paint garbage.
  ::DeleteObject(mask);
  return NULL;
}

RECT CImageButton::PlaceImage(const RECT& itemRect, BOOL pressed) const {
  // Every code paints from the item's top-left corner; only the pressed shift moves it.
  RECT image = itemRect;
  if (pressed) {
    image.left += pressedOffsetX;
    image.right += pressedOffsetX;
    image.top += pressedOffsetY;
    image.bottom += pressedOffsetY;
  }
  return image;
}

void CImageButton::PaintBitmap(CDC* dc, const RECT& itemRect, BOOL pressed) {
  const BitmapRecord& record = (pressed || mouseOver)        ? bitmaps[IN]
                               : bitmaps[OUT].image != NULL ? bitmaps[OUT]
                                                            : bitmaps[IN];
  if (record.image == NULL) {
    return;
  }
  const RECT image = PlaceImage(itemRect, pressed);

  // Declared in this order so that the mask context goes first on the way out.
  ScopedMemoryDC imageDC(dc->GetSafeHdc(), record.image);
  ScopedMemoryDC maskDC(NULL, record.mask);
  if (!imageDC.ready() || !maskDC.ready()) {
    return;
  }
  // The mask's 1 bits become the DC's background colour (white: keep what is there), its 0
  // bits the text colour (black: clear for the picture); the OR then writes the picture.
  ::BitBlt(dc->GetSafeHdc(), image.left, image.top, record.cx, record.cy, maskDC.get(), 0, 0, SRCAND);
  ::BitBlt(dc->GetSafeHdc(), image.left, image.top, record.cx, record.cy, imageDC.get(), 0, 0, SRCPAINT);
}
