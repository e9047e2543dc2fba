// CWinApp and the framework's global accessors and message box.
#include <afxwin.h>

#include "handle_map.h"

namespace {

// A function-local static, so an application object defined at namespace scope in another source
// file can register from its constructor whatever the order of static initialisation.
CWinApp*& TheApp() {
  static CWinApp* app = NULL;
  return app;
}

// Null means no module was set; AfxGetResourceHandle then falls back to the instance handle.
HINSTANCE& ResourceModule() {
  static HINSTANCE module = NULL;
  return module;
}

// A box that names no icon gets the one that fits its buttons.
UINT WithDefaultIcon(UINT nType) {
  // An icon the caller chose is kept. Otherwise MB_YESNO (0x04) becomes 0x24 with the question
  // mark; button sets outside the cases below get no icon.
  if ((nType & MB_ICONMASK) != 0) return nType;
  switch (nType & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
      return nType | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return nType | MB_ICONQUESTION;
    default:
      return nType;
  }
}

// The file name of a module path without its folder and extension ("C:\disc\Tallix.exe" gives
// "Tallix").
CString ExecutableName(const CString& path) {
  // Without a backslash ReverseFind gives -1, so Mid starts at 0 and keeps the whole string.
  CString name = path.Mid(path.ReverseFind('\\') + 1);
  const int dot = name.ReverseFind('.');
  // Only the last extension goes ("a.b.exe" gives "a.b"), and a name that begins with its only dot
  // stays whole.
  if (dot > 0) name = name.Left(dot);
  return name;
}

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) {
  if (lpszAppName != NULL) {
    m_strAppName = lpszAppName;
    // Points into m_strAppName, so changing that string later means setting this pointer again.
    m_pszAppName = m_strAppName;
  }
  TheApp() = this;
}

CWinApp::~CWinApp() {
  // A later application object may have replaced this one; its registration must survive.
  if (TheApp() == this) TheApp() = NULL;
}

void CWinApp::SetCurrentHandles() {
  char path[MAX_PATH + 1] = {};
  ::GetModuleFileNameA(m_hInstance, path, MAX_PATH);
  m_strExeName = ExecutableName(path);
  m_pszExeName = m_strExeName;
  // A name given to the constructor wins, then the string resource, then the executable's name,
  // which must therefore be worked out first.
  if (m_pszAppName == NULL) {
    if (!m_strAppName.LoadString(AFX_IDS_APP_TITLE)) m_strAppName = m_strExeName;
    m_pszAppName = m_strAppName;
  }
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return m_nExitCode; }

int CWinApp::Run() {
  MSG msg;
  for (;;) {
    LONG idleCount = 0;
    // PM_NOREMOVE leaves the message for GetMessageA below. OnIdle runs with 0, 1, 2 and so on
    // until a message arrives or it returns FALSE; then GetMessageA blocks.
    while (!::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE) && OnIdle(idleCount++)) {
    }
    // GetMessageA returns 0 for WM_QUIT, whose wParam carries the exit code that ExitInstance
    // returns by default.
    if (!::GetMessageA(&msg, NULL, 0, 0)) {
      m_nExitCode = static_cast<int>(msg.wParam);
      return ExitInstance();
    }
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

BOOL CWinApp::OnIdle(LONG) {
  // A handler further up the stack may still use a wrapper from FromHandle while a nested loop
  // idles, so temporaries are freed only at depth 0.
  if (afx_internal::DispatchDepth() == 0) AfxFreeTempMaps();
  return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  return CWnd::WalkPreTranslateTree(m_pMainWnd != NULL ? m_pMainWnd->m_hWnd : NULL, pMsg);
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
  // The main window owns the box even while it is hidden (a box during its initialisation).
  HWND owner = m_pMainWnd != NULL ? m_pMainWnd->m_hWnd : NULL;
  return ::MessageBoxA(owner, lpszPrompt, m_pszAppName != NULL ? m_pszAppName : "",
                       WithDefaultIcon(nType));
}

BOOL CWinApp::Enable3dControls() { return TRUE; }
BOOL CWinApp::Enable3dControlsStatic() { return TRUE; }

HICON CWinApp::LoadIcon(UINT nIDResource) const {
  return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
  return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(NULL, lpszIconName); }
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(NULL, lpszCursorName); }

// Without a help file there is nothing to open; the command is still taken, so that it does not
// wander on to the default processing.
void CWinApp::OnHelp() {}
void CWinApp::OnHelpIndex() {}

CWinApp* AFXAPI AfxGetApp() { return TheApp(); }

CWnd* AFXAPI AfxGetMainWnd() {
  CWinApp* app = TheApp();
  return app != NULL ? app->m_pMainWnd : NULL;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
  CWinApp* app = TheApp();
  if (app != NULL && app->m_hInstance != NULL) return app->m_hInstance;
  return ::GetModuleHandleA(NULL);
}

HINSTANCE AFXAPI AfxGetResourceHandle() {
  return ResourceModule() != NULL ? ResourceModule() : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { ResourceModule() = hInstResource; }

LPCSTR AFXAPI AfxGetAppName() {
  CWinApp* app = TheApp();
  return app != NULL && app->m_pszAppName != NULL ? app->m_pszAppName : "";
}

void AFXAPI AfxEnableControlContainer() {}

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
  CWinApp* app = TheApp();
  if (app != NULL) return app->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBoxA(NULL, lpszText, "", WithDefaultIcon(nType));
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  // A help ID of -1 stands for the prompt's own ID: prompt 105 passes 105 on.
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
