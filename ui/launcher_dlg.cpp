#include "launcher_dlg.h"

#include <stdlib.h>

#include <string>

#include "about_dlg.h"

namespace {

// "配置文件有误，请修改配置文件!" in code page 936, the program's one error message.
const char kConfigurationError[] =
    "\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE\xD3\xD0\xCE\xF3\xA3\xAC"
    "\xC7\xEB\xD0\xDE\xB8\xC4\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE!";

// Every picture of the disc uses white as its see-through colour.
const COLORREF kTransparentColour = RGB(255, 255, 255);

// The frame that stays once the caption is gone is the modal dialog frame, 3 pixels a side.
const int kFrameAllowance = 6;

// The exit button's place-holder size until it takes its picture's; its tooltip area keeps it.
const int kExitButtonWidth = 70;
const int kExitButtonHeight = 30;

// Configured buttons start with these right and bottom edges (edges, not a size) and then
// take their hover picture's size; one without a hover picture keeps this rectangle.
const int kButtonRight = 426;
const int kButtonBottom = 43;
const UINT kFirstButtonId = 10000;

HBITMAP LoadBitmapFile(const std::string& path) {
  return static_cast<HBITMAP>(
      ::LoadImageA(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

}  // namespace

BEGIN_MESSAGE_MAP(CLauncherDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CLauncherDlg::CLauncherDlg(CWnd* parent) : CDialog(CLauncherDlg::IDD, parent) {
  windowIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

CLauncherDlg::CLauncherDlg(const DiscLocation& disc, CWnd* parent)
    : CDialog(CLauncherDlg::IDD, parent),
      discConfigFile(disc.configFile),
      discDirectory(disc.programDirectory) {
  windowIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

LauncherConfig CLauncherDlg::ReadConfig() const {
  if (discConfigFile.empty()) return LoadLauncherConfig();
  return LoadLauncherConfigFrom(discConfigFile, discDirectory);
}

std::string CLauncherDlg::BackgroundPicturePath() const {
  if (discConfigFile.empty()) return ReadBackgroundPicturePath();
  return ReadBackgroundPicturePathFrom(DiscLocation{discConfigFile, discDirectory});
}

CLauncherDlg::~CLauncherDlg() {
  for (INT_PTR i = 0; i < createdButtons.GetSize(); ++i) {
    delete static_cast<CImageButton*>(createdButtons.GetAt(i));
  }
  createdButtons.RemoveAll();
}

void CLauncherDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, exitButton);
}

BOOL CLauncherDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AppendAboutEntry();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(windowIcon));

  const LauncherConfig config = ReadConfig();
  // A path that exists but holds no picture (an empty key resolves to the program folder
  // itself) gets the same message: a window of no size would be the only other outcome.
  if (!BackgroundPictureExists(config) || !SizeToBackground(config.backgroundPicture.c_str())) {
    AfxMessageBox(kConfigurationError, MB_OK);
    exit(0);
  }

  ConfigureExitButton(config.exitNormalPicture.c_str(), config.exitHoverPicture.c_str(),
                      config.exitX, config.exitY, config.exitTooltip.c_str());
  CreateConfiguredButtons(config);

  // Captionless from here on; the outer size stays, so the client area becomes the picture.
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  return TRUE;
}

BOOL CLauncherDlg::SizeToBackground(LPCSTR backgroundPath) {
  HBITMAP picture = LoadBitmapFile(backgroundPath);
  if (picture == NULL) {
    return FALSE;
  }
  BITMAP info = {};
  const BOOL described = ::GetObjectA(picture, sizeof(info), &info) != 0 && info.bmWidth > 0 &&
                         info.bmHeight > 0;
  if (described) {
    SetWindowPos(NULL, 0, 0, info.bmWidth + kFrameAllowance, info.bmHeight + kFrameAllowance,
                 SWP_NOMOVE | SWP_NOZORDER);
  }
  ::DeleteObject(picture);
  return described;
}

void CLauncherDlg::ConfigureExitButton(LPCSTR normalPath, LPCSTR hoverPath, int x, int y,
                                       LPCSTR tooltip) {
  HBITMAP normal = LoadBitmapFile(normalPath);
  HBITMAP hover = LoadBitmapFile(hoverPath);
  exitButton.DrawTransparent(FALSE);
  exitButton.MoveWindow(x, y, kExitButtonWidth, kExitButtonHeight, TRUE);
  // Before the resize below on purpose: the tooltip's area stays the place-holder's 70 x 30.
  exitButton.SetTooltipText(tooltip, TRUE);
  exitButton.SetBitmaps(hover, kTransparentColour, normal, kTransparentColour);
  exitButton.SetAlign(3, FALSE);
  exitButton.SetPressedStyle(1, FALSE);
  exitButton.SizeToContent();
  exitButton.SetDrawBorder(FALSE, FALSE);
}

void CLauncherDlg::CreateConfiguredButtons(const LauncherConfig& config) {
  for (const ButtonEntry& entry : config.buttons) {
    CImageButton* button = new CImageButton;
    const CRect rect(entry.x, entry.y, kButtonRight, kButtonBottom);
    if (!button->Create("", WS_CHILD | WS_VISIBLE, rect, this, kFirstButtonId + entry.number)) {
      // Out of windows (a huge ButtonNum): the buttons made so far are all there will be.
      delete button;
      break;
    }
    button->DrawTransparent(FALSE);
    HBITMAP normal = LoadBitmapFile(entry.normalPicture);
    HBITMAP hover = LoadBitmapFile(entry.hoverPicture);
    button->SetBitmaps(hover, kTransparentColour, normal, kTransparentColour);
    button->SetAlign(3, FALSE);
    button->SetPressedStyle(1, FALSE);
    button->SizeToContent();
    button->SetDrawBorder(FALSE, FALSE);
    button->SetLaunchTarget(entry.target.c_str());
    // After the resize, so the tooltip covers the whole picture.
    button->SetTooltipText(entry.tooltipText.c_str(), TRUE);
    createdButtons.SetAtGrow(createdButtons.GetSize(), button);
  }
}

void CLauncherDlg::AppendAboutEntry() {
  CMenu* systemMenu = GetSystemMenu(FALSE);
  if (systemMenu == NULL) {
    return;
  }
  CString text;
  text.LoadString(IDS_ABOUTBOX);
  if (text.IsEmpty()) {
    return;
  }
  systemMenu->AppendMenu(MF_SEPARATOR);
  systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, text);
}

void CLauncherDlg::OnSysCommand(UINT id, LPARAM lParam) {
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  CDialog::OnSysCommand(id, lParam);
}

// The face comes from the erase alone; only a minimised window has something to paint.
void CLauncherDlg::OnPaint() {
  if (!IsIconic()) {
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int iconWidth = ::GetSystemMetrics(SM_CXICON);
  const int iconHeight = ::GetSystemMetrics(SM_CYICON);
  CRect client;
  GetClientRect(&client);
  const int x = (client.Width() - iconWidth + 1) / 2;
  const int y = (client.Height() - iconHeight + 1) / 2;
  dc.DrawIcon(x, y, windowIcon);
}

HCURSOR CLauncherDlg::OnQueryDragIcon() {
  return static_cast<HCURSOR>(windowIcon);
}

BOOL CLauncherDlg::OnEraseBkgnd(CDC* dc) {
  CDialog::OnEraseBkgnd(dc);
  // Looked up afresh every time: the file may have been edited or replaced since the last erase.
  const std::string path = BackgroundPicturePath();
  HBITMAP picture = LoadBitmapFile(path);

  // The paint pass is opened even without a picture: it is what validates the update region,
  // and OnPaint never does.
  CPaintDC paint(this);
  if (picture == NULL) {
    // The picture went away while the window was open: the default erase's colour stays.
    return TRUE;
  }
  BITMAP info = {};
  ::GetObjectA(picture, sizeof(info), &info);
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(&paint);
  CBitmap* previous = memory.SelectObject(CBitmap::FromHandle(picture));
  paint.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, info.bmWidth,
                   info.bmHeight, SRCCOPY);
  memory.SelectObject(previous);
  memory.DeleteDC();
  ::DeleteObject(picture);
  return TRUE;
}

LRESULT CLauncherDlg::OnNcHitTest(CPoint point) {
  CRect face;
  GetClientRect(&face);
  ClientToScreen(&face);
  if (face.PtInRect(point)) {
    return HTCAPTION;  // the whole face drags the window
  }
  return CDialog::OnNcHitTest(point);
}

void CLauncherDlg::OnOK() {
  CDialog::OnOK();
}

// Only the exit button may end the launcher: Escape, Alt+F4 and Close all arrive here.
void CLauncherDlg::OnCancel() {}
