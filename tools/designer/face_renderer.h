// The edited disc as the launcher will take it: the checker's report on it and its face drawn
// by the launcher's own window on the headless display, encoded as PNG for the page. The window
// stays open until the next rendering, so that lighting a button (the pointer over it) needs no
// new window. Runs on the platform thread only.
//
// The launcher ends its process when its background picture does not load, and the designer
// is a process that must not end: so the window is never shown the author's background file,
// which anyone may change between the check and the drawing, but a copy of it in the scratch
// folder, read once and loaded first, which nothing else writes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "config_lines.h"
#include "disc_check.h"
#include "launcher_config.h"
#include "kernel/regular_file.h"
#include "linux/scratch_config.h"
#include "preview.h"

namespace tallix::designer {

struct Rendition {
  check::DiscReport report;
  check::ConfigLines lines;  // the text checked, where findings are placed
  std::string facePng;       // empty when the window does not open, or its face could not be read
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
  Rendition Render(const std::string& configBytes);

  enum class Lit { kLit, kNoFace, kUnreachable, kFailed };
  // The last rendition's face with the button lit: the exit button (0) or button n.
  Lit Light(int button, std::string* png, bool pressed = false) const;

 private:
  // The disc as the window takes it: the edited text with the background named as its copy.
  // nullopt with a finding added when the picture does not load (now).
  std::optional<DiscLocation> FaceDisc(const std::string& configBytes, check::Findings& findings);

  DiscLocation disc_;
  ScratchConfig* scratch_;
  std::unique_ptr<check::LauncherFace> face_;
  // The face drawn last and its PNG: most edits (a tooltip, a target) leave the face as it was,
  // and encoding is most of a rendering's time.
  check::FacePicture lastFace_;
  std::string lastPng_;
  // The background's copy (its Windows path), the bytes it holds, and the version of the file it
  // was read from, when.
  std::string lastCopy_;
  std::string lastCopyBytes_;
  win32::FileVersion lastCopyVersion_;
  timespec lastCopyRead_{};
};

// The face as PNG bytes, encoded for speed; empty when it cannot be encoded.
std::string FacePng(const check::FacePicture& picture);

}  // namespace tallix::designer
