/*
 * Answers with the least that brings the page up to date, trying in turn a null image, tiles, no
 * picture at all, and last the whole PNG.
 */
#include "face_answer.h"

#include <nlohmann/json.hpp>

#include "base64.h"

namespace tallix::designer {

using nlohmann::json;

json FaceJson(const DesignSession& session, FaceForm form) {
  const Rendition& rendition = session.rendition();
  json face = {{"width", rendition.report.faceWidth},
               {"height", rendition.report.faceHeight},
               {"shown", rendition.hasFace},
               {"version", rendition.faceVersion}};
  // An explicit null says there is no face; a missing "image" key means something else below.
  if (!rendition.hasFace) {
    face["image"] = nullptr;
    return face;
  }
  // Tiles drawn over version 6 arrive as base 6 with version 7; -1 means there are none to apply.
  if (form == FaceForm::kTiles && rendition.tilesBase >= 0) {
    face["base"] = rendition.tilesBase;
    json tiles = json::array();
    for (const FaceTile& tile : rendition.tiles) {
      tiles.push_back({{"x", tile.x}, {"y", tile.y}, {"width", tile.width}, {"height", tile.height},
                       {"image", PngDataUrl(tile.png)}});
    }
    face["tiles"] = std::move(tiles);
    return face;
  }
  // A face the change left as it was needs nothing more: the page holds it already, or asks.
  if (form == FaceForm::kTiles && !rendition.faceRedrawn) return face;
  // Reached for kWhole, or when the face was redrawn without tiles.
  face["image"] = PngDataUrl(session.FacePng());
  return face;
}

}  // namespace tallix::designer
