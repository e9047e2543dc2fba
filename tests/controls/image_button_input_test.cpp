// The image button's reactions to input: hover tracking, the default-button bookkeeping, the
// tooltip relay and opening its target through the shell (a real script that logs each run).
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "image_button_fixture.h"

namespace tallix::testing {
namespace {

// Drives a button on the fixture's dialog with pointer moves, presses, sent messages and a
// simulated clock, then checks what the button and the dialog make of them. Hover is read from the
// button's own flag and its paint count, the default-button state from its dialog code, and the
// tooltip from the visibility of its window. The launch tests give the button a real script as its
// target and count the lines that script appends to a log, while clicks are counted from the
// commands the dialog recorded.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kX = 30, kY = 20;  // where the button stands; it is 40 x 20
const POINT kOnButton = {kX + 10, kY + 10};
// Clear of the 40 x 20 picture button, which ends at (70, 40), and of the tooltip test's 120 x 50
// one, which ends at (150, 70).
const POINT kOnFace = {200, 140};

class ImageButtonInputTest : public ImageButtonTest {
 public:
  // The pictures have to be installed before SizeToContent, which takes its 40 x 20 from the IN
  // picture. Neither picture contains white, so nothing in them is transparent.
  ProbeButton& AddPictureButton(DWORD type = BS_PUSHBUTTON, UINT id = 10001) {
    ProbeButton& button = AddButton(kX, kY, type, id);
    button.SetBitmaps(MakeBitmap(40, 20, [](int, int) { return RGB(200, 0, 0); }), kWhite,
                      MakeBitmap(40, 20, [](int, int) { return RGB(0, 200, 0); }), kWhite);
    button.SetPressedStyle(1, FALSE);
    button.SizeToContent();
    button.SetDrawBorder(FALSE, FALSE);
    return button;
  }
  // Declaring this overload hides the base's two-argument MoveTo, which the using declaration
  // below brings back.
  void MoveTo(POINT p) { ImageButtonTest::MoveTo(p.x, p.y); }
  using ImageButtonTest::MoveTo;
};

TEST_F(ImageButtonInputTest, HoverFollowsThePointerFocusAndMouseMode) {
  // kAny is for steps whose repaint is not checked, such as those that also press, release or move
  // the focus.
  enum Repaint { kNo, kYes, kAny };
  ProbeButton* other = nullptr;
  // The steps run in order on one button, and each starts from the state the one before it left,
  // so they cannot be reordered or run alone. For example, a press on the face followed by a drag
  // onto the button gives no hover, nor does the release there; the next move does.
  const struct {
    const char* name;
    std::function<void(ImageButtonInputTest&, ProbeButton&)> step;
    BOOL hovering;
    Repaint repaint;
  } steps[] = {
      {"move onto it", [](auto& t, auto&) { t.MoveTo(kOnButton); }, TRUE, kYes},
      {"move over it", [](auto& t, auto&) { t.MoveTo(kX + 30, kY + 5); }, TRUE, kNo},
      {"leave it", [](auto& t, auto&) { t.MoveTo(kOnFace); }, FALSE, kYes},
      {"move onto it again", [](auto& t, auto&) { t.MoveTo(kOnButton); }, TRUE, kYes},
      {"mouse mode cancelled", [](auto& t, auto& b) { b.SendMessage(WM_CANCELMODE); t.Pump(); }, FALSE, kYes},
      {"move over it after the cancel", [](auto& t, auto&) { t.MoveTo(kX + 5, kY + 5); }, TRUE, kYes},
      {"focus taken away", [&](auto& t, auto& b) { b.SetFocus(); other->SetFocus(); t.Pump(); }, FALSE, kAny},
      {"pointer off, left button down on the face", [](auto& t, auto&) { t.MoveTo(kOnFace); t.Press(); }, FALSE, kAny},
      {"dragged onto it", [](auto& t, auto&) { t.MoveTo(kOnButton); }, FALSE, kNo},
      {"released on it: no hover without a move", [](auto& t, auto&) { t.Release(); }, FALSE, kAny},
      {"first move after the release", [](auto& t, auto&) { t.MoveTo(kX + 11, kY + 11); }, TRUE, kYes},
      {"pressed on it", [](auto& t, auto&) { t.Press(); }, TRUE, kAny},
      {"dragged off it", [](auto& t, auto&) { t.MoveTo(kOnFace); }, FALSE, kAny},
      {"dragged back on, still held", [](auto& t, auto&) { t.MoveTo(kOnButton); }, FALSE, kAny},
      {"released off it", [](auto& t, auto&) { t.MoveTo(kOnFace); t.Release(); }, FALSE, kAny},
  };
  ProbeButton& button = AddPictureButton();
  // Has to be set before the loop: the focus step holds a reference to this pointer and follows it
  // when it runs.
  other = &AddButton(150, 100, BS_PUSHBUTTON, 10002);
  ShowAndPaint();
  MoveTo(kOnFace);
  EXPECT_NE(button.toolTip.GetSafeHwnd(), nullptr) << "made by the first pre-translated message";
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // Cleared before each step, so the count covers that step's paints alone.
    button.paints = 0;
    s.step(*this, button);
    EXPECT_EQ(button.mouseOver, s.hovering);
    if (s.repaint != kAny) {
      EXPECT_EQ(button.paints > 0, s.repaint == kYes) << button.paints << " paints";
    }
  }
}

TEST_F(ImageButtonInputTest, DialogManagerSeesAPushButtonThatStaysOwnerDrawn) {
  const struct {
    const char* name;
    DWORD created;
    std::function<void(ImageButtonInputTest&, ProbeButton&)> change;
    bool isDefault;
  } cases[] = {
      {"created default", BS_DEFPUSHBUTTON, [](auto&, auto&) {}, true},
      {"created plain", BS_PUSHBUTTON, [](auto&, auto&) {}, false},
      {"restyled plain", BS_DEFPUSHBUTTON, [](auto&, auto& b) { b.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE); }, false},
      {"restyled default", BS_PUSHBUTTON, [](auto&, auto& b) { b.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE); }, true},
      {"restyled as a check box: unchanged", BS_DEFPUSHBUTTON,
       [](auto&, auto& b) { b.SendMessage(BM_SETSTYLE, BS_CHECKBOX, TRUE); }, true},
      {"made the default by the dialog", BS_PUSHBUTTON, [](auto& t, auto&) { t.dialog.SetDefID(IDOK); }, true},
  };
  ShowAndPaint();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The id is IDOK so that SetDefID(IDOK) in the last row finds this button. Each row destroys
    // its button, leaving the id free for the next.
    ProbeButton& button = AddPictureButton(c.created | WS_TABSTOP, IDOK);
    c.change(*this, button);
    Pump();
    const LRESULT code = button.SendMessage(WM_GETDLGCODE);
    EXPECT_EQ((code & DLGC_DEFPUSHBUTTON) != 0, c.isDefault);
    EXPECT_EQ((code & DLGC_UNDEFPUSHBUTTON) != 0, !c.isDefault);
    // The default state is reported through the dialog code, while the type bits of the window
    // style stay owner-drawn even after BM_SETSTYLE asked for another type.
    EXPECT_EQ(button.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_EQ(button.GetStyle() & WS_TABSTOP, static_cast<DWORD>(WS_TABSTOP));
    button.DestroyWindow();
  }
}

TEST_F(ImageButtonInputTest, NeverCheckedAndNeverFilledByThePlatform) {
  ProbeButton& button = AddPictureButton();
  button.SendMessage(BM_SETCHECK, BST_CHECKED);
  EXPECT_EQ(button.SendMessage(BM_GETCHECK), BST_UNCHECKED);

  HDC dc = GetDC(button.GetSafeHwnd());
  // Asks the dialog for the button's background brush as the platform does before drawing a
  // button; a null brush paints nothing.
  const LRESULT brush = dialog.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                           reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
  ReleaseDC(button.GetSafeHwnd(), dc);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
}

TEST_F(ImageButtonInputTest, TooltipShowsOnlyOverTheToolRectangleOfItsFirstText) {
  ProbeButton& button = AddButton(kX, kY, BS_DEFPUSHBUTTON, IDOK);
  // The size has to be 70 x 30 when the text is set, because the tool keeps the client area of
  // that moment. The later growth to 120 x 50 does not widen it.
  button.MoveWindow(kX, kY, 70, 30, TRUE);
  button.SetTooltipText("exit", TRUE);
  button.SetBitmaps(MakeBitmap(120, 50, [](int, int) { return RGB(9, 9, 9); }), kWhite, NULL, kWhite);
  button.SizeToContent();
  ShowAndPaint();

  const struct {
    const char* name;
    POINT at;
    // The first point is (100, 40) in the button's own coordinates: inside the 120 x 50 button,
    // yet outside the 70 x 30 tool.
    bool shown;
  } cases[] = {{"outside the first 70 x 30", {kX + 100, kY + 40}, false},
               {"inside the first 70 x 30", {kX + 10, kY + 10}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(kOnFace);
    AdvanceClock(3000);
    MoveTo(c.at);
    MoveTo(c.at.x + 1, c.at.y);
    // Gives the tip two simulated seconds in ten slices, pumping after each so that timers falling
    // due are handled on the way.
    for (int i = 0; i < 10; ++i) {
      display().AdvanceClock(200);
      Pump();
    }
    EXPECT_EQ(button.toolTip.IsWindowVisible() != FALSE, c.shown);
  }
}

// A target that logs each of its runs: a script in a folder whose name has double-byte
// characters with trail bytes in 'A'..'Z' (資料夾 is D9 59 C1 CF 8A 41 in code page 936).
class LaunchTest : public ImageButtonInputTest {
 protected:
  void SetUp() override {
    ImageButtonInputTest::SetUp();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/imagebutton-launch-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    const std::string folder = root + "/\xe8\xb3\x87\xe6\x96\x99\xe5\xa4\xbe";  // UTF-8 on disk
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    log = root + "/launches.log";
    const std::string script = folder + "/Run.sh";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it can be run.
    std::ofstream(script) << "#!/bin/sh\necho \"$0\" >> '" << log << "'\n";
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    // The same path as the launcher holds it: backslashes, code page 936, letters in any case.
    std::string windowsRoot = root;
    for (char& ch : windowsRoot) ch = ch == '/' ? '\\' : ch;
    // The file is Run.sh on disk and RUN.Sh here, so opening it depends on a lookup that ignores
    // case.
    target = windowsRoot + "\\\xd9\x59\xc1\xcf\x8a\x41\\RUN.Sh";
    std::string loweredRoot = windowsRoot;  // mkdtemp's letters may be capitals
    for (char& ch : loweredRoot) ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch;
    // The folder's bytes are appended unchanged. Lowering byte by byte would turn the trail bytes
    // 59 and 41 into 79 and 61 and name another folder.
    lowered = loweredRoot + "\\\xd9\x59\xc1\xcf\x8a\x41\\run.sh";
  }
  void TearDown() override {
    ImageButtonInputTest::TearDown();
    std::system(("rm -rf '" + root + "'").c_str());
  }

  // Waits for `count` runs of the script (it is started detached) and a little longer for more.
  int Launches(int count) {
    // Returns the runs logged since SetUp, not since the last call, so a second click is awaited
    // with a count of 2. A log that does not exist yet reads as zero lines.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int lines = 0;
    for (;;) {
      std::ifstream in(log);
      std::string line;
      lines = 0;
      while (std::getline(in, line)) ++lines;
      if (lines >= count || std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A surplus run may still be on its way, so the log is counted afresh after this pause and the
    // result can exceed the count. Launches(0) leaves the loop at once and relies on this wait
    // alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ifstream in(log);
    std::string line;
    lines = 0;
    while (std::getline(in, line)) ++lines;
    return lines;
  }

  int ClicksSeenByDialog(UINT id) {
    int n = 0;
    // The id and the notification code are compared together, so other notifications from the same
    // button are not counted.
    for (WPARAM w : dialog.commands) n += w == MAKEWPARAM(id, BN_CLICKED);
    return n;
  }

  void ClickButton() {
    MoveTo(kOnButton);
    Press();
    Release();
  }

  std::string root, log, target, lowered;
};

TEST_F(LaunchTest, ClickOpensTheLowerCasedTargetAndTheDialogSeesTheClick) {
  ProbeButton& button = AddPictureButton();
  button.SetLaunchTarget(target.c_str());
  ShowAndPaint();

  ClickButton();
  EXPECT_EQ(Launches(1), 1);
  EXPECT_STREQ(button.launchTarget, lowered.c_str()) << "lower-cased in place, double bytes intact";
  EXPECT_EQ(ClicksSeenByDialog(10001), 1);

  // The first click has already rewritten the stored target, so this one starts from the
  // lower-cased text.
  ClickButton();
  EXPECT_EQ(Launches(2), 2) << "the same text opens again";
  EXPECT_STREQ(button.launchTarget, lowered.c_str());
}

TEST_F(LaunchTest, DoubleClickOpensTheTargetTwice) {
  ProbeButton& button = AddPictureButton();
  button.SetLaunchTarget(target.c_str());
  ShowAndPaint();
  MoveTo(kOnButton);
  const HWND hwnd = button.GetSafeHwnd();
  // The messages carry client coordinates: kOnButton is (40, 30) on the dialog and the button
  // stands at (30, 20).
  const LPARAM at = MAKELPARAM(10, 10);
  PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(hwnd, WM_LBUTTONUP, 0, at);
  // In a double click this message takes the place of the second button-down, and it has to count
  // as a press for the second click to happen.
  PostMessageA(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageA(hwnd, WM_LBUTTONUP, 0, at);
  Pump();
  EXPECT_EQ(Launches(2), 2);
  EXPECT_EQ(ClicksSeenByDialog(10001), 2);
}

TEST_F(LaunchTest, ClickWithoutTargetOpensNothingButTakesFocusAndReachesTheDialog) {
  ProbeButton& exitButton = AddPictureButton(BS_DEFPUSHBUTTON, IDOK);
  ProbeButton& other = AddButton(150, 100, BS_PUSHBUTTON, 10002);
  ShowAndPaint();
  // Puts the focus elsewhere first, so that finding it on the exit button afterwards is the work
  // of the click.
  other.SetFocus();
  // The click as the keyboard or the platform reports it, without a press that moves the focus.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(exitButton.GetSafeHwnd()));
  Pump();
  EXPECT_EQ(CWnd::GetFocus(), &exitButton);
  EXPECT_EQ(ClicksSeenByDialog(IDOK), 1);
  EXPECT_EQ(Launches(0), 0);
}

}  // namespace
}  // namespace tallix::testing
