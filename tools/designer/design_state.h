// The session as the page sees it: one JSON object with the document's items, the findings
// placed on them and the face, after every change.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "design_session.h"
#include "face_answer.h"

namespace tallix::designer {

// `chinese`: the findings' texts in Chinese rather than English; `face`: how the face is sent.
nlohmann::json StateJson(const DesignSession& session, bool chinese, FaceForm face = FaceForm::kWhole);

// The name of the file's encoding in the state: "cp936", "utf-8-bom", "utf-16le-bom" or
// "utf-16be-bom".
const char* EncodingName(FileEncoding encoding);

}  // namespace tallix::designer
