// What a client sends before anything of the disc is touched: the gate's reading of a request's
// head, the JSON of its body and the change it describes. Lines of the input are the head's
// values in turn (method, path, Host, Origin, Authorization, Content-Length, Transfer-Encoding);
// the rest is the body. Nothing may crash, hang or pass the gate without the token.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "design_change.h"
#include "json_answers.h"
#include "request_gate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix::designer;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> head;
  while (head.size() < 7) {
    const size_t end = input.find('\n');
    head.push_back(input.substr(0, end));
    if (end == std::string_view::npos) {
      input = {};
      break;
    }
    input.remove_prefix(end + 1);
  }
  head.resize(7);
  static const RequestGate gate(8000, "0123456789abcdef0123456789abcdef");
  GateRequest request;
  request.method = head[0];
  request.path = head[1];
  request.host = head[2];
  request.origin = head[3];
  if (!head[4].empty()) request.authorization = head[4];
  if (!head[5].empty()) request.contentLength = head[5];
  request.transferEncoding = !head[6].empty();
  const GateVerdict verdict = gate.Check(request, 1024);
  if (verdict.kind == GateVerdict::Kind::kPass && !RequestGate::IsPageFile(request.method, request.path) &&
      (request.authorization.value_or("").find("0123456789abcdef0123456789abcdef") == std::string_view::npos)) {
    std::abort();  // let in without the token
  }
  std::string error;
  if (const std::optional<nlohmann::json> body = ParseJsonText(input, &error)) {
    (void)ParseChange(*body, &error);
    if (body->is_object() && body->contains("item") && (*body)["item"].is_string()) {
      (void)ItemRef::Parse((*body)["item"].get<std::string>());
    }
  } else if (error.empty()) {
    std::abort();  // refused without saying why
  }
  (void)ItemRef::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
