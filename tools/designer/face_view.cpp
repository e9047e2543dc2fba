/*
 * Turns a configuration and its button placements into a list of items, then works out from two
 * such lists which rectangles of the face have to be drawn again. FaceItems builds one list,
 * ChangedAreas compares an older and a newer one slot by slot, and ItemsOver picks the items that
 * meet the resulting rectangles. Nothing is kept between calls, so the caller holds both lists and
 * must keep the one given to ItemsOver alive while it uses the answer.
 */
#include "face_view.h"

#include <algorithm>
#include <cstdint>

namespace tallix::designer {
namespace {

// Past this share of the face a part costs about what the whole does: the whole is drawn.
constexpr long long kMostOfTheFace = 2;  // 1 / kMostOfTheFace
// Past this many items changed at once (a whole page of buttons aligned), likewise.
constexpr size_t kMostBoxes = 64;

}  // namespace

// Boxes that do not meet give crossed edges, not zeros: 0..10 with 20..30 yields left 20 and right
// 10. Test the result with Empty() before using Width() or Height(), which can be negative.
FaceBox FaceBox::Intersect(const FaceBox& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
}

// An empty box has to be skipped, because a default one sits at 0, 0 and would stretch the result
// to the corner of the face.
FaceBox FaceBox::Union(const FaceBox& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

std::vector<FaceItem> FaceItems(const LauncherConfig& config, const std::vector<check::ButtonPlacement>& placements) {
  std::vector<FaceItem> items;
  items.reserve(placements.size());
  for (const check::ButtonPlacement& p : placements) {
    FaceItem item;
    item.number = p.number;
    // The placement is the window's own rectangle; a window without area paints nothing.
    if (p.width > 0 && p.height > 0) {
      // The edge is summed in long long and capped, as x plus width can pass the range of int.
      item.box = {p.x, p.y, static_cast<int>(std::min<long long>(static_cast<long long>(p.x) + p.width, INT32_MAX)),
                  static_cast<int>(std::min<long long>(static_cast<long long>(p.y) + p.height, INT32_MAX))};
    }
    // Button numbers start at 1 and the vector at 0, so number 1 reads buttons[0]. A number
    // outside the configuration keeps only its number and box.
    if (p.number == check::kExitButton) {
      item.x = config.exitX;
      item.y = config.exitY;
      item.normalPicture = config.exitNormalPicture;
      item.hoverPicture = config.exitHoverPicture;
    } else if (p.number >= 1 && static_cast<size_t>(p.number) <= config.buttons.size()) {
      const ButtonEntry& entry = config.buttons[static_cast<size_t>(p.number) - 1];
      item.x = entry.x;
      item.y = entry.y;
      item.normalPicture = entry.normalPicture;
      item.hoverPicture = entry.hoverPicture;
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::optional<std::vector<FaceBox>> ChangedAreas(const std::vector<FaceItem>& before, const std::vector<FaceItem>& after,
                                                 const FaceBox& face, const std::vector<size_t>& repainted) {
  std::vector<FaceBox> boxes;
  auto touched = [&](const FaceBox& box) {
    const FaceBox inside = box.Intersect(face);
    if (!inside.Empty()) boxes.push_back(inside);
  };
  const size_t count = std::max(before.size(), after.size());
  for (size_t i = 0; i < count; ++i) {
    const FaceItem* was = i < before.size() ? &before[i] : nullptr;
    const FaceItem* is = i < after.size() ? &after[i] : nullptr;
    // Items are matched by position, so one inserted early makes the later ones differ too. A
    // moved item adds its old box, to be uncovered, and its new one.
    if (was != nullptr && is != nullptr && *was == *is) continue;
    if (was != nullptr) touched(was->box);
    if (is != nullptr) touched(is->box);
  }
  for (const size_t i : repainted) {
    if (i < after.size()) touched(after[i].box);
  }
  // Boxes are counted before joining, two for an item that changed in both lists: 33 moved buttons
  // inside the face make 66 and give up here.
  if (boxes.size() > kMostBoxes) return std::nullopt;
  // Overlapping boxes become one, until none overlap: each area is then drawn and sent once.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < boxes.size() && !joined; ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        if (!boxes[i].Intersects(boxes[j])) continue;
        // The grown box may now reach one already passed over, so the scan restarts from the
        // first. Each join removes a box, which is what ends the loop.
        boxes[i] = boxes[i].Union(boxes[j]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        break;
      }
    }
  }
  long long area = 0;
  for (const FaceBox& box : boxes) area += box.Area();
  // No boxes overlap by now, so the sum counts no pixel twice. On a 100 by 100 face, 5000 pixels
  // are still answered as areas and 5001 give nullopt. An empty vector means instead that nothing
  // changed.
  if (area * kMostOfTheFace > face.Area()) return std::nullopt;
  return boxes;
}

// The pointers lead into `items` and dangle once that vector is changed or destroyed.
std::vector<const FaceItem*> ItemsOver(const std::vector<FaceItem>& items, const std::vector<FaceBox>& areas) {
  std::vector<const FaceItem*> over;
  for (const FaceItem& item : items) {
    if (std::any_of(areas.begin(), areas.end(), [&](const FaceBox& a) { return a.Intersects(item.box); })) {
      over.push_back(&item);
    }
  }
  return over;
}

}  // namespace tallix::designer
