// CWinApp, the application object, and the framework's global functions. Exactly one object
// of a class derived from CWinApp exists, constructed statically; the framework's entry
// (WinMain, in this library) runs InitApplication and InitInstance on it: FALSE from
// InitInstance ends the program through ExitInstance, TRUE runs the message loop (Run).
#pragma once

#include "afx/wnd.h"

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // With no name the title comes from the title string in the resources, else from the
  // executable's file name without its extension.
  explicit CWinApp(LPCSTR lpszAppName = NULL);
  ~CWinApp() override;

  LPCSTR m_pszAppName = NULL;
  LPCSTR m_pszExeName = NULL;
  HINSTANCE m_hInstance = NULL;
  LPSTR m_lpCmdLine = NULL;
  int m_nCmdShow = 0;
  // The owner of the framework's message boxes and of dialogs created without a parent.
  CWnd* m_pMainWnd = NULL;

  virtual BOOL InitApplication();
  virtual BOOL InitInstance();
  virtual int ExitInstance();  // 0
  virtual int Run();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // The framework's message box: caption the application's title, owner the main window.
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  // Set-up calls kept for compatibility; the platform's controls look the same either way.
  BOOL Enable3dControls();
  BOOL Enable3dControlsStatic();

  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadIcon(LPCSTR lpszResourceName) const;
  HICON LoadStandardIcon(LPCSTR lpszIconName) const;
  HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;

  // The default help command: without a help file it has nothing to show.
  afx_msg void OnHelp();
  afx_msg void OnHelpIndex();

  DECLARE_MESSAGE_MAP()

 private:
  friend BOOL AFXAPI AfxWinInit(HINSTANCE, HINSTANCE, LPSTR, int);
  void SetCurrentHandles();
  CString m_strAppName;
  CString m_strExeName;
  int m_nExitCode = 0;  // the code of the WM_QUIT that ended Run
};

CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
LPCSTR AFXAPI AfxGetAppName();
void AFXAPI AfxEnableControlContainer();

// Shows a message box through the application's DoMessageBox. Without an icon in nType, an
// OK or OK/Cancel box gets the exclamation icon and a Yes/No box the question icon.
int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// The framework's entry, called by WinMain.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
// Frees the temporary wrappers of windows, contexts, GDI objects and menus. The framework does
// this itself when its loops go idle outside any message handler.
void AFXAPI AfxFreeTempMaps();
