// CRect, CPoint and CSize at the ends of the 32-bit range: their arithmetic wraps around as the
// class library's int arithmetic does on Windows, and does so without undefined behaviour (the
// sanitized build would stop at the first overflow).
#include <afxwin.h>
#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr int kMin = INT_MIN;
constexpr int kMax = INT_MAX;

TEST(Geometry, RectangleArithmeticWrapsAtTheEndsOfTheRange) {
  struct Case {
    const char* what;
    CRect rect;
    int width, height;
  };
  const Case cases[] = {
      // A button configured at x = -2147483648 with its right edge at 426.
      {"from the minimum to 426", CRect(kMin, 0, 426, 43), static_cast<int>(426u + 0x80000000u), 43},
      {"the whole range", CRect(kMin, kMin, kMax, kMax), -1, -1},
      {"an ordinary one", CRect(10, 20, 30, 60), 20, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rect.Width(), c.width);
    EXPECT_EQ(c.rect.Height(), c.height);
    EXPECT_EQ(c.rect.Size(), CSize(c.width, c.height));
  }

  CRect r(0, 0, kMax, kMax);
  r.OffsetRect(1, 1);
  EXPECT_EQ(r, CRect(1, 1, kMin, kMin));
  r.InflateRect(2, 2);
  EXPECT_EQ(r, CRect(-1, -1, kMin + 2, kMin + 2));
  r.DeflateRect(2, 2);
  EXPECT_EQ(r, CRect(1, 1, kMin, kMin));
  r -= CPoint(1, 1);
  EXPECT_EQ(r, CRect(0, 0, kMax, kMax));
  EXPECT_EQ(CRect(kMax, kMax, kMax, kMax).CenterPoint(), CPoint(-1, -1));
  EXPECT_EQ(CRect(CPoint(kMax, 0), CSize(1, 1)), CRect(kMax, 0, kMin, 1));

  EXPECT_EQ(CPoint(kMax, kMin) + CSize(1, -1), CPoint(kMin, kMax));
  EXPECT_EQ(CPoint(kMin, 0) - CPoint(1, 0), CSize(kMax, 0));
  EXPECT_EQ(-CPoint(kMin, 0), CPoint(kMin, 0));
  EXPECT_EQ(-CSize(kMin, 1), CSize(kMin, -1));
}

}  // namespace
