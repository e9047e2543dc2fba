// The edited disc as the launcher will take it: the checker's report on it and its face drawn
// by the launcher's own window on the headless display, encoded as PNG for the page. The window
// stays open until the next rendering, so that lighting a button (the pointer over it) needs no
// new window. Runs on the platform thread only.
#pragma once

#include <memory>
#include <string>

#include "config_lines.h"
#include "disc_check.h"
#include "launcher_config.h"
#include "preview.h"

namespace tallix::designer {

struct Rendition {
  check::DiscReport report;
  check::ConfigLines lines;  // the text checked, where findings are placed
  std::string facePng;       // empty when the window does not open, or its face could not be read
};

class FaceRenderer {
 public:
  // `disc`: its Config.ini is the scratch file the edited text is written to.
  explicit FaceRenderer(DiscLocation disc);
  ~FaceRenderer();
  FaceRenderer(const FaceRenderer&) = delete;
  FaceRenderer& operator=(const FaceRenderer&) = delete;

  // Checks and draws the disc as its Config.ini now stands; `configBytes` are what it holds.
  Rendition Render(const std::string& configBytes);

  enum class Lit { kLit, kNoFace, kUnreachable, kFailed };
  // The last rendition's face with the button lit: the exit button (0) or button n.
  Lit Light(int button, std::string* png) const;

 private:
  DiscLocation disc_;
  std::unique_ptr<check::LauncherFace> face_;
  // The face drawn last and its PNG: most edits (a tooltip, a target) leave the face as it was,
  // and encoding is most of a rendering's time.
  check::FacePicture lastFace_;
  std::string lastPng_;
};

// The face as PNG bytes, encoded for speed; empty when it cannot be encoded.
std::string FacePng(const check::FacePicture& picture);

}  // namespace tallix::designer
