/*
 * Turns the JSON choices posted by the page into recipe text, has the drawing code's own parsers
 * judge that text, and hands the formatted result to the session as configuration keys. RecipeJson
 * goes the other way and gives the page a stored recipe under the member names the routes read.
 * Input is checked on the request's own thread of control before anything touches the session. The
 * session is read and changed only inside the shared answer helper, which runs the change through
 * PlatformThread and then sends either the refusal or the new state.
 */
#include "drawing_routes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "answer_language.h"
#include "check_context.h"
#include "design_session.h"
#include "design_state.h"
#include "drawing/recipe.h"
#include "json_answers.h"
#include "platform_thread.h"

namespace tallix::designer {
namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;
using Keys = std::vector<std::pair<std::string, std::string>>;

// What the recipe refused says which of its words it was (a number past its range is what an
// author can type); the word is quoted the same in both languages.
check::Phrase CannotDraw(const char* what, const char* whatZh, const std::string& error) {
  // The refused word is taken from between the quotes only when the error starts with one: an
  // error beginning "text:900" in quotes has its closing quote at index 9, so substr(1, 8) gives
  // text:900. Without a leading quote, or without a second one, the whole error stands in for the
  // word.
  const size_t close = error.size() > 1 && error.front() == '"' ? error.find('"', 1) : std::string::npos;
  const std::string word = close == std::string::npos ? error : error.substr(1, close - 1);
  return check::Phrase{std::string(what) + " cannot be drawn: " + error,
                       std::string("画不出") + whatZh + "：“" + word + "”不可用"};
}

// A member the page may leave out: the fallback then.
std::string Text(const json& body, const char* name, const std::string& fallback = {}) {
  // A member of another type, null included, counts as left out, so get() is not called on a value
  // that isn't a string.
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : fallback;
}
// Decimal text for the recipe string. Only a JSON integer is taken: 18.0 or "18" gives the
// fallback. Ranges are not checked here but by the parser that reads the text.
std::string Number(const json& body, const char* name, int fallback) {
  const auto found = body.find(name);
  return found != body.end() && found->is_number_integer() ? std::to_string(found->get<long long>()) : std::to_string(fallback);
}

// The page's choices of a button's style as the recipe's words, read back by the recipe's own
// reader so that one reader decides what a style may be. false with `error` set otherwise.
bool StyleOf(const json& body, drawing::ButtonStyle& style, std::string* error) {
  const std::string width = Number(body, "width", 0), height = Number(body, "height", 0);
  // One zero is enough for "fit", so a width of 120 posted without a height does not become
  // "120x0".
  const std::string size = width == "0" || height == "0" ? "fit" : width + "x" + height;
  const std::string styleText = "shape:" + Text(body, "shape", "rounded") + " font:" + Text(body, "font", "zenhei-bold") +
                                " text:" + Number(body, "text", 18) + " size:" + size + " edge:" + Number(body, "edge", 1);
  // Only colours the page gave are written, each followed by a blank; what a missing one means is
  // left to ParseButtonStyle. The page's member names differ from the recipe's words, hence the
  // pairs.
  std::string colours;
  const std::pair<const char*, const char*> names[] = {{"face", "face"},           {"wordsColour", "words"},
                                                       {"edgeColour", "edge"},     {"hoverFace", "hover-face"},
                                                       {"hoverWords", "hover-words"}, {"hoverEdge", "hover-edge"}};
  for (const auto& [member, word] : names) {
    if (const std::string value = Text(body, member); !value.empty()) colours += std::string(word) + ":" + value + " ";
  }
  return drawing::ParseButtonStyle(styleText, colours, style, error);
}

}  // namespace

// Gives null also for a recipe its parser refuses, so a configuration edited by hand shows as an
// item without a recipe instead of as an error.
json RecipeJson(const ConfigDocument& document, const ItemRef& item) {
  if (!DrawnPictures::HasRecipe(document, item)) return nullptr;
  const std::string section = item.Section();
  auto get = [&](const char* key) { return document.Get(section, key).value_or(""); };
  std::string error;
  if (item.kind == ItemRef::Kind::kMain) {
    drawing::BackgroundStyle style;
    if (!drawing::ParseBackground(get(check::kDesignerBackground), style, &error)) return nullptr;
    // Indexed by the numeric value of the gradient, so the names must stay in the order of its
    // enumerators; a new gradient needs its word here.
    const char* fills[] = {"plain", "down", "right", "diagonal"};
    return {{"width", style.width},
            {"height", style.height},
            {"fill", fills[static_cast<int>(style.gradient)]},
            {"from", drawing::FormatColour(style.from)},
            {"to", drawing::FormatColour(style.to)},
            {"titles", drawing::FormatColour(style.titles)},
            {"title", get(check::kDesignerTitle)},
            {"subtitle", get(check::kDesignerSubtitle)},
            {"logo", get(check::kDesignerLogo)}};
  }
  const bool exit = item.kind == ItemRef::Kind::kExit;
  drawing::ButtonStyle style;
  if (!drawing::ParseButtonStyle(get(exit ? check::kDesignerExitStyle : check::kDesignerStyle),
                                 get(exit ? check::kDesignerExitColours : check::kDesignerColours), style, &error)) {
    return nullptr;
  }
  // The stored words are split into lines and put together with real line breaks, the form the
  // text-button route splits again when the page posts them back.
  std::string words;
  for (const std::string& line : drawing::SplitLines(get(exit ? check::kDesignerExitWords : check::kDesignerWords))) {
    words += (words.empty() ? "" : "\n") + line;
  }
  // In the order of drawing::Shape, whose value is the index: kPill is 1 and gives "pill".
  const char* shapes[] = {"rounded", "pill", "rectangle", "plain"};
  return {{"words", words},
          {"symbol", exit ? get(check::kDesignerExitSymbol) : ""},
          {"shape", shapes[static_cast<int>(style.shape)]},
          {"font", drawing::FontName(style.font)},
          {"text", style.font.pixels},
          {"width", style.width},
          {"height", style.height},
          {"edge", style.edgeWidth},
          {"face", drawing::FormatColour(style.normal.face)},
          {"wordsColour", drawing::FormatColour(style.normal.words)},
          {"edgeColour", drawing::FormatColour(style.normal.edge)},
          {"hoverFace", drawing::FormatColour(style.hover.face)},
          {"hoverWords", drawing::FormatColour(style.hover.words)},
          {"hoverEdge", drawing::FormatColour(style.hover.edge)}};
}

// Keeps a reference to the owner's pointer, not to the session behind it, so a disc opened or
// closed later is seen by the next request. The platform thread and that pointer must outlive this
// object.
DrawingRoutes::DrawingRoutes(PlatformThread& platform, std::unique_ptr<DesignSession>& session, bool chinese)
    : platform_(platform), session_(session), chinese_(chinese) {}

// The handlers capture this, so the object must live as long as the server can call them.
void DrawingRoutes::AddTo(httplib::Server& server) {
  // Answered, refusals and findings alike, in the language of the page that asked.
  auto answer = [this](const Request& request, Response& response, const std::function<std::optional<Refusal>()>& act) {
    struct Answer {
      std::optional<Refusal> refusal;
      json state;
    };
    const bool chinese = AnswersInChinese(request, chinese_);
    // The change and the JSON of the resulting state are made in one Run, so the state answered is
    // the one this change left. The session pointer is tested in there too, since it may be null
    // when no disc is open. Sending waits until Run has returned its result.
    Answer result = platform_.Run([&] {
      if (session_ == nullptr) {
        return Answer{Refusal{Refusal::Kind::kNoDisc, "no disc is open", {}, {}, "没有打开的光盘"}, json()};
      }
      Answer a{act(), json()};
      if (!a.refusal) a.state = StateJson(*session_, chinese);
      return a;
    });
    if (!result.refusal) return SendJson(response, 200, result.state);
    SendRefusal(response, *result.refusal, chinese);
  };

  // A text button: {"item": "button2" or "exit", or none for a new button; "words" (one or two
  // lines), or for the exit button "symbol" ("circle", "square"); the style's choices}.
  server.Post("/api/text-button", [this, answer](const Request& request, Response& response) {
    const std::optional<json> body = ReadJsonObject(request, response);
    if (!body) return;
    const bool chinese = AnswersInChinese(request, chinese_);
    const std::string itemName = Text(*body, "item");
    // Three outcomes: no name is a new button, a name that parses is an existing item, and a name
    // that does not parse, or is the main window, is refused below.
    const std::optional<ItemRef> item = itemName.empty() ? std::optional<ItemRef>() : ItemRef::Parse(itemName);
    if (!itemName.empty() && (!item || item->kind == ItemRef::Kind::kMain)) {
      return SendError(response, 400, check::Phrase{"\"item\" is \"exit\" or \"button<n>\", or none for a new button",
                                                   "“item”应是“exit”或“button<n>”，新按钮则不给"}, chinese);
    }
    drawing::ButtonStyle style;
    std::string error;
    if (!StyleOf(*body, style, &error)) return SendError(response, 422, CannotDraw("the style", "按钮的样式", error), chinese);
    std::vector<std::string> lines;
    const std::string words = Text(*body, "words");
    // Splits at line breaks up to kMaxLines; text after that is dropped. Empty words still give
    // one empty line, so lines.front() below has something to return. "Play\nFilm" gives "Play",
    // then "Film" from at = 5.
    for (size_t at = 0; lines.size() < drawing::kMaxLines;) {
      const size_t end = words.find('\n', at);
      lines.push_back(words.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    const std::string joined = drawing::JoinLines(lines);
    const std::string symbol = Text(*body, "symbol");
    const bool exit = item && item->kind == ItemRef::Kind::kExit;
    if (!symbol.empty() && (!exit || !drawing::ParseExitSymbol(symbol))) {
      return SendError(response, 422, check::Phrase{"only the exit button is drawn as a symbol: \"circle\" or \"square\"",
                                                   "只有退出按钮能画成符号：“circle”或“square”"}, chinese);
    }
    if (joined.empty() && symbol.empty()) {
      return SendError(response, 422, check::Phrase{"give the button its words", "请填写按钮上的文字"}, chinese);
    }
    Keys keys;
    // Both exit keys are written, the unused one as empty. DrawItem prefers a symbol that parses
    // over the words, so an old symbol left in place would hide newly typed words.
    if (exit) {
      keys = {{check::kDesignerExitWords, symbol.empty() ? joined : ""},
              {check::kDesignerExitSymbol, symbol},
              {check::kDesignerExitStyle, drawing::FormatStyle(style)},
              {check::kDesignerExitColours, drawing::FormatColours(style)}};
    } else {
      keys = {{check::kDesignerWords, joined},
              {check::kDesignerStyle, drawing::FormatStyle(style)},
              {check::kDesignerColours, drawing::FormatColours(style)}};
      // A new button says what it is under the pointer too; the author may change it.
      if (!item) keys.emplace_back(check::kTooltip, lines.front());
    }
    // Runs inside Run, where the session is known to be open. It may hold keys and lines by
    // reference because answer returns only after the change is done.
    answer(request, response, [&] {
      // A tooltip that said the old words says the new ones.
      if (item && item->kind == ItemRef::Kind::kButton) {
        const ConfigDocument& document = session_->document();
        const std::string section = item->Section();
        const std::vector<std::string> old = drawing::SplitLines(document.Get(section, check::kDesignerWords).value_or(""));
        // Only the first line is compared, as that is what a new button's tooltip was given. With
        // old words "Play" and tooltip "Play", new words "Start" change both; a tooltip of "Play
        // the film" is the author's and stays.
        if (!old.front().empty() && document.Get(section, check::kTooltip) == old.front()) {
          keys.emplace_back(check::kTooltip, lines.front());
        }
      }
      // For a new button the number 0 is only a placeholder; the second argument tells the session
      // that the item does not exist yet.
      return session_->SetRecipe(item.value_or(ItemRef{ItemRef::Kind::kButton, 0}), !item, keys);
    });
  });

  // A drawn background: {"width", "height", "fill" ("plain", "down", "right", "diagonal"),
  // "from", "to", "titles" (colours), "title", "subtitle"}.
  server.Post("/api/background", [this, answer](const Request& request, Response& response) {
    const std::optional<json> body = ReadJsonObject(request, response);
    if (!body) return;
    const bool chinese = AnswersInChinese(request, chinese_);
    // The defaults fill in what the page left out, and ParseBackground then judges the whole text,
    // defaults and choices alike.
    const std::string text = "size:" + Number(*body, "width", 640) + "x" + Number(*body, "height", 400) +
                             " fill:" + Text(*body, "fill", "down") + " from:" + Text(*body, "from", "#101C2C") +
                             " to:" + Text(*body, "to", "#243B55") + " titles:" + Text(*body, "titles", "#FFFFFF");
    drawing::BackgroundStyle style;
    std::string error;
    if (!drawing::ParseBackground(text, style, &error)) {
      return SendError(response, 422, CannotDraw("the background", "背景", error), chinese);
    }
    const std::string title = Text(*body, "title"), subtitle = Text(*body, "subtitle");
    // Button words may have several lines, joined by JoinLines; titles are stored just as typed,
    // so a line break is refused before it reaches the configuration.
    if (title.find_first_of("\r\n") != std::string::npos || subtitle.find_first_of("\r\n") != std::string::npos) {
      return SendError(response, 422, check::Phrase{"a title is one line", "标题只能有一行"}, chinese);
    }
    Keys keys = {{check::kDesignerBackground, drawing::FormatBackground(style)},
                 {check::kDesignerTitle, title},
                 {check::kDesignerSubtitle, subtitle}};
    // The picture placed on it stays unless the page asks it away ("logo": "").
    if (const auto logo = body->find("logo"); logo != body->end() && logo->is_string() && logo->get<std::string>().empty()) {
      // Only an empty string clears the picture. A missing member, or one that holds a name,
      // leaves the stored key as it is.
      keys.emplace_back(check::kDesignerLogo, "");
    }
    // The main item exists already, so it is passed as not new.
    answer(request, response, [&] { return session_->SetRecipe(ItemRef{ItemRef::Kind::kMain, 0}, false, keys); });
  });
}

}  // namespace tallix::designer
