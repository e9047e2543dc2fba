// Menus as data (the system menu copy, appending, enabling) and the popup's own loop: keyboard
// navigation, mnemonics, a press outside, and the system menu on Alt+Space.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "headless_fixture.h"

namespace tallix::test {
namespace {

std::string MenuText(HMENU menu, int pos) {
  char buffer[64] = {};
  GetMenuStringA(menu, static_cast<UINT>(pos), buffer, sizeof buffer, MF_BYPOSITION);
  return buffer;
}

// 移动(&M) and 关闭(&C)\tAlt+F4 in code page 936.
const std::string kMove = "\xD2\xC6\xB6\xAF(&M)";
const std::string kClose = "\xB9\xD8\xB1\xD5(&C)\tAlt+F4";

class MenuTest : public tallix::testing::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    LPCSTR cls = tallix::testing::FixtureClass("TallixMenuOwner", &tallix::testing::MessageRecorder::RecordingWndProc);
    owner_ = CreateWindowExA(0, cls, "owner", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 100,
                             100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner_, nullptr);
    PumpMessages();
    recorder_.Clear();
  }

  // Commands the owner received (WM_COMMAND and WM_SYSCOMMAND wParam values), then forgotten.
  std::vector<std::string> TakeCommands() {
    std::vector<std::string> out;
    for (const auto& m : recorder_.seen()) {
      if (m.message == WM_COMMAND) out.push_back("cmd:" + std::to_string(LOWORD(m.wParam)));
      if (m.message == WM_SYSCOMMAND) out.push_back("sys:" + std::to_string(m.wParam & 0xFFF0));
    }
    recorder_.Clear();
    return out;
  }

  HMENU ThreeItems() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 11, "&Open");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 12, "&Print");
    AppendMenuA(menu, MF_STRING, 13, "E&xit");
    return menu;
  }

  tallix::testing::MessageRecorder recorder_;
  HWND owner_ = nullptr;
};

TEST_F(MenuTest, SystemMenuIsAPerWindowCopyWithMoveAndClose) {
  HMENU menu = GetSystemMenu(owner_, FALSE);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(SC_MOVE));
  EXPECT_EQ(GetMenuItemID(menu, 1), 0u);  // the separator
  EXPECT_EQ(GetMenuItemID(menu, 2), static_cast<UINT>(SC_CLOSE));
  EXPECT_EQ(MenuText(menu, 0), kMove);
  EXPECT_EQ(MenuText(menu, 2), kClose);
  EXPECT_EQ(GetSystemMenu(owner_, FALSE), menu);  // the same copy again

  // The About entry as the launcher adds it.
  EXPECT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 0x10, "About"));
  EXPECT_EQ(GetMenuItemCount(menu), 5);
  EXPECT_EQ(GetMenuItemID(menu, 4), 0x10u);

  // Revert: back to the default; the next request is a fresh copy.
  EXPECT_EQ(GetSystemMenu(owner_, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(owner_, FALSE)), 3);

  HWND plain = CreateWindowExA(0, "TallixMenuOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr);  // no WS_SYSMENU, no system menu
}

TEST_F(MenuTest, ItemStateAndBadHandles) {
  HMENU menu = ThreeItems();
  EXPECT_EQ(EnableMenuItem(menu, 12, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(EnableMenuItem(menu, 99, MF_GRAYED), -1);
  EXPECT_EQ(GetMenuItemID(menu, 7), static_cast<UINT>(-1));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
  // A menu cannot become its own submenu.
  HMENU a = CreatePopupMenu();
  HMENU b = CreatePopupMenu();
  EXPECT_TRUE(AppendMenuA(a, MF_POPUP, reinterpret_cast<UINT_PTR>(b), "b"));
  EXPECT_FALSE(AppendMenuA(b, MF_POPUP, reinterpret_cast<UINT_PTR>(a), "a"));
  DestroyMenu(a);
  EXPECT_FALSE(IsMenu(b));  // submenus go with their menu
}

TEST_F(MenuTest, PopupLoopChoosesByKeyboardMnemonicOrNothing) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    UINT result;
  } cases[] = {
      {"down and enter", {VK_DOWN, VK_RETURN}, 11},
      {"down skips the separator; enter on a grayed item chooses nothing", {VK_DOWN, VK_DOWN, VK_RETURN}, 0},
      {"grayed item is passed over by enter", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 13},
      {"up wraps to the last", {VK_UP, VK_RETURN}, 13},
      {"mnemonic chooses at once", {'X'}, 13},
      {"escape dismisses", {VK_ESCAPE}, 0},
  };
  for (const Case& c : cases) {
    HMENU menu = ThreeItems();
    for (int key : c.keys) display().WhenIdle([key] { display().PressKey(key); });
    // An Enter on the grayed item keeps the menu open; Escape then ends it.
    display().WhenIdle([] { display().PressKey(VK_ESCAPE); });
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr));
    EXPECT_EQ(chosen, c.result) << c.what;
    if (display().PendingIdleCallbacks() > 0) display().Reset();  // the spare Escape
    DestroyMenu(menu);
  }
}

TEST_F(MenuTest, APressOutsideDismissesAndAClickChooses) {
  HMENU menu = ThreeItems();
  display().WhenIdle([] { display().Click(20, 20); });  // far from the menu at (150, 150)
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr), 0);

  // Without TPM_RETURNCMD the choice is posted as WM_COMMAND.
  display().WhenIdle([] { display().Click(160, 156); });  // on the first item
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 150, 150, 0, owner_, nullptr));
  PumpMessages();
  EXPECT_EQ(TakeCommands(), std::vector<std::string>{"cmd:11"});
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyMenu(menu);
}

TEST_F(MenuTest, AltSpaceOpensTheSystemMenuAndAMnemonicPostsTheCommand) {
  SetFocus(owner_);
  recorder_.Clear();
  display().WhenIdle([] { display().PressKey('C'); });
  display().KeyDown(VK_MENU);
  display().PressKey(VK_SPACE);
  display().KeyUp(VK_MENU);
  PumpMessages();
  PumpMessages();
  EXPECT_EQ(TakeCommands(), (std::vector<std::string>{"sys:" + std::to_string(SC_KEYMENU),
                                                      "sys:" + std::to_string(SC_CLOSE)}));
}

}  // namespace
}  // namespace tallix::test
