// The edited disc as the launcher will take it: the checker's report on it and its face drawn
// by the launcher's own window on the headless display, encoded as PNG for the page. After a
// change only the parts of the face it touched are drawn again, through a window of only the
// buttons there (partial_face.h), and sent as tiles; the whole face is drawn when what changed
// cannot be told apart (a new background, most of the face). Runs on the platform thread only.
//
// The launcher ends its process when its background picture does not load, and the designer
// is a process that must not end: so the window is never shown the author's background file,
// which anyone may change between the check and the drawing, but a copy of it in the scratch
// folder, read once and loaded first, which nothing else writes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "check_memo.h"
#include "config_lines.h"
#include "disc_check.h"
#include "face_view.h"
#include "file_version.h"
#include "launcher_config.h"
#include "scratch_config.h"
#include "partial_face.h"
#include "preview.h"

namespace tallix::designer {

// A part of the face drawn anew, as PNG.
struct FaceTile {
  int x = 0, y = 0, width = 0, height = 0;
  std::string png;
};

struct Rendition {
  check::DiscReport report;
  check::ConfigLines lines;  // the text checked, where findings are placed
  bool hasFace = false;      // false when the window does not open, or its face could not be read
  // Counts every change of the face's pixels; what the page shows is one of them.
  long long faceVersion = 0;
  // What turns face `tilesBase` into this one, when only parts of it changed; -1 when the face
  // was drawn whole (or is the same), and only the whole one says what it is.
  long long tilesBase = -1;
  std::vector<FaceTile> tiles;
  bool faceRedrawn = false;  // this rendition changed the face (whole, or by its tiles)
};

class FaceRenderer {
 public:
  // `disc`: its Config.ini is the scratch file the edited text is written to; `scratch` holds
  // it, and the copies the window reads.
  FaceRenderer(DiscLocation disc, ScratchConfig* scratch);
  ~FaceRenderer();
  FaceRenderer(const FaceRenderer&) = delete;
  FaceRenderer& operator=(const FaceRenderer&) = delete;

  // Checks and draws the disc as its Config.ini now stands; `configBytes` are what it holds.
  // Only the parts of the face that the launcher's view of its items says changed are drawn
  // again, while its background and every picture on it are the files they were.
  Rendition Render(const std::string& configBytes);

  // The face as the page shows it after the last rendition, as PNG; empty when there is none.
  const std::string& WholePng() const;

  enum class Lit { kLit, kNoFace, kUnreachable, kFailed };
  // The last rendition's face with the button lit: the exit button (0) or button n.
  Lit Light(int button, std::string* png, bool pressed = false);

 private:
  // The copy of the background the window is shown (its Windows path), made afresh when the
  // author's file changed; "" with a finding added when the picture does not load (now).
  std::string BackgroundCopy(check::Findings& findings);
  // The disc as the whole window takes it: the edited text with the background named as its copy.
  DiscLocation FaceDisc(const std::string& configBytes, const std::string& copy);
  // Draws the face whole; false with a finding when it cannot be read back.
  bool DrawWhole(const std::string& configBytes, const std::string& copy, Rendition& rendition);
  // Draws only the areas; false when they cannot be drawn apart from the whole.
  bool DrawAreas(const std::vector<FaceBox>& areas, Rendition& rendition);
  // A window over the items for the frame, or, where that cannot be, for the frame from the
  // face's corner.
  std::unique_ptr<PartialFace> OpenPartial(const check::FacePicture& background, const FaceBox& frame,
                                           const std::vector<const FaceItem*>& items);
  // The background's copy as loaded, the picture partial windows take their parts of; null
  // when it does not load.
  const check::FacePicture* Background();
  // Whether the pictures of the items are the files they were when last drawn.
  bool PicturesUnchanged(const std::vector<const FaceItem*>& items) const;
  void NotePictures(const std::vector<const FaceItem*>& items);

  DiscLocation disc_;
  ScratchConfig* scratch_;
  // The pictures and targets the checks found, kept while their files are unchanged: a change
  // reads again only what it names anew.
  check::CheckMemo checkMemo_;
  // The face as last drawn, and the launcher's view of the items it was drawn from.
  bool hasFace_ = false;
  check::FacePicture face_;
  long long faceVersion_ = 0;
  std::vector<FaceItem> items_;
  bool itemsKnown_ = false;  // items_ are what the whole window made
  std::string background_;   // the value of BmpBackgroundPath that names the copy
  std::string config_;       // the text it was drawn from
  // The version of each picture file as drawn, by joined path (none: it was missing).
  std::unordered_map<std::string, std::optional<FileVersion>> pictureVersions_;
  // The whole face's PNG, made when first asked for after each change.
  mutable std::string png_;
  mutable long long pngVersion_ = -1;
  // The background's copy (its Windows path), the bytes it holds, and the version of the file it
  // was read from, when.
  std::string lastCopy_;
  std::string lastCopyBytes_;
  bool copyRewritten_ = false;  // by the last rendition
  std::string loadedCopy_;      // the copy, while it is the one that loaded last
  check::FacePicture backgroundPicture_;
  std::string backgroundOf_;  // the copy backgroundPicture_ was loaded from, while it is unchanged
  FileVersion lastCopyVersion_;
  timespec lastCopyRead_{};
};

// The face as PNG bytes, encoded for speed; empty when it cannot be encoded.
std::string FacePng(const check::FacePicture& picture);

}  // namespace tallix::designer
