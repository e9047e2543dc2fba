// CDialog: a dialog built from a template in the resources (or in memory), run modally by
// DoModal with the framework's own message loop, and CDataExchange/DDX_Control, which binds a
// member object to a control of the template.
#pragma once

#include "afx/wnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  ~CDialog() override;

  // A template held in memory instead of the resources; it must outlive DoModal.
  BOOL InitModalIndirect(const void* lpDialogTemplate, CWnd* pParentWnd = NULL);

  // Creates the window, runs OnInitDialog and the modal loop until EndDialog, and returns the
  // code given to EndDialog (-1 when the window could not be created). The owner (the parent
  // given, else the main window) is disabled meanwhile and enabled again before the dialog's
  // window is destroyed.
  virtual INT_PTR DoModal();
  // Modeless use.
  BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  BOOL CreateIndirect(const void* lpDialogTemplate, CWnd* pParentWnd = NULL);

  void EndDialog(int nResult);
  // Runs the data exchange (controls to members) and answers TRUE: the dialog manager then
  // gives the focus to the first tab stop. A template placed at 0, 0 is centred afterwards,
  // over the owner or in the work area, unless the window was moved meanwhile.
  virtual BOOL OnInitDialog();
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT nID);
  DWORD GetDefID() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode) override;

 protected:
  // IDOK: data exchange back to the members, then EndDialog(IDOK). IDCANCEL: EndDialog(IDCANCEL).
  virtual void OnOK();
  virtual void OnCancel();

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 public:
  LPCSTR m_lpszTemplateName = NULL;
  UINT m_nIDHelp = 0;
  const void* m_lpDialogTemplate = NULL;
  CWnd* m_pParentWnd = NULL;

 private:
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
  using CWnd::Create;
  const void* LoadTemplate() const;
  BOOL CreateFromTemplate(const void* lpTemplate, HWND hWndOwner);
  BOOL m_bTemplateAtOrigin = FALSE;
};

// The dialog procedure of every CDialog window: it binds the object at WM_INITDIALOG and leaves
// everything else to the message map (the window itself is subclassed).
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
  CWnd* m_pDlgWnd;
  BOOL m_bFailed = FALSE;  // a control named by the exchange was missing

  HWND PrepareCtrl(int nIDC);  // the dialog's control nIDC, or null (and m_bFailed)
  void Fail() { m_bFailed = TRUE; }
};

// Binds rControl to the dialog's control nIDC (once: later exchanges leave it alone).
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
