// The launcher window: a modal dialog whose whole face is the background picture named in
// Config.ini, carrying the exit button and one image button per configured entry.
//
// It closes only through the OK command (the exit button, or Enter while that button is the
// default); Escape, Alt+F4 and the system menu's Close reach an empty OnCancel. The face is
// painted while the background is erased, from a picture reloaded at every erase, so editing
// Config.ini or replacing the picture while the window is open shows at the next exposure.
#pragma once

#include <afxwin.h>

#include "image_button.h"
#include "launcher_config.h"
#include "resource.h"

class CLauncherDlg : public CDialog {
 public:
  enum { IDD = IDD_TALLIX_DIALOG };

  explicit CLauncherDlg(CWnd* parent = NULL);
  // The launcher of another disc than the executable's own: what a disc author's tool shows.
  explicit CLauncherDlg(const DiscLocation& disc, CWnd* parent = NULL);
  // Deletes the configured buttons: they were created on the heap by OnInitDialog and nobody
  // else holds them.
  ~CLauncherDlg() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Loads the picture once for its size; fails (returns FALSE) when no bitmap can be read.
  BOOL SizeToBackground(LPCSTR backgroundPath);
  void ConfigureExitButton(LPCSTR normalPath, LPCSTR hoverPath, int x, int y, LPCSTR tooltip);
  void CreateConfiguredButtons(const LauncherConfig& config);
  void AppendAboutEntry();
  // The configuration and the background path, from the executable's folder or the given disc.
  LauncherConfig ReadConfig() const;
  std::string BackgroundPicturePath() const;

  CObArray createdButtons;  // CImageButton*, in the order of their sections, owned here
  CImageButton exitButton;  // the template's OK button, taken over by DDX_Control
  HICON windowIcon;
  // Empty for the executable's own disc, which is located afresh at every reading.
  std::string discConfigFile;
  std::string discDirectory;
};
