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
#include "scratch_config.h"
#include "preview.h"

namespace tallix::designer {

// A file's Windows path as a value of a key the launcher joins to the disc's folder: relative to
// that folder, climbing out of it; "" when there is no way across (another drive) or the value
// would not fit the launcher's lookup.
std::string RelativeToDisc(const std::string& discFolder, const std::string& file);

// The window is only as large as the frame of the face it draws: its background is that part of
// the face's background, and every item is placed as far up and left as the frame lies. Each
// paint being local to its pixels, the frame's pixels are the whole face's there.
class PartialFace {
 public:
  // The window over `items` (the exit button, if among them, first), for `frame` of the face.
  // `programDirectory`: the disc's folder, every path is joined to; `background`: the whole
  // face's background as loaded. nullptr when the window would not be the whole one's over these
  // items: a value the file cannot carry back as it was read, a window made elsewhere than the
  // item's box, or of another size than the frame.
  static std::unique_ptr<PartialFace> Open(const std::string& programDirectory, const check::FacePicture& background,
                                           const FaceBox& frame, const std::vector<const FaceItem*>& items,
                                           ScratchConfig* scratch);

  // The area's pixels (in the face's coordinates, inside the frame), every button in its
  // normal state.
  bool Capture(const FaceBox& area, check::FacePicture* picture) const;
  // The frame with the pointer over the item (its number in the whole face); see LauncherFace.
  check::LauncherFace::StateCapture CaptureLit(int number, check::FacePicture* lit,
                                              check::FacePicture* pressed = nullptr) const;

  const FaceBox& frame() const { return frame_; }

  // The pixels of a picture file as the launcher loads it; false when it does not load.
  static bool LoadPicture(const std::string& windowsPath, check::FacePicture* picture);

 private:
  PartialFace() = default;

  FaceBox frame_;
  std::unique_ptr<check::LauncherFace> face_;
  // The items' numbers in the whole face, by their number here; the exit button, always made,
  // is -1 when it is not one of them.
  std::vector<int> numbers_;
};

}  // namespace tallix::designer
