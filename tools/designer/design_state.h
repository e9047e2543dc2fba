// The session as the page sees it: one JSON object with the document's items, the findings
// placed on them and the face, after every change.
#pragma once

#include <nlohmann/json.hpp>

#include "design_session.h"
#include "face_answer.h"

namespace tallix::designer {

// `chinese`: the findings' texts in Chinese rather than English; `face`: how the face is sent.
// Every state has "buttonsVersion", which names its list of buttons. The state sent with tiles
// (the answer to a change) may carry, in place of "buttons", only those that differ from the
// list of the last answer: "buttonsDelta" {"base": that list's version, "count": the buttons
// now, "changed": [[index, button], ...]}. A page that holds another list asks for the whole.
nlohmann::json StateJson(const DesignSession& session, bool chinese, FaceForm face = FaceForm::kWhole);

// The configured buttons as the state lists them, in order.
nlohmann::json ButtonsJson(const DesignSession& session);

// The list of buttons an answer gave, and the version it went with.
struct AnsweredButtons {
  long long version = 0;
  nlohmann::json buttons;
};

// The name of the file's encoding in the state: "cp936", "utf-8-bom", "utf-16le-bom" or
// "utf-16be-bom".
const char* EncodingName(FileEncoding encoding);

}  // namespace tallix::designer
