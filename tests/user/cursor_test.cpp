// SetCursor as the display sees it: a system cursor crosses the display seam as its shape, a
// kind the host has no pointer for and a cursor of the program's own show as the arrow.
#include <gtest/gtest.h>
#include <windows.h>

#include "headless_fixture.h"

namespace tallix::testing {
namespace {

using win32::PointerShape;

class CursorTest : public HeadlessFixture {};

TEST_F(CursorTest, TheDisplayShowsTheShapeOfTheCursorSet) {
  const struct {
    const char* what;
    HCURSOR cursor;
    PointerShape shape;
  } cases[] = {
      {"arrow", LoadCursorA(nullptr, IDC_ARROW), PointerShape::kArrow},
      {"I-beam", LoadCursorA(nullptr, IDC_IBEAM), PointerShape::kIBeam},
      {"wait", LoadCursorA(nullptr, IDC_WAIT), PointerShape::kWait},
      {"cross", LoadCursorA(nullptr, IDC_CROSS), PointerShape::kCross},
      {"size NW-SE", LoadCursorA(nullptr, IDC_SIZENWSE), PointerShape::kSizeNWSE},
      {"size NE-SW", LoadCursorA(nullptr, IDC_SIZENESW), PointerShape::kSizeNESW},
      {"size W-E", LoadCursorA(nullptr, IDC_SIZEWE), PointerShape::kSizeWE},
      {"size N-S", LoadCursorA(nullptr, IDC_SIZENS), PointerShape::kSizeNS},
      {"size all", LoadCursorA(nullptr, IDC_SIZEALL), PointerShape::kSizeAll},
      {"no", LoadCursorA(nullptr, IDC_NO), PointerShape::kNo},
      {"hand", LoadCursorA(nullptr, IDC_HAND), PointerShape::kHand},
      {"app starting", LoadCursorA(nullptr, IDC_APPSTARTING), PointerShape::kAppStarting},
      {"none", nullptr, PointerShape::kHidden},
      {"up arrow: no host pointer", LoadCursorA(nullptr, IDC_UPARROW), PointerShape::kArrow},
      {"none again", nullptr, PointerShape::kHidden},
      {"help: no host pointer", LoadCursorA(nullptr, IDC_HELP), PointerShape::kArrow},
      {"none once more", nullptr, PointerShape::kHidden},
      {"the program's own", static_cast<HCURSOR>(LoadIconA(nullptr, IDI_APPLICATION)), PointerShape::kArrow},
  };
  SetCursor(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetCursor(c.cursor);
    EXPECT_EQ(display().CurrentPointerShape(), c.shape);
  }
}

}  // namespace
}  // namespace tallix::testing
