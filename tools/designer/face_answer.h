// The face in the page's answers: the whole picture, or the tiles that turn the face the page
// shows into the new one. Each face has a version; tiles name the one they apply to, so that a
// page holding another asks for the whole face instead (GET /api/face) rather than compose onto
// the wrong one.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "design_session.h"

namespace tallix::designer {

enum class FaceForm {
  kWhole,  // the whole picture, whatever changed: a page that may hold none
  kTiles,  // after a change: only what changed since the face before it
};

// {"width", "height", "shown", "version"} and, by the form and what changed, "image" (a PNG data
// URL; null when there is no face) or "base" and "tiles" ([{"x", "y", "width", "height", "image"}]).
nlohmann::json FaceJson(const DesignSession& session, FaceForm form);

}  // namespace tallix::designer
