// CButton: the platform's button control. An owner-drawn button paints itself in DrawItem,
// which the parent's draw request reaches through reflection.
#pragma once

#include "afx/wnd.h"

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  CButton() = default;
  ~CButton() override = default;

  // Creates the BUTTON window as a child of pParentWnd with control ID nID; PreSubclassWindow
  // has run when it returns TRUE.
  virtual BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  UINT GetState() const;
  void SetState(BOOL bHighlight);
  int GetCheck() const;
  void SetCheck(int nCheck);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

  // The owner-draw request of a BS_OWNERDRAW button; the default draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  using CWnd::Create;
};
