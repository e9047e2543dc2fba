// The pictures of a disc as the launcher gets them: loaded from file as bitmaps with the
// platform's own loader, and, when that fails, told apart by what the file holds (missing, a
// picture of another format, a bitmap cut short or of a kind the loader refuses). Loaded
// pictures are looked at the way the button will paint them: white is see-through.
#pragma once

#include <map>
#include <string>

#include "finding.h"

namespace tallix::check {

struct PictureVerdict {
  bool loaded = false;
  int width = 0;
  int height = 0;

  // Not loaded: a stable code, what is wrong with the file (to follow its name) and, where
  // there is one, what to do about it.
  std::string failureCode;
  Phrase failure;
  Phrase fix;

  // Loaded: pixels that are nearly but not quite white and touch a see-through white one;
  // against a darker face they show as a pale fringe.
  int paleFringePixels = 0;
  // Loaded: white pixels that no white path joins to the picture's edge, so they are not the
  // outside of a shape but holes in it (white text, say); the face shows through them.
  int enclosedWhitePixels = 0;
  int firstEnclosedX = 0;
  int firstEnclosedY = 0;
};

// What decides a pale fringe: every channel at least this, and not white itself.
inline constexpr int kPaleChannelFloor = 200;

struct CheckMemo;

// Loads and examines each picture once, however many buttons name it; with a memo, only the
// pictures whose files changed since an earlier check.
class PictureShelf {
 public:
  explicit PictureShelf(CheckMemo* memo = nullptr) : memo_(memo) {}
  // `path` is the joined Windows path, exactly as the launcher hands it to the loader.
  const PictureVerdict& Examine(const std::string& path);

 private:
  static void Load(const std::string& path, PictureVerdict* verdict);

  std::map<std::string, PictureVerdict> seen_;
  CheckMemo* memo_;
};

// Why a file that the loader refused is no picture for it, from its first bytes and size.
// Exposed for tests; `path` names the file in the failure text of a wrong extension.
void DiagnoseUnloadable(const std::string& path, PictureVerdict* verdict);

}  // namespace tallix::check
