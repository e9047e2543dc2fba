// The message box: modal over its owner, closed by the keyboard, with the caption it was given.
#include <gtest/gtest.h>
#include <windows.h>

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
    EXPECT_EQ(display().pending_idle_callbacks(), 0u);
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

}  // namespace
}  // namespace tallix::test
