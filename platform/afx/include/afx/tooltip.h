// CToolTipCtrl: the common tooltip control, as a popup owned by the window it serves.
#pragma once

#include <commctrl.h>

#include "afx/wnd.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl() override = default;

  // A TOOLTIPS_CLASS popup owned by pParentWnd; dwStyle adds to WS_POPUP.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

  // A tool of pWnd: with nIDTool 0 the tool is pWnd's whole window (and lpRectTool is ignored),
  // otherwise the rectangle lpRectTool of pWnd's client area (its whole client area for null).
  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACKA, LPCRECT lpRectTool = NULL,
               UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  void RelayEvent(LPMSG lpMsg);
  void Activate(BOOL bActivate);
  int SetMaxTipWidth(int iWidth);
  int GetToolCount() const;
  void SetDelayTime(UINT nDelay);
  void Pop();

 private:
  using CWnd::Create;
  void FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
  // The text is a string, or a string resource of `textModule` by MAKEINTRESOURCE number.
  BOOL AddToolWithText(CWnd* pWnd, HINSTANCE textModule, LPSTR text, LPCRECT lpRectTool, UINT_PTR nIDTool);
};
