#include "launcher_app.h"

#include "launcher_dlg.h"

BEGIN_MESSAGE_MAP(CLauncherApp, CWinApp)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CLauncherApp::CLauncherApp() : CWinApp(NULL) {}

// The one application object; the framework's entry finds it through its base class.
CLauncherApp theApp;

BOOL CLauncherApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControls();
  {
    CLauncherDlg launcher;
    m_pMainWnd = &launcher;  // owner of the About box and of the configuration message
    launcher.DoModal();
  }
  // The dialog object is gone; leave the framework no pointer to it for its exit processing.
  m_pMainWnd = NULL;
  return FALSE;
}
