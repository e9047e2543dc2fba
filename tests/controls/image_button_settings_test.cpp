// The image button's state and settings: defaults, the takeover of the window, the setters'
// results and repaints, the size, the target, the tooltip and the release of its resources.
#include <commctrl.h>

#include <cstring>
#include <string>

#include "image_button_fixture.h"

namespace tallix::testing {
namespace {

// Calls the button's setters and checks the return code, the stored fields and whether the window
// was invalidated, then follows the size, the launch target, the tooltip's tool and the GDI
// objects over the button's life. Some tests use a button without a window, where plain state is
// enough; the others let the fixture place one on the dialog. Where repaints are judged, the
// window is pumped and validated first, so an update region found later belongs to the call under
// test. The tooltip test depends on call order, since the tool keeps the client area it was added
// with.
bool Invalidated(CWnd& wnd) { return GetUpdateRect(wnd.GetSafeHwnd(), NULL, FALSE) != FALSE; }

TEST_F(ImageButtonTest, ConstructedButtonHasItsDefaultsAndNoResources) {
  ProbeButton button;
  EXPECT_EQ(button.pressedOffsetX, 1);
  EXPECT_EQ(button.pressedOffsetY, 1);
  EXPECT_FALSE(button.mouseOver);
  EXPECT_FALSE(button.drawTransparent);
  EXPECT_FALSE(button.isPressed);
  EXPECT_FALSE(button.isDefault);
  EXPECT_EQ(button.align, 0);
  EXPECT_TRUE(button.drawBorder);
  EXPECT_EQ(button.toolTip.GetSafeHwnd(), nullptr);
  EXPECT_EQ(button.backgroundDC.GetSafeHdc(), nullptr);
  EXPECT_EQ(button.backgroundBitmap.GetSafeHandle(), nullptr);
  // The whole buffer is compared, not just its first byte, so stray bytes behind an empty string
  // would be noticed.
  const char zeros[MAX_PATH] = {};
  EXPECT_EQ(std::memcmp(button.launchTarget, zeros, MAX_PATH), 0);
  const BitmapRecord cleared[2] = {};
  EXPECT_EQ(std::memcmp(button.bitmaps, cleared, sizeof(cleared)), 0);
  // Without a window the repaint requests have nothing to reach.
  EXPECT_EQ(button.SetAlign(1, TRUE), ImageButtonOk);
  button.DrawTransparent(TRUE);
}

TEST_F(ImageButtonTest, AttachingMakesTheWindowOwnerDrawnAndNotesTheDefaultButton) {
  const struct {
    DWORD type;
    BOOL isDefault;
  } cases[] = {{BS_DEFPUSHBUTTON, TRUE}, {BS_PUSHBUTTON, FALSE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ProbeButton& button = AddButton(10, 10, c.type | WS_TABSTOP);
    const DWORD style = button.GetStyle();
    EXPECT_EQ(style & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    // The takeover may replace the type bits but must leave the other style bits as created.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // BS_DEFPUSHBUTTON and BS_OWNERDRAW are values of the same type field, so once the style is
    // changed this flag is what still tells that the button was created as the default.
    EXPECT_EQ(button.isDefault, c.isDefault);
  }
}

TEST_F(ImageButtonTest, SettersReturnTheirCodesAndRepaintOnlyWhenAskedAndAccepted) {
  // Each row lists the complete state after its call, including the fields the call must leave
  // alone. A refused value changes nothing: SetAlign(4, TRUE) returns 4, keeps alignment 2 and
  // asks for no repaint.
  const struct {
    const char* name;
    std::function<int(ProbeButton&)> call;
    int result;
    int align, offsetX, offsetY;
    BOOL border;
    bool invalidated;
  } cases[] = {
      {"SetAlign(3, FALSE)", [](ProbeButton& b) { return b.SetAlign(3, FALSE); }, 0, 3, 0, 2, FALSE, false},
      {"SetAlign(0, TRUE)", [](ProbeButton& b) { return b.SetAlign(0, TRUE); }, 0, 0, 0, 2, FALSE, true},
      {"SetAlign(4, TRUE)", [](ProbeButton& b) { return b.SetAlign(4, TRUE); }, 4, 2, 0, 2, FALSE, false},
      {"SetAlign(255, TRUE)", [](ProbeButton& b) { return b.SetAlign(255, TRUE); }, 4, 2, 0, 2, FALSE, false},
      {"SetPressedStyle(0, FALSE)", [](ProbeButton& b) { return b.SetPressedStyle(0, FALSE); }, 0, 2, 1, 1, FALSE, false},
      {"SetPressedStyle(1, TRUE)", [](ProbeButton& b) { return b.SetPressedStyle(1, TRUE); }, 0, 2, 0, 2, FALSE, true},
      {"SetPressedStyle(2, TRUE)", [](ProbeButton& b) { return b.SetPressedStyle(2, TRUE); }, 6, 2, 0, 2, FALSE, false},
      {"SetDrawBorder(TRUE, FALSE)", [](ProbeButton& b) { return b.SetDrawBorder(TRUE, FALSE); }, 0, 2, 0, 2, TRUE, false},
      {"SetDrawBorder(FALSE, TRUE)", [](ProbeButton& b) { return b.SetDrawBorder(FALSE, TRUE); }, 0, 2, 0, 2, FALSE, true},
      {"DrawTransparent(FALSE)", [](ProbeButton& b) { b.DrawTransparent(FALSE); return 0; }, 0, 2, 0, 2, FALSE, false},
      {"DrawTransparent(TRUE)", [](ProbeButton& b) { b.DrawTransparent(TRUE); return 0; }, 0, 2, 0, 2, FALSE, true},
  };
  ShowAndPaint();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeButton& button = AddButton(10, 10);
    // The starting values 2, (0, 2) and FALSE differ from the constructed 0, (1, 1) and TRUE, so a
    // setter that fell back to the defaults would be caught.
    button.SetAlign(2, FALSE);
    button.SetPressedStyle(1, FALSE);
    button.SetDrawBorder(FALSE, FALSE);
    Pump();
    button.ValidateRect(NULL);

    EXPECT_EQ(c.call(button), c.result);
    EXPECT_EQ(button.align, c.align);
    EXPECT_EQ(button.pressedOffsetX, c.offsetX);
    EXPECT_EQ(button.pressedOffsetY, c.offsetY);
    EXPECT_EQ(button.drawBorder, c.border);
    // Holds for the DrawTransparent(FALSE) row too: the argument decides about the repaint, not
    // about this flag.
    EXPECT_TRUE(button.drawTransparent);
    EXPECT_EQ(Invalidated(button), c.invalidated);
    button.DestroyWindow();
  }
}

TEST_F(ImageButtonTest, SizeToContentTakesTheInPictureSizeAndKeepsThePosition) {
  ProbeButton& sized = AddButton(20, 10);
  // OUT is smaller than IN, 100 x 30 against 120 x 40, so a size taken from the wrong picture
  // would show.
  sized.SetBitmaps(MakeBitmap(120, 40, [](int, int) { return RGB(1, 2, 3); }), RGB(255, 255, 255),
                   MakeBitmap(100, 30, [](int, int) { return RGB(4, 5, 6); }), RGB(255, 255, 255));
  EXPECT_TRUE(sized.SizeToContent());

  ProbeButton& bare = AddButton(30, 12);
  EXPECT_FALSE(bare.SizeToContent());

  const struct {
    ProbeButton* button;
    // The sized button ends at 20 + 120 = 140 and 10 + 40 = 50. The bare one has no picture to
    // measure and keeps the 396 x 31 it was created with.
    CRect expected;
  } cases[] = {{&sized, CRect(20, 10, 140, 50)}, {&bare, CRect(30, 12, 426, 43)}};
  for (const auto& c : cases) {
    CRect rect;
    c.button->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while the expected rectangles are relative to
    // the dialog.
    dialog.ScreenToClient(&rect);
    EXPECT_EQ(rect, c.expected);
  }
}

TEST_F(ImageButtonTest, LaunchTargetIsCutTo259BytesAndAlwaysTerminated) {
  const std::string exact(259, 'a');
  const std::string longer(300, 'b');
  const struct {
    const char* name;
    const char* target;
    std::string stored;
  } cases[] = {
      {"exactly 259 bytes", exact.c_str(), exact},
      {"300 bytes", longer.c_str(), longer.substr(0, 259)},
      {"null after a long one", nullptr, ""},
      {"short after a long one", "\\disc\\setup.exe", "\\disc\\setup.exe"},
  };
  ProbeButton button;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fills the buffer with a long text before each row, so that a shorter one has a tail to
    // clear.
    button.SetLaunchTarget(longer.c_str());
    EXPECT_EQ(button.SetLaunchTarget(c.target), ImageButtonOk);
    char expected[MAX_PATH] = {};
    std::memcpy(expected, c.stored.data(), c.stored.size());
    // All 260 bytes must match. The 15 characters of the last row have to be followed by 245
    // zeros, not by what remains of the long text.
    EXPECT_EQ(std::memcmp(button.launchTarget, expected, MAX_PATH), 0) << button.launchTarget;
  }
}

// Fetches the rectangle of the button's tool, which is identified by the window and the id 1
// together. The structure starts zeroed, so a tool that is not found gives an empty rectangle.
CRect ToolRect(ProbeButton& button) {
  TOOLINFOA tool = {};
  tool.cbSize = sizeof(tool);
  tool.hwnd = button.GetSafeHwnd();
  tool.uId = 1;
  SendMessageA(button.toolTip.GetSafeHwnd(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool));
  return tool.rect;
}

TEST_F(ImageButtonTest, TooltipToolIsAddedOnceWithTheClientAreaOfThatMoment) {
  ProbeButton& button = AddButton(10, 10, BS_DEFPUSHBUTTON, IDOK);
  button.SetTooltipText(nullptr, TRUE);
  EXPECT_EQ(button.toolTip.GetSafeHwnd(), nullptr) << "a null text creates nothing";

  // The exit button's order: the tip first at the preliminary 70 x 30, the picture's size later.
  button.MoveWindow(10, 10, 70, 30, TRUE);
  button.SetTooltipText("\xcd\xcb\xb3\xf6", TRUE);
  button.SetBitmaps(MakeBitmap(120, 50, [](int, int) { return RGB(9, 9, 9); }), RGB(255, 255, 255),
                    NULL, RGB(255, 255, 255));
  button.SizeToContent();
  // A second text must not add a second tool, nor refresh the rectangle now that the button is 120
  // x 50.
  button.SetTooltipText("second text", FALSE);

  const HWND tip = button.toolTip.GetSafeHwnd();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 400);
  EXPECT_EQ(ToolRect(button), CRect(0, 0, 70, 30));
}

TEST_F(ImageButtonTest, NoGdiObjectOutlivesAButtonThroughItsWholeLife) {
  ShowAndPaint();
  // Counted after the first painting, so that objects the dialog made for it are part of the
  // baseline.
  const std::size_t before = win32::LiveGdiObjectCount();
  {
    ProbeButton& button = AddButton(10, 10);
    const ColourAt picture = [](int x, int) { return x < 5 ? RGB(255, 255, 255) : RGB(200, 0, 0); };
    button.SetBitmaps(MakeBitmap(30, 20, picture), RGB(255, 255, 255), MakeBitmap(30, 20, picture),
                      RGB(255, 255, 255));
    button.SizeToContent();
    button.SetTooltipText("tip", TRUE);
    // The pumps between the calls let the button paint, so that objects made while drawing enter
    // the count as well.
    Pump();
    button.DrawTransparent(TRUE);
    Pump();
    button.SendMessage(WM_SYSCOLORCHANGE);
    Pump();
    // Reconfiguration, including a failed installation.
    button.SetBitmaps(MakeBitmap(10, 10, picture), RGB(255, 255, 255), NULL, 0);
    Pump();
    // The deleted handle makes the next installation fail after a good IN picture was passed,
    // which must not leave that picture or its mask behind.
    HBITMAP dead = MakeBitmap(4, 4, picture);
    DeleteObject(dead);
    button.SetBitmaps(MakeBitmap(8, 8, picture), RGB(255, 255, 255), dead, 0);
    Pump();
    EXPECT_GT(win32::LiveGdiObjectCount(), before);  // the background copy at least
    // Destroys the button before the final count. The reference above dangles from here on, and
    // the inner block ends its scope.
    buttons.clear();
  }
  EXPECT_EQ(win32::LiveGdiObjectCount(), before);
}

}  // namespace
}  // namespace tallix::testing
