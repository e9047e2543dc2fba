// The launcher's view of the face's items (the exit button, then the configured buttons in the
// order it makes them): where each one's window lies and which pictures it paints. Two views of
// one face tell which parts of it a change can have altered, whatever the change was.
//
// Every paint of a button touches only the pixels of its own window (its copy of the parent's
// face is taken at its own place, and its pictures go there too), so a pixel of the face
// depends only on the background and on the buttons whose windows cover it, in their order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "disc_check.h"
#include "launcher_config.h"
#include "preview.h"

namespace tallix::designer {

// A rectangle of the face, right and bottom edges excluded.
struct FaceBox {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(Width()) * Height(); }
  bool Intersects(const FaceBox& o) const {
    return !Empty() && !o.Empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  FaceBox Intersect(const FaceBox& o) const;
  // The smallest box holding both; an empty one adds nothing.
  FaceBox Union(const FaceBox& o) const;
  bool operator==(const FaceBox&) const = default;
};

struct FaceItem {
  int number = 0;  // 0: the exit button; n: configured button n
  int x = 0, y = 0;
  std::string normalPicture, hoverPicture;  // joined paths, as the launcher hands them to the loader
  FaceBox box;                              // its window, in the face; empty when it has no area
  bool operator==(const FaceItem&) const = default;
};

// The items as the checker read and placed them; empty when it placed none.
std::vector<FaceItem> FaceItems(const LauncherConfig& config, const std::vector<check::ButtonPlacement>& placements);

// Where the face drawn from `before` may differ from the one drawn from `after`, both over the
// same background: the boxes of the items that differ, before and after, and of the items of
// `after` numbered in `repainted` (their pictures' files changed), cut to the face and joined
// where they overlap. nullopt when that is most of the face, so that drawing it whole costs less.
std::optional<std::vector<FaceBox>> ChangedAreas(const std::vector<FaceItem>& before, const std::vector<FaceItem>& after,
                                                 const FaceBox& face, const std::vector<size_t>& repainted = {});

// The items whose windows reach any of the areas, in their order.
std::vector<const FaceItem*> ItemsOver(const std::vector<FaceItem>& items, const std::vector<FaceBox>& areas);

}  // namespace tallix::designer
