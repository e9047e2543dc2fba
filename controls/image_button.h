// CImageButton: an owner-drawn push button that shows one of two pictures over a copy of its
// parent's face, lights up under the pointer, carries a tooltip and opens a target when clicked.
//
// The launcher hands each button its pictures once, before its window is first shown:
//
//   button.DrawTransparent(FALSE);
//   button.SetBitmaps(hoverBitmap, RGB(255, 255, 255), normalBitmap, RGB(255, 255, 255));
//   button.SetAlign(3, FALSE);
//   button.SetPressedStyle(1, FALSE);
//   button.SizeToContent();
//   button.SetDrawBorder(FALSE, FALSE);
//   button.SetLaunchTarget(path);
//   button.SetTooltipText(text, TRUE);
//
// The bitmaps belong to the button from then on; the caller deletes neither of them.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

// The real Windows headers define IN and OUT as empty parameter annotations; they would erase
// the names of the two picture slots below.
#ifdef IN
#undef IN
#endif
#ifdef OUT
#undef OUT
#endif

// One picture of the button. A cleared record is all zero.
struct BitmapRecord {
  HBITMAP image;          // colour bitmap; its transparent pixels were turned black at installation
  LONG cx;                // size of `image` as the platform reported it at installation
  LONG cy;
  HBITMAP mask;           // 1-bpp, cx x cy: 1 where `image` had the transparent colour
  COLORREF transparent;
};

// Results of the setters. 3 and 5 are not assigned.
enum ImageButtonResult {
  ImageButtonOk = 0,
  ImageButtonBadImage = 1,         // the platform gave no description of a bitmap
  ImageButtonMaskFailed = 2,       // a mask bitmap could not be created
  ImageButtonBadAlign = 4,         // alignment code above 3
  ImageButtonBadPressedStyle = 6,  // pressed style other than 0 and 1
};

class CImageButton : public CButton {
 public:
  // Slots of `bitmaps`: IN while hovered or pressed, OUT otherwise.
  enum BitmapSlot { IN = 0, OUT = 1 };

  // The low five style bits hold the button type.
  static constexpr DWORD kButtonTypeBits = 0x1F;

  CImageButton();
  ~CImageButton() override;

  // Paint over a copy of the parent's face. The copy is dropped here and taken again at the
  // next paint; `repaint` only asks for that paint to come soon.
  void DrawTransparent(BOOL repaint);

  // Takes ownership of the bitmaps and makes their masks, once. On a failure everything taken
  // over so far is deleted and the button holds no pictures; a `bitmapOut` not yet taken over
  // (null `bitmapIn`, or a failing IN picture) stays the caller's.
  int SetBitmaps(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut, COLORREF transparentOut);

  int SetAlign(BYTE align, BOOL repaint);           // 0..3, else ImageButtonBadAlign
  int SetPressedStyle(BYTE style, BOOL repaint);    // 0: one right, one down; 1: two down
  BOOL SizeToContent();                             // window to the IN picture's size
  int SetDrawBorder(BOOL enable, BOOL repaint);
  int SetLaunchTarget(LPCSTR target);               // null: no target; cut to 259 bytes
  void SetTooltipText(LPCSTR text, BOOL activate);  // null: nothing at all

  // Overrides of the class library's hooks; public as in the base classes.
  BOOL PreTranslateMessage(MSG* msg) override;
  void PreSubclassWindow() override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  // Paints the picture for the state through its mask. The caller has set the DC's background
  // colour to white and left its text colour black; the masked blit depends on both.
  virtual void PaintBitmap(CDC* dc, const RECT& itemRect, BOOL pressed);

  // Every repaint the control asks for covers its whole client area, background erased.
  void InvalidateWhole();
  void InitToolTip();
  void FreeImages(BOOL release);
  // Lets go of the copy of the parent's face; the next paint takes a new one.
  void DropBackgroundCopy();
  void CancelHover();
  void CopyParentBackground(CDC* dc);
  HBITMAP CreateMaskBitmap(HBITMAP bitmap, int cx, int cy, COLORREF transparent);
  RECT PlaceImage(const RECT& itemRect, BOOL pressed) const;

  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg void OnKillFocus(CWnd* newFocus);
  afx_msg void OnCancelMode();
  afx_msg void OnSysColorChange();
  afx_msg UINT OnGetDlgCode();
  afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  afx_msg BOOL OnClicked();
  DECLARE_MESSAGE_MAP()

  int pressedOffsetX;
  int pressedOffsetY;
  BOOL mouseOver;
  BOOL drawTransparent;  // recorded; every face is painted over the copy either way
  BOOL isPressed;
  BOOL isDefault;
  BYTE align;
  BOOL drawBorder;       // recorded; no border is ever drawn
  CToolTipCtrl toolTip;
  CDC backgroundDC;
  CBitmap backgroundBitmap;
  CGdiObject* previousBackgroundBitmap;
  char launchTarget[MAX_PATH];
  BitmapRecord bitmaps[2];
};
