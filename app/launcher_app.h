// The application object: runs the launcher as a modal dialog and lets the process end when
// it closes. There is no document, no frame window and no message loop of its own.
#pragma once

#include <afxwin.h>

class CLauncherApp : public CWinApp {
 public:
  // No application name: the framework takes the title (the caption of its message boxes)
  // from the executable's file name.
  CLauncherApp();

  // Runs the launcher and answers FALSE, so that the framework exits without a loop.
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};
