// The face of a disc's launcher as it will show: the launcher's own window, built by its own
// code from the disc, painted off-screen and read back from its client area, with every button
// in its normal state or one of them hovered or pressed. tallix-check writes these pictures as
// files; the designer keeps them in memory and sends them to its page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "finding.h"
#include "launcher_config.h"

class CLauncherDlg;

namespace tallix::check {

// Pixels 0x00RRGGBB, top row first.
struct FacePicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The launcher's buttons by number: the exit button, then configured button n from 1.
inline constexpr int kExitButton = 0;

// The launcher's window for a disc, open off-screen for as long as this lives, with the pointer
// away from every button (and, when it goes, back where it was: on Windows it is the author's). Make one only for a disc whose launcher opens its window (its
// background picture loads): the launcher ends the process otherwise. Lives on the thread that
// owns the platform, with the preview display current.
class LauncherFace {
 public:
  explicit LauncherFace(const DiscLocation& disc);
  ~LauncherFace();
  LauncherFace(const LauncherFace&) = delete;
  LauncherFace& operator=(const LauncherFace&) = delete;

  // Whether the window was made; nothing else works without it.
  bool made() const;

  // The buttons the window has, in the order the launcher made them: the exit button first.
  std::vector<int> Buttons() const;

  // Every button in its normal state.
  bool CaptureNormal(FacePicture* picture) const;
  // Part of it: the rectangle from (x, y), of the given size, inside the face.
  bool CaptureArea(int x, int y, int width, int height, FacePicture* picture) const;
  // The face's own rectangle: from (0, 0), the window's client area.
  bool ClientRect(RECT* rect) const;
  // Where the button's window lies, in the face's coordinates; false when there is no such
  // button.
  bool ButtonRect(int button, RECT* rect) const;

  enum class StateCapture { kCaptured, kUnreachable, kFailed };
  // The face with the pointer over the button, and, when `pressed` is given, with the button
  // then held down too; afterwards the pointer leaves it again. kUnreachable: no such button, or
  // the pointer cannot reach it (siblings above cover it, or it has no area).
  StateCapture CaptureButtonStates(int button, FacePicture* hovered, FacePicture* pressed) const;

 private:
  std::unique_ptr<CLauncherDlg> launcher_;
  bool made_ = false;
  int pointerX_ = 0;  // where the pointer was, when known
  int pointerY_ = 0;
  bool pointerKnown_ = false;
};

struct PreviewRequest {
  std::string facePng;       // every button in its normal state; empty: not wanted
  std::string statesFolder;  // <button>-hover.png and <button>-pressed.png; empty: not wanted
};

// Call only for a disc whose launcher opens its window (see LauncherFace). On failure `why`
// says what went wrong.
bool WritePreviews(const DiscLocation& disc, const PreviewRequest& request, Phrase* why);

}  // namespace tallix::check
