#include "design_state.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "base64.h"
#include "check_context.h"
#include "drawing_routes.h"

namespace tallix::designer {
namespace {

using nlohmann::json;

// A value as written, UTF-8; "" when the key is missing.
std::string Value(const DesignSession& session, const std::string& section, const char* key) {
  return session.document().Get(section, key).value_or("");
}

json Placement(const check::ButtonPlacement& placement) {
  return {{"x", placement.x}, {"y", placement.y}, {"width", placement.width}, {"height", placement.height}};
}

// What an item's dialog draws it from: only on items the designer draws.
void AddRecipe(const DesignSession& session, json& item, const ItemRef& ref) {
  if (json recipe = RecipeJson(session.document(), ref); !recipe.is_null()) item["drawn"] = std::move(recipe);
}

// Past this share of the buttons changed the whole list costs the page no more than the changes.
constexpr size_t kMostButtons = 2;  // one in two

// Every list of buttons answered in this process has its own version, whatever the session, so
// that a page can never mistake one list for another.
long long g_buttonsVersions = 0;

// The state's buttons: only the changes since the last answer's list when `changesOnly` and
// they are few, the whole list otherwise. Either way this list is now the last answered, under
// a new version unless it is the same list.
void AddButtons(const DesignSession& session, json buttons, bool changesOnly, json& state) {
  std::unique_ptr<AnsweredButtons>& answered = session.answeredButtons();
  // Whether the list differs from the last answered, once the changes are looked for: the
  // comparison is then not made a second time.
  std::optional<bool> differs;
  if (changesOnly && answered != nullptr && answered->buttons.is_array()) {
    json changed = json::array();
    const json& before = answered->buttons;
    for (size_t i = 0; i < buttons.size() && changed.size() * kMostButtons <= buttons.size(); ++i) {
      if (i >= before.size() || before[i] != buttons[i]) changed.push_back(json::array({i, buttons[i]}));
    }
    differs = !changed.empty() || before.size() != buttons.size();
    if (changed.size() * kMostButtons <= buttons.size()) {
      state["buttonsDelta"] = {{"base", answered->version}, {"count", buttons.size()}, {"changed", std::move(changed)}};
    }
  }
  if (!state.contains("buttonsDelta")) state["buttons"] = buttons;
  // The same list keeps its version: a state asked for twice is the same state.
  if (answered == nullptr) answered = std::make_unique<AnsweredButtons>();
  if (answered->version == 0 || (differs ? *differs : answered->buttons != buttons)) {
    answered->version = ++g_buttonsVersions;
    answered->buttons = std::move(buttons);
  }
  state["buttonsVersion"] = answered->version;
}

}  // namespace

json ButtonsJson(const DesignSession& session) {
  json buttons = json::array();
  for (const check::ButtonPlacement& placement : session.rendition().report.buttons) {
    if (placement.number == check::kExitButton) continue;
    const std::string section = check::ButtonSection(placement.number);
    json button = {{"item", "button" + std::to_string(placement.number)},
                   {"number", placement.number},
                   {"tooltip", Value(session, section, check::kTooltip)},
                   {"target", Value(session, section, check::kTarget)},
                   {"normal", Value(session, section, check::kNormal)},
                   {"hover", Value(session, section, check::kHover)}};
    button.update(Placement(placement));
    AddRecipe(session, button, ItemRef{ItemRef::Kind::kButton, placement.number});
    buttons.push_back(std::move(button));
  }
  return buttons;
}

const char* EncodingName(FileEncoding encoding) {
  switch (encoding) {
    case FileEncoding::kCp936: return "cp936";
    case FileEncoding::kUtf8Bom: return "utf-8-bom";
    case FileEncoding::kUtf16LeBom: return "utf-16le-bom";
    case FileEncoding::kUtf16BeBom: return "utf-16be-bom";
  }
  return "cp936";
}

json StateJson(const DesignSession& session, bool chinese, FaceForm face) {
  const Rendition& rendition = session.rendition();
  const check::DiscReport& report = rendition.report;
  json state = {
      {"disc", session.disc().name()},
      {"encoding", EncodingName(session.document().encoding())},
      {"revision", session.revision()},
      {"dirty", session.dirty()},
      {"canUndo", session.canUndo()},
      {"canRedo", session.canRedo()},
      {"opens", report.windowOpens},
  };
  if (const std::optional<ItemRef> added = session.lastAdded()) state["added"] = added->Name();
  state["face"] = FaceJson(session, face);
  state["main"] = {{"background", Value(session, check::kMainSet, check::kBackground)}};
  AddRecipe(session, state["main"], ItemRef{ItemRef::Kind::kMain, 0});

  json exit = {{"tooltip", Value(session, check::kMainSet, check::kTooltip)},
               {"normal", Value(session, check::kMainSet, check::kExitNormal)},
               {"hover", Value(session, check::kMainSet, check::kExitHover)}};
  for (const check::ButtonPlacement& placement : report.buttons) {
    if (placement.number == check::kExitButton) {
      exit.update(Placement(placement));
      break;
    }
  }
  if (!exit.contains("x")) exit.update(Placement(check::ButtonPlacement{}));
  AddRecipe(session, exit, ItemRef{ItemRef::Kind::kExit, 0});
  state["exit"] = std::move(exit);
  AddButtons(session, ButtonsJson(session), face == FaceForm::kTiles, state);

  json findings = json::array();
  for (const PlacedFinding& placed : session.PlacedFindings()) {
    const check::Finding& f = placed.finding;
    findings.push_back({{"severity", f.severity == check::Severity::kError ? "error" : "warning"},
                        {"line", f.line > 0 ? json(f.line) : json(nullptr)},
                        {"code", f.code},
                        {"text", chinese ? f.text.zh : f.text.en},
                        {"item", placed.item ? json(placed.item->Name()) : json(nullptr)},
                        {"field", placed.field != nullptr ? json(placed.field) : json(nullptr)}});
  }
  state["findings"] = std::move(findings);
  if (const std::optional<JournalOffer> offer = session.journalOffer()) {
    state["journal"] = {{"changes", offer->changes}, {"time", offer->lastChangeMs}, {"configChanged", offer->configChanged}};
  } else {
    state["journal"] = nullptr;
  }
  return state;
}

}  // namespace tallix::designer
