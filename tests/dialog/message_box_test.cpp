// The message box: modal over its owner, closed by the keyboard, with the caption it was given.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "dialog_test_support.h"

namespace tallix::test {
namespace {

class MessageBoxTest : public DialogFixture {};

TEST_F(MessageBoxTest, KeysCloseItWithTheRightResult) {
  struct Case {
    UINT type;
    std::vector<int> keys;
    int result;
  } cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, {VK_RETURN}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
      {MB_YESNO, {VK_ESCAPE, 'N'}, IDNO},  // no Cancel button: Escape does nothing
      {MB_YESNO, {VK_TAB, VK_RETURN}, IDNO},
  };
  for (const Case& c : cases) {
    for (int key : c.keys) display().WhenIdle([key] { display().PressKey(key); });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.result) << "type " << c.type;
    EXPECT_EQ(display().PendingIdleCallbacks(), 0u);
  }
}

TEST_F(MessageBoxTest, ModalOverItsOwnerWithItsCaptionCentred) {
  HWND owner = CreateWindowExA(0, "#32770", "owner", WS_POPUP | WS_VISIBLE, 100, 80, 600, 400, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  std::string caption;
  bool ownerEnabled = true;
  RECT box{};
  // 配置文件有误，请修改配置文件!
  const std::string text = Cp936("配置文件有误，请修改配置文件!");
  display().WhenIdle([&] {
    HWND active = GetActiveWindow();
    char buffer[64] = {};
    GetWindowTextA(active, buffer, sizeof buffer);
    caption = buffer;
    ownerEnabled = IsWindowEnabled(owner) != FALSE;
    GetWindowRect(active, &box);
    display().PressKey(VK_RETURN);
  });
  EXPECT_EQ(MessageBoxA(owner, text.c_str(), "Tallix", MB_OK | MB_ICONEXCLAMATION), IDOK);
  EXPECT_EQ(caption, "Tallix");
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_NEAR((box.left + box.right) / 2, 400, 1);
  EXPECT_NEAR((box.top + box.bottom) / 2, 280, 1);
}

// The shell tells of a target it could not open in a box of its own: owned by no window, so
// the program that asked is neither disabled nor in the way, and has the keyboard back after.
TEST_F(MessageBoxTest, TheShellsBoxForAFailedOpenIsOwnedByNoWindow) {
  InitCommonControls();  // the system classes install the shell's box
  HWND program = CreateWindowExA(0, "#32770", "program", WS_POPUP | WS_VISIBLE, 100, 80, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(program, nullptr);
  ASSERT_EQ(GetActiveWindow(), program);
  const std::string file = "\\no\\such\\setup.exe";
  std::string caption, text;
  HWND box = nullptr, owner = program;
  bool programEnabled = false;
  display().WhenIdle([&] {
    box = GetActiveWindow();
    char buffer[256] = {};
    GetWindowTextA(box, buffer, sizeof buffer);
    caption = buffer;
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
    text = buffer;
    owner = GetWindow(box, GW_OWNER);
    programEnabled = IsWindowEnabled(program) != FALSE;
    display().PressKey(VK_RETURN);
  });
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_DDEWAIT;
  info.lpVerb = "open";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  EXPECT_FALSE(ShellExecuteExA(&info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_TRUE(box != nullptr && box != program) << "no box was shown";
  EXPECT_EQ(caption, file);
  EXPECT_NE(text.find(file), std::string::npos) << text;
  EXPECT_EQ(owner, nullptr);
  EXPECT_TRUE(programEnabled);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(GetActiveWindow(), program);
}

}  // namespace
}  // namespace tallix::test
