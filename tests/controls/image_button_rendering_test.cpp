// The image button's face: the copy of the dialog's face with the picture for the state drawn
// through its mask, read back from the display.
#include "image_button_fixture.h"

namespace tallix::testing {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kX = 30, kY = 20;  // where the buttons stand on the dialog

// Pictures whose pixels tell their own coordinates, each with a white (transparent) band.
COLORREF InPicture(int x, int y) { return x < 4 ? kWhite : RGB(200, 10 + y, x); }
COLORREF OutPicture(int x, int y) { return y >= 15 ? kWhite : RGB(0, 100 + x, 50 + y); }

struct Picture {
  ColourAt colour;
  int width = 0, height = 0;
};
const Picture kIn = {InPicture, 40, 20};
const Picture kOut = {OutPicture, 40, 20};
const Picture kSmallOut = {OutPicture, 20, 10};
const Picture kNone = {};

// The face expected of a button at (kX, kY) showing `shown` shifted down by `dy` over `face`.
std::function<std::uint32_t(int, int)> ExpectedFace(const Picture& shown, int dy,
                                                    const ColourAt& face = FaceColour) {
  return [=](int x, int y) {
    const int py = y - dy;
    if (shown.colour && x < shown.width && py >= 0 && py < shown.height) {
      const COLORREF c = shown.colour(x, py);
      if (c != kWhite) return ToPixel(c);
    }
    return ToPixel(face(kX + x, kY + y));
  };
}

class ImageButtonRenderingTest : public ImageButtonTest {
 public:
  // A launcher button: IN and OUT pictures, alignment 3, pressed style 1, the IN size, no border.
  ProbeButton& AddPictureButton(const Picture& in, const Picture& out) {
    ProbeButton& button = AddButton(kX, kY);
    button.SetBitmaps(in.colour ? MakeBitmap(in.width, in.height, in.colour) : NULL, kWhite,
                      out.colour ? MakeBitmap(out.width, out.height, out.colour) : NULL, kWhite);
    button.SetAlign(3, FALSE);
    button.SetPressedStyle(1, FALSE);
    if (!button.SizeToContent()) button.MoveWindow(kX, kY, 40, 20, FALSE);
    button.SetDrawBorder(FALSE, FALSE);
    return button;
  }
};

TEST_F(ImageButtonRenderingTest, EachStateShowsItsPictureOverTheDialogsFace) {
  const struct {
    const char* name;
    Picture in, out;
    std::function<void(ImageButtonRenderingTest&, ProbeButton&)> action;
    Picture shown;
    int dy;
  } cases[] = {
      {"normal", kIn, kOut, [](auto&, auto&) {}, kOut, 0},
      {"hovered", kIn, kOut, [](auto& t, auto&) { t.MoveTo(kX + 10, kY + 10); }, kIn, 0},
      {"pressed: 2 lower, band of face above", kIn, kOut,
       [](auto& t, auto&) { t.MoveTo(kX + 10, kY + 10); t.Press(); }, kIn, 2},
      {"pressed and dragged off", kIn, kOut,
       [](auto& t, auto&) { t.MoveTo(kX + 10, kY + 10); t.Press(); t.MoveTo(200, 140); t.MoveTo(kX + 10, kY + 10); },
       kIn, 2},
      {"focused: no focus mark", kIn, kOut, [](auto&, auto& b) { b.SetFocus(); }, kOut, 0},
      {"only IN, normal", kIn, kNone, [](auto&, auto&) {}, kIn, 0},
      {"smaller OUT leaves face around it", kIn, kSmallOut, [](auto&, auto&) {}, kSmallOut, 0},
      {"no IN: face only", kNone, kOut, [](auto&, auto&) {}, kNone, 0},
  };
  ShowAndPaint();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(200, 140);
    ProbeButton& button = AddPictureButton(c.in, c.out);
    Pump();
    c.action(*this, button);
    EXPECT_TRUE(ImageMatches(Face(button), 40, 20, ExpectedFace(c.shown, c.dy)));
    Release();
    button.DestroyWindow();
    Pump();
  }
}

TEST_F(ImageButtonRenderingTest, TheCopyOfTheFaceIsKeptUntilDropped) {
  const struct {
    const char* name;
    std::function<void(ProbeButton&)> afterFaceChange;
    ColourAt faceShown;
  } cases[] = {
      {"plain repaint reuses the copy", [](ProbeButton&) {}, FaceColour},
      {"system colour change takes a new one", [](ProbeButton& b) { b.SendMessage(WM_SYSCOLORCHANGE); },
       ChangedFaceColour},
      {"DrawTransparent takes a new one", [](ProbeButton& b) { b.DrawTransparent(TRUE); }, ChangedFaceColour},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.SetFace(FaceColour);
    ProbeButton& button = AddPictureButton(kIn, kOut);
    ShowAndPaint();
    ASSERT_TRUE(ImageMatches(Face(button), 40, 20, ExpectedFace(kOut, 0)));

    // The dialog repaints its new face under the button (it does not clip its children), and
    // the button repaints after it.
    dialog.SetFace(ChangedFaceColour);
    c.afterFaceChange(button);
    button.paints = 0;
    dialog.Invalidate(TRUE);
    Pump();
    EXPECT_GT(button.paints, 0);
    EXPECT_TRUE(ImageMatches(Face(button), 40, 20, ExpectedFace(kOut, 0, c.faceShown)));
    button.DestroyWindow();
  }
}

// Draw requests straight into a memory context filled with a sentinel: whatever the request
// reports, the whole face is drawn.
TEST_F(ImageButtonRenderingTest, EveryDrawRequestPaintsTheWholeFace) {
  const struct {
    const char* name;
    UINT action, state;
    Picture shown;
    int dy;
  } cases[] = {
      {"focus change", ODA_FOCUS, ODS_FOCUS, kOut, 0},
      {"selection change", ODA_SELECT, ODS_SELECTED, kIn, 2},
      {"entire, focused and selected", ODA_DRAWENTIRE, ODS_FOCUS | ODS_SELECTED, kIn, 2},
  };
  ShowAndPaint();
  ProbeButton& button = AddPictureButton(kIn, kOut);
  Pump();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP target = MakeBitmap(40, 20, [](int, int) { return RGB(1, 254, 3); });
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, target);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 10001;
    item.itemAction = c.action;
    item.itemState = c.state;
    item.hwndItem = button.GetSafeHwnd();
    item.hDC = dc;
    item.rcItem = {0, 0, 40, 20};
    button.DrawItem(&item);
    SelectObject(dc, old);
    DeleteDC(dc);

    const std::vector<COLORREF> drawn = ReadBitmap(target, 40, 20);
    DeleteObject(target);
    HeadlessImage image;
    image.width = 40;
    image.height = 20;
    for (COLORREF c : drawn) image.pixels.push_back(ToPixel(c));
    EXPECT_TRUE(ImageMatches(image, 40, 20, ExpectedFace(c.shown, c.dy)));
  }
}

}  // namespace
}  // namespace tallix::testing
