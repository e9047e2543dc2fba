// The face of a disc's launcher as it will show: the launcher's own window, built by its own
// code from the disc, painted off-screen and read back from its client area. Optionally one
// picture per button hovered and pressed.
#pragma once

#include <string>

#include "finding.h"
#include "launcher_config.h"

namespace tallix::check {

struct PreviewRequest {
  std::string facePng;       // every button in its normal state; empty: not wanted
  std::string statesFolder;  // <button>-hover.png and <button>-pressed.png; empty: not wanted
};

// Call only for a disc whose launcher opens its window (its background picture loads): the
// launcher ends the process otherwise. On failure `why` says what went wrong.
bool WritePreviews(const DiscLocation& disc, const PreviewRequest& request, Phrase* why);

}  // namespace tallix::check
