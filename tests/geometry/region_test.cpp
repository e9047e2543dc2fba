// Regions against a model that knows only pixels: after every step of a sequence, the region
// covers exactly the model's pixels, with no pixel in two of its rectangles, and its bounds
// are the model's. The sequences cross the number of rectangles a region keeps inline, both
// ways, so that the move between inline and heap storage is exercised too.
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

#include "geometry/region.h"

namespace tallix::win32 {
namespace {

// Side of the pixel square the model knows. Steps must keep covered pixels inside it, because the
// model drops what leaves the grid and the areas would then differ from the region's. The cut comb
// just fits: its offset moves the right edge from 30 to 32.
constexpr int kGrid = 32;

class PixelModel {
 public:
  // Calls keep(was, in) for pixels outside r too, since an intersection has to clear them. Edges
  // are half-open, so an inverted rectangle such as {9, 9, 4, 4} contains no pixel: x >= 9 and x <
  // 4 cannot both hold.
  template <typename Keep>
  void Apply(const RECT& r, Keep keep) {
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) {
        const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        bits_[Index(x, y)] = keep(bits_[Index(x, y)], in);
      }
    }
  }
  void Offset(int dx, int dy) {
    // The result is gathered in a second set. Written in place, a pixel moved right or down would
    // be met again by the loop and moved twice.
    std::bitset<kGrid * kGrid> moved;
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) {
        if (bits_[Index(x, y)] && x + dx >= 0 && x + dx < kGrid && y + dy >= 0 && y + dy < kGrid) {
          moved[Index(x + dx, y + dy)] = true;
        }
      }
    }
    bits_ = moved;
  }
  bool At(int x, int y) const { return bits_[Index(x, y)]; }
  std::size_t Count() const { return bits_.count(); }
  RECT Bounds() const {
    // Starts inside out so that the first pixel found sets all four edges. Without any pixel this
    // start value would remain, hence the zero rectangle returned for an empty model.
    RECT b{kGrid, kGrid, 0, 0};
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) {
        if (!At(x, y)) continue;
        b = RECT{std::min<LONG>(b.left, x), std::min<LONG>(b.top, y), std::max<LONG>(b.right, x + 1),
                 std::max<LONG>(b.bottom, y + 1)};
      }
    }
    return Count() == 0 ? RECT{0, 0, 0, 0} : b;
  }

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * kGrid + x; }
  std::bitset<kGrid * kGrid> bits_;
};

// The two Region variants wrap the rectangle in a Region first, so that both forms of Unite and
// Subtract are run.
enum class Op { kUnite, kSubtract, kIntersect, kXor, kUniteRegion, kSubtractRegion, kOffset };

struct Step {
  Op op;
  RECT rect;  // for kOffset: left, top are dx, dy
};

// The summed area and the pixel comparison need each other. Contains cannot show that two pieces
// share a pixel, but the sum can: pieces of 6 and 4 pixels sharing one cover 9 and add up to 10.
void ExpectSame(const Region& region, const PixelModel& model) {
  long long area = 0;
  for (const RECT& r : region) {
    EXPECT_FALSE(RectEmpty(r)) << "an empty piece is kept";
    area += static_cast<long long>(Width(r)) * Height(r);
  }
  EXPECT_EQ(area, static_cast<long long>(model.Count())) << "pieces overlap, or cover the wrong amount";
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      ASSERT_EQ(region.Contains(x, y), model.At(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
  const RECT bounds = region.Bounds();
  const RECT expected = model.Bounds();
  EXPECT_TRUE(bounds.left == expected.left && bounds.top == expected.top && bounds.right == expected.right &&
              bounds.bottom == expected.bottom)
      << "bounds " << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
  EXPECT_EQ(region.empty(), model.Count() == 0);
}

// Twelve separate teeth, more than a region keeps inline.
std::vector<Step> Comb(Op op) {
  std::vector<Step> steps;
  // Tooth i fills column 2i + 1 over rows 2 to 19, from column 1 to column 23. The empty column
  // between neighbours keeps two teeth from forming one rectangle.
  for (int i = 0; i < 12; ++i) steps.push_back({op, RECT{i * 2 + 1, 2, i * 2 + 2, 20}});
  return steps;
}

TEST(Region, FollowsAPixelModelThroughEachStep) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In the first case the pixel count goes 324, 315, 279, 282: the last strip is five pixels wide,
  // but two of them are already covered.
  std::vector<Case> cases = {
      {"one rectangle, then holes", {{Op::kUnite, {2, 2, 20, 20}}, {Op::kSubtract, {5, 5, 8, 8}},
                                     {Op::kSubtract, {10, 0, 12, 30}}, {Op::kUnite, {6, 6, 11, 7}}}},
      {"empty and inverted rectangles change nothing", {{Op::kUnite, {4, 4, 9, 9}}, {Op::kUnite, {9, 9, 4, 4}},
                                                       {Op::kSubtract, {9, 9, 4, 4}}, {Op::kUnite, {5, 5, 5, 10}}}},
      {"covered rectangle adds nothing", {{Op::kUnite, {0, 0, 16, 16}}, {Op::kUnite, {3, 3, 6, 6}}}},
      {"intersect with a rectangle", {{Op::kUnite, {0, 0, 10, 10}}, {Op::kUnite, {12, 0, 20, 10}},
                                      {Op::kIntersect, {5, 2, 15, 30}}}},
      {"exclusive or", {{Op::kUnite, {0, 0, 10, 10}}, {Op::kXor, {5, 5, 15, 15}}}},
  };
  Case comb{"a comb beyond the inline pieces and back", Comb(Op::kUnite)};
  comb.steps.push_back({Op::kOffset, {3, 1, 0, 0}});
  // The offset put the teeth in columns 4 to 26. The cut takes seven and leaves those at 18, 20,
  // 22, 24 and 26.
  comb.steps.push_back({Op::kSubtract, {0, 0, 18, 32}});   // a few teeth are left: inline again
  comb.steps.push_back({Op::kUniteRegion, {0, 25, 30, 28}});
  comb.steps.push_back({Op::kXor, {0, 0, 32, 32}});          // many pieces again
  // The exclusive or left the pixels that were uncovered, this 2 by 2 square among them, so
  // exactly four remain.
  comb.steps.push_back({Op::kIntersect, {10, 10, 12, 12}});
  cases.push_back(comb);
  Case cut{"a comb cut out of a block", {{Op::kUnite, {0, 0, 30, 30}}}};
  // Each slot takes 18 of the block's 900 pixels, which leaves 684 after twelve.
  for (const Step& s : Comb(Op::kSubtractRegion)) cut.steps.push_back(s);
  cut.steps.push_back({Op::kOffset, {2, 1, 0, 0}});
  cases.push_back(cut);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Region region;
    PixelModel model;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& s = c.steps[i];
      switch (s.op) {
        case Op::kUnite:
          region.Unite(s.rect);
          model.Apply(s.rect, [](bool was, bool in) { return was || in; });
          break;
        case Op::kUniteRegion:
          region.Unite(Region(s.rect));
          model.Apply(s.rect, [](bool was, bool in) { return was || in; });
          break;
        case Op::kSubtract:
          region.Subtract(s.rect);
          model.Apply(s.rect, [](bool was, bool in) { return was && !in; });
          break;
        case Op::kSubtractRegion:
          region.Subtract(Region(s.rect));
          model.Apply(s.rect, [](bool was, bool in) { return was && !in; });
          break;
        case Op::kIntersect:
          region.Intersect(s.rect);
          model.Apply(s.rect, [](bool was, bool in) { return was && in; });
          break;
        case Op::kXor:
          region.ExclusiveOr(Region(s.rect));
          model.Apply(s.rect, [](bool was, bool in) { return was != in; });
          break;
        case Op::kOffset:
          region.Offset(s.rect.left, s.rect.top);
          model.Offset(s.rect.left, s.rect.top);
          break;
      }
      ExpectSame(region, model);
      // A copy holds the same pieces, wherever they are stored.
      Region copy = region;
      ExpectSame(copy, model);
    }
  }
}

TEST(Region, IsARectangleWhenItsPiecesTileOne) {
  Region region(RECT{0, 0, 10, 10});
  EXPECT_TRUE(region.IsRectangle());
  region.Subtract(RECT{0, 0, 10, 4});  // one piece left
  EXPECT_TRUE(region.IsRectangle());
  region.Unite(RECT{0, 0, 10, 4});  // two pieces that tile the square again
  // The pieces are not merged, so IsRectangle cannot go by their number.
  EXPECT_EQ(region.size(), 2u);
  EXPECT_TRUE(region.IsRectangle());
  // Leaves the bounds at 10 by 10 but covers 96 of the 100 pixels, so the bounds alone do not
  // decide either.
  region.Subtract(RECT{4, 4, 6, 6});
  EXPECT_FALSE(region.IsRectangle());
  EXPECT_FALSE(Region().IsRectangle());
}

}  // namespace
}  // namespace tallix::win32
