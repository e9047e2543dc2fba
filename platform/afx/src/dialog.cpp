// CDialog: a window made from a dialog template by the platform's dialog manager, bound to its
// object when the manager first calls the dialog procedure (WM_INITDIALOG) and subclassed, so
// that every later message reaches the message map and Default() runs the dialog manager's
// own processing. DoModal runs the framework's modal loop (modal_loop.cpp).
#include <afxwin.h>

#include <string.h>

namespace {

WORD ReadWord(const BYTE* p) {
  WORD value;
  memcpy(&value, p, sizeof(value));
  return value;
}

// Whether the template asks for position 0, 0; the framework then centres the dialog. The
// extended form starts with version 1 and the signature 0xFFFF.
bool TemplateAtOrigin(const void* dialogTemplate) {
  const BYTE* bytes = static_cast<const BYTE*>(dialogTemplate);
  const bool extended = ReadWord(bytes) == 1 && ReadWord(bytes + 2) == 0xFFFF;
  const size_t xOffset = extended ? 18 : 10;
  return ReadWord(bytes + xOffset) == 0 && ReadWord(bytes + xOffset + 2) == 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BOOL CDialog::InitModalIndirect(const void* lpDialogTemplate, CWnd* pParentWnd) {
  if (lpDialogTemplate == NULL) return FALSE;
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  return TRUE;
}

const void* CDialog::LoadTemplate() const {
  if (m_lpDialogTemplate != NULL) return m_lpDialogTemplate;
  if (m_lpszTemplateName == NULL) return NULL;
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = ::FindResourceA(module, m_lpszTemplateName, RT_DIALOG);
  if (resource == NULL) return NULL;
  HGLOBAL loaded = ::LoadResource(module, resource);
  return loaded != NULL ? ::LockResource(loaded) : NULL;
}

BOOL CDialog::CreateFromTemplate(const void* lpTemplate, HWND hWndOwner) {
  m_bTemplateAtOrigin = TemplateAtOrigin(lpTemplate);
  HWND hWnd = ::CreateDialogIndirectParamA(AfxGetInstanceHandle(),
                                           static_cast<LPCDLGTEMPLATEA>(lpTemplate), hWndOwner,
                                           &AfxDlgProc, reinterpret_cast<LPARAM>(this));
  if (hWnd == NULL) {
    // Bound during WM_INITDIALOG and then refused by the dialog manager: let the handle go.
    if (m_hWnd != NULL && !::IsWindow(m_hWnd)) Detach();
    return FALSE;
  }
  if (m_hWnd == NULL) SubclassWindow(hWnd);  // a dialog manager that skipped WM_INITDIALOG
  return m_hWnd == hWnd;
}

INT_PTR CDialog::DoModal() {
  if (m_hWnd != NULL) return -1;
  const void* dialogTemplate = LoadTemplate();
  if (dialogTemplate == NULL) return -1;

  CWnd* owner = GetSafeOwner(m_pParentWnd);
  HWND hWndOwner = owner != NULL ? owner->m_hWnd : NULL;
  BOOL ownerDisabled = FALSE;
  if (hWndOwner != NULL && ::IsWindowEnabled(hWndOwner)) {
    ::EnableWindow(hWndOwner, FALSE);
    ownerDisabled = TRUE;
  }

  m_nModalResult = -1;
  m_bContinueModal = TRUE;
  if (CreateFromTemplate(dialogTemplate, hWndOwner)) {
    if (m_bContinueModal) RunModalLoop(MLF_SHOWONIDLE);
  }
  m_bContinueModal = FALSE;

  // The owner comes back before the dialog goes, so that activation returns to it rather than
  // to some other program's window, whether or not hiding the dialog moves activation on.
  if (ownerDisabled) ::EnableWindow(hWndOwner, TRUE);
  if (m_hWnd != NULL) {
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  if (hWndOwner != NULL && m_hWnd != NULL && ::GetActiveWindow() == m_hWnd) {
    ::SetActiveWindow(hWndOwner);
  }
  DestroyWindow();
  return m_nModalResult;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  m_pParentWnd = pParentWnd;
  const void* dialogTemplate = LoadTemplate();
  return dialogTemplate != NULL && CreateIndirect(dialogTemplate, pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDHelp = nIDTemplate;
  return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(const void* lpDialogTemplate, CWnd* pParentWnd) {
  if (m_hWnd != NULL || lpDialogTemplate == NULL) return FALSE;
  m_pParentWnd = pParentWnd;
  CWnd* owner = GetSafeOwner(pParentWnd);
  return CreateFromTemplate(lpDialogTemplate, owner != NULL ? owner->m_hWnd : NULL);
}

void CDialog::EndDialog(int nResult) {
  if (m_bContinueModal || m_bInModalLoop) {
    EndModalLoop(nResult);
  } else if (m_hWnd != NULL) {
    ::EndDialog(m_hWnd, nResult);
  }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  CRect before;
  ::GetWindowRect(m_hWnd, &before);
  const BOOL result = OnInitDialog();
  if (m_hWnd != NULL && m_bTemplateAtOrigin) {
    CRect after;
    ::GetWindowRect(m_hWnd, &after);
    // A dialog that placed itself keeps its place.
    if (after.TopLeft() == before.TopLeft()) CenterWindow();
  }
  return result;
}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    // A control the data exchange names is missing: the dialog cannot work.
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl != NULL) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID, 0); }

DWORD CDialog::GetDefID() const {
  return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // The dialog manager's keyboard handling (Tab, Enter, Escape, mnemonics) for keys aimed at
  // this dialog or its controls; it runs after the controls' own PreTranslateMessage.
  if (m_hWnd == NULL || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode) {
  if (CWnd::OnCmdMsg(nID, nCode)) return TRUE;
  // A plain command the dialog does not handle goes on to the application (ID_HELP, say).
  if (nCode != 0) return FALSE;
  CWinApp* app = AfxGetApp();
  return app != NULL && app->OnCmdMsg(nID, nCode);
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
  // Already bound: this is the default processing of the WM_INITDIALOG being handled.
  if (dialog == NULL || dialog->m_hWnd != NULL) return FALSE;
  if (!dialog->SubclassWindow(hWnd)) return FALSE;
  return static_cast<INT_PTR>(AfxCallWndProc(dialog, hWnd, WM_INITDIALOG, wParam, lParam));
}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndControl = m_pDlgWnd != NULL ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : NULL;
  if (hWndControl == NULL) Fail();
  return hWndControl;
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd != NULL) return;
  HWND hWndControl = pDX->PrepareCtrl(nIDC);
  if (hWndControl == NULL) return;
  if (!rControl.SubclassWindow(hWndControl)) pDX->Fail();
}
