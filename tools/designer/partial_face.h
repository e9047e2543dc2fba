// Parts of a face, drawn by the launcher's own window made over a file of its own that holds
// only the items reaching those parts, in their order: the pixels there are then exactly the
// whole window's (see face_view.h), at the cost of a few buttons instead of all of them.
// Runs on the platform thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "face_view.h"
#include "linux/scratch_config.h"
#include "preview.h"

namespace tallix::designer {

class PartialFace {
 public:
  // The window over `items` (the exit button, if among them, first). `programDirectory`: the
  // disc's folder, every path is joined to; `background`: the value of BmpBackgroundPath that
  // names a picture known to load. nullptr when the window would not be the whole one's over
  // these items: a value the file cannot carry back as it was read, or a window made elsewhere
  // than the item's box.
  static std::unique_ptr<PartialFace> Open(const std::string& programDirectory, const std::string& background,
                                           const std::vector<const FaceItem*>& items, ScratchConfig* scratch);

  // The area's pixels, every button in its normal state.
  bool Capture(const FaceBox& area, check::FacePicture* picture) const;
  // The face with the pointer over the item (its number in the whole face); see LauncherFace.
  check::LauncherFace::StateCapture CaptureLit(int number, check::FacePicture* lit) const;

 private:
  PartialFace() = default;

  std::unique_ptr<check::LauncherFace> face_;
  // The items' numbers in the whole face, by their number here; the exit button, always made,
  // is -1 when it is not one of them.
  std::vector<int> numbers_;
};

}  // namespace tallix::designer
