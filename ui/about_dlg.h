// The About box: product name, version and a notice, opened from the launcher's system menu.
// All its behaviour is the class library's standard dialog handling; unlike the launcher it
// closes on Escape and Alt+F4 as well as on its OK button.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = IDD_ABOUTBOX };

  // No parent: the class library makes the main window (the launcher) its owner.
  CAboutDlg();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
