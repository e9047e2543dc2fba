/*
 * Creates static controls under the recording parent and checks how they answer. A text label must
 * let the mouse through to the parent and keep its text unchanged; an icon control must return the
 * icon it was given and take on its size.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "control_test_support.h"

namespace tallix::test {
namespace {

class StaticTest : public ControlParentFixture {};

TEST_F(StaticTest, TextLabelIsTransparentToTheMouseAndAnswersAsStatic) {
  HWND label = CreateWindowExA(0, "STATIC", "&Name", WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX, 5, 5, 100, 20,
                               parent_, nullptr, nullptr, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(SendMessageA(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // The point is in screen coordinates: the label's corner is at (105, 105), so (110, 110) lies on
  // it.
  EXPECT_EQ(SendMessageA(label, WM_NCHITTEST, 0, MAKELPARAM(110, 110)), HTTRANSPARENT);
  TakeEvents();
  Click(label, 10, 10);
  EXPECT_EQ(TakeEvents(), "lbuttondown");  // the click went through to the window beneath
  char text[32];
  GetWindowTextA(label, text, sizeof text);
  EXPECT_STREQ(text, "&Name");
}

TEST_F(StaticTest, IconStaticTakesTheIconAndItsSize) {
  HWND icon = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_ICON, 5, 5, 20, 20, parent_, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0), 0);
  HICON system = LoadIconA(nullptr, IDI_EXCLAMATION);
  if (system == nullptr) GTEST_SKIP() << "no system icons yet";
  // Setting an icon returns the previous one, which is none here.
  EXPECT_EQ(SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(system), 0), 0);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)), system);
  RECT rect;
  GetClientRect(icon, &rect);
  // The control was created at 20 x 20, so a match shows that it resized itself.
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYICON));
}

}  // namespace
}  // namespace tallix::test
