// The program's entry: WinMain hands over to the framework, which runs the one application
// object. On Windows the C run-time calls WinMain; elsewhere the platform's main does.
#include <afxwin.h>

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (app == NULL) return FALSE;
  app->m_hInstance = hInstance != NULL ? hInstance : ::GetModuleHandleA(NULL);
  app->m_lpCmdLine = lpCmdLine;
  app->m_nCmdShow = nCmdShow;
  app->SetCurrentHandles();
  return TRUE;
}

void AFXAPI AfxWinTerm() {
  AfxFreeTempMaps();
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  int exitCode = -1;
  if (app != NULL && AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) &&
      app->InitApplication()) {
    // FALSE: the application did its work (a dialog-based program) and runs no loop.
    exitCode = app->InitInstance() ? app->Run() : app->ExitInstance();
  }
  AfxWinTerm();
  return exitCode;
}

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd) {
  return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nShowCmd);
}
