// How every route of the designer reads the page's JSON and answers in JSON: one form for
// answers and errors, so that the page can show what any route said, and one reading of bodies,
// so that whatever is wrong with one (its syntax, its depth, a number past what a double holds)
// is the client's fault, answered 400, and never a failure of the designer's.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tallix::check {
struct Phrase;
}

namespace tallix::designer {

struct Refusal;

// The deepest nesting of arrays and objects a body may have: the page's own go three deep.
inline constexpr int kJsonDepthCap = 32;

void SendJson(httplib::Response& response, int status, const nlohmann::json& body);
void SendError(httplib::Response& response, int status, const std::string& message);
// The phrase's text in the language the page speaks.
std::string TextOf(const check::Phrase& phrase, bool chinese);
// The phrase in the language the page speaks.
void SendError(httplib::Response& response, int status, const check::Phrase& message, bool chinese);
// A refusal of the design session, with the status its kind calls for, in the page's language,
// naming the item and field it is about so that the page can say it beside that field.
void SendRefusal(httplib::Response& response, const Refusal& refusal, bool chinese);

// The body as JSON; nullopt with `error` set (for the author) when it is none.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string* error);

// The request's body as a JSON object, or nullopt with the answer given (413 or 400).
// `emptyIsObject`: a route that takes nothing accepts no body at all.
std::optional<nlohmann::json> ReadJsonObject(const httplib::Request& request, httplib::Response& response,
                                             bool emptyIsObject = false);

}  // namespace tallix::designer
