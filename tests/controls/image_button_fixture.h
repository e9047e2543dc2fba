// A small captionless dialog whose face is a known pattern, with image buttons on it, over the
// headless display: the stage for the image button's tests.
#pragma once

#include <afxwin.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gdi/surface_dc.h"
#include "image_button.h"
#include "headless_fixture.h"
#include "pixel_assert.h"

// Rectangles in failure messages as their edges.
inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace tallix::testing {

// The face of the test dialog: every pixel tells where it is, so a wrong source offset of the
// background copy shows at once.
inline COLORREF FaceColour(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 0x40); }
// A second face, for the cases where the dialog's face changes under the buttons.
inline COLORREF ChangedFaceColour(int, int) { return RGB(0x10, 0x20, 0xC0); }

// Screen pixel (0x00RRGGBB) of a COLORREF (0x00BBGGRR).
inline std::uint32_t ToPixel(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

using ColourAt = std::function<COLORREF(int x, int y)>;

// A colour bitmap compatible with the screen, filled by `colour`. The caller owns it.
inline HBITMAP MakeBitmap(int width, int height, const ColourAt& colour) {
  HDC screen = GetDC(NULL);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(NULL, screen);
  HDC dc = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetPixel(dc, x, y, colour(x, y));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// Reads `bitmap` back, pixel by pixel, as COLORREFs (a monochrome one as black and white).
inline std::vector<COLORREF> ReadBitmap(HBITMAP bitmap, int width, int height) {
  std::vector<COLORREF> out;
  HDC dc = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

inline bool BitmapAlive(HBITMAP bitmap) {
  BITMAP description = {};
  return bitmap != NULL && GetObjectA(bitmap, sizeof(description), &description) != 0;
}

// The top-left `width` x `height` pixels of `image` against `expected(x, y)`, through the shared
// comparison (first bad coordinate named, both images written out).
inline ::testing::AssertionResult ImageMatches(const HeadlessImage& image, int width, int height,
                                               const std::function<std::uint32_t(int, int)>& expected) {
  if (image.width < width || image.height < height) {
    return ::testing::AssertionFailure()
           << "image is " << image.width << " x " << image.height << ", expected at least "
           << width << " x " << height;
  }
  test::PixelImage want(width, height), got(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      want.at(x, y) = expected(x, y);
      got.at(x, y) = image.At(x, y);
    }
  }
  return test::PixelsEqual("expected face", "button face", want, got);
}

// The image button with its inner state in reach of the tests, and a count of its paints.
class ProbeButton : public CImageButton {
 public:
  using CImageButton::align;
  using CImageButton::backgroundBitmap;
  using CImageButton::backgroundDC;
  using CImageButton::bitmaps;
  using CImageButton::drawBorder;
  using CImageButton::drawTransparent;
  using CImageButton::isDefault;
  using CImageButton::isPressed;
  using CImageButton::launchTarget;
  using CImageButton::mouseOver;
  using CImageButton::pressedOffsetX;
  using CImageButton::pressedOffsetY;
  using CImageButton::toolTip;

  int paints = 0;
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    ++paints;
    CImageButton::DrawItem(item);
  }
};

// The dialog: captionless, its face painted from a bitmap at every erase as the launcher does,
// every WM_COMMAND it receives recorded.
class FaceDialog : public CDialog {
 public:
  std::vector<WPARAM> commands;  // MAKEWPARAM(id, code) of each command that reached the dialog

  void SetFace(const ColourAt& colour) {
    CRect client;
    GetClientRect(&client);
    if (face_ != NULL) DeleteObject(face_);
    face_ = MakeBitmap(client.Width(), client.Height(), colour);
  }
  ~FaceDialog() override {
    if (face_ != NULL) DeleteObject(face_);
  }

 protected:
  // Reached only by commands that no control consumed through reflection.
  BOOL OnCmdMsg(UINT nID, int nCode) override {
    commands.push_back(MAKEWPARAM(nID, nCode));
    return CDialog::OnCmdMsg(nID, nCode);
  }
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  HBITMAP face_ = NULL;
};

class ImageButtonTest : public HeadlessFixture {
 public:  // the steps of case tables drive the fixture from lambdas
  static constexpr int kFaceWidth = 240;
  static constexpr int kFaceHeight = 160;

  void SetUp() override {
    HeadlessFixture::SetUp();
    baselineGdiObjects = win32::LiveGdiObjectCount();
    // Captionless and frameless, so that client and window coordinates agree.
    struct {
      DLGTEMPLATE header;
      WORD menu, windowClass, title;
    } dialogTemplate = {};
    dialogTemplate.header.style = WS_POPUP;
    ASSERT_TRUE(dialog.CreateIndirect(&dialogTemplate));
    dialog.SetWindowPos(NULL, 40, 30, kFaceWidth, kFaceHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    dialog.SetFace(FaceColour);
  }

  void TearDown() override {
    buttons.clear();
    if (dialog.GetSafeHwnd() != NULL) dialog.DestroyWindow();
    HeadlessFixture::TearDown();
  }

  // A configured button as the launcher makes one, at (x, y), before the face is shown.
  ProbeButton& AddButton(int x, int y, DWORD type = BS_PUSHBUTTON, UINT id = 10001) {
    buttons.push_back(std::make_unique<ProbeButton>());
    ProbeButton& button = *buttons.back();
    EXPECT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | type, CRect(x, y, 426, 43), &dialog, id));
    button.DrawTransparent(FALSE);
    return button;
  }

  void ShowAndPaint() {
    dialog.ShowWindow(SW_SHOW);
    Pump();
  }

  // The launcher's loop: each queued message is offered to the windows' PreTranslateMessage
  // before it is translated and dispatched.
  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      if (!CWnd::WalkPreTranslateTree(dialog.GetSafeHwnd(), &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  }

  // Input at client coordinates of the dialog, then pumped through PreTranslateMessage.
  void MoveTo(int x, int y) {
    const POINT p = ToScreen(dialog.GetSafeHwnd(), {x, y});
    display().MoveMouse(p.x, p.y);
    Pump();
  }
  void Press() {
    display().PressButton(MouseButton::kLeft);
    Pump();
  }
  void Release() {
    display().ReleaseButton(MouseButton::kLeft);
    Pump();
  }

  HeadlessImage Face(ProbeButton& button) { return ClientPixels(button.GetSafeHwnd()); }

  std::size_t baselineGdiObjects = 0;
  FaceDialog dialog;
  std::vector<std::unique_ptr<ProbeButton>> buttons;
};

}  // namespace tallix::testing
