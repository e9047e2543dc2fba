/*
 * Reads JSON request bodies and writes JSON answers. ReadJsonObject checks a body's size, then has
 * ParseJsonText count its nesting and parse it, and last requires an object; a body that fails is
 * answered there, so its caller has nothing left to send. Errors and refusals go out through
 * SendJson, as other answers do. No state is kept between calls.
 */
#include "json_answers.h"

#include "design_session.h"
#include "designer_server.h"
#include "finding.h"

namespace tallix::designer {
namespace {

using nlohmann::json;

// The deepest nesting in the text, counted before the parser sees it; strings are skipped.
int NestingDepth(std::string_view text) {
  // Brackets are counted without matching their kinds, which is the parser's work:
  // {"a":"[[","b":[1]} gives 2, since those inside the string do not count.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // The escaped character is stepped over, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // One past the cap is enough to refuse, so the result is exact only up to the cap: 40
      // opening brackets in a row give 33.
      if (deepest > kJsonDepthCap) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

int StatusOf(Refusal::Kind kind) {
  switch (kind) {
    case Refusal::Kind::kBadRequest: return 400;
    case Refusal::Kind::kUnacceptable: return 422;
    case Refusal::Kind::kNoFace:
    case Refusal::Kind::kChangedOnDisk:
    case Refusal::Kind::kJournalPending:
    case Refusal::Kind::kNoDisc: return 409;
    case Refusal::Kind::kFileSystem: break;
  }
  return 500;
}

}  // namespace

// With its default handler dump would throw on text that is not UTF-8, and the answer would be
// lost.
void SendJson(httplib::Response& response, int status, const json& body) {
  response.status = status;
  // Text from the disc (a folder's name, say) need not be UTF-8; JSON must be.
  response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

void SendError(httplib::Response& response, int status, const std::string& message) {
  SendJson(response, status, {{"error", message}});
}

std::string TextOf(const check::Phrase& phrase, bool chinese) { return chinese ? phrase.zh : phrase.en; }

void SendError(httplib::Response& response, int status, const check::Phrase& message, bool chinese) {
  SendError(response, status, TextOf(message, chinese));
}

void SendRefusal(httplib::Response& response, const Refusal& refusal, bool chinese) {
  json body = {{"error", refusal.MessageIn(chinese)}};
  if (!refusal.item.empty()) {
    body["item"] = refusal.item;
    body["field"] = refusal.field;
  }
  // Four kinds share the status 409, so the status alone cannot tell the page that the file
  // changed on disk.
  if (refusal.kind == Refusal::Kind::kChangedOnDisk) body["conflict"] = true;
  SendJson(response, StatusOf(refusal.kind), body);
}

std::optional<json> ParseJsonText(std::string_view text, std::string* error) {
  if (NestingDepth(text) > kJsonDepthCap) {
    *error = "malformed JSON: nested more than " + std::to_string(kJsonDepthCap) + " deep";
    return std::nullopt;
  }
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // A syntax error, and also a number too large for a double (1e400), which the parser says
    // as out of range.
    *error = std::string("malformed JSON: ") + e.what();
    return std::nullopt;
  }
}

std::optional<json> ReadJsonObject(const httplib::Request& request, httplib::Response& response, bool emptyIsObject) {
  if (request.body.size() > kJsonBodyCap) {
    SendError(response, 413, "the request's body is too large");
    return std::nullopt;
  }
  // Without emptyIsObject a blank body goes on to the parser, which finds no value in it, and is
  // answered 400.
  if (emptyIsObject && request.body.find_first_not_of(" \t\r\n") == std::string::npos) return json::object();
  std::string error;
  std::optional<json> body = ParseJsonText(request.body, &error);
  if (body && !body->is_object()) {
    body.reset();
    error = "the body is not a JSON object";
  }
  if (!body) SendError(response, 400, error);
  return body;
}

}  // namespace tallix::designer
