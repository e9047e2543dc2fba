/*
 * Decides from a request's method, path and headers whether it may go on, and with which status it
 * is refused. Check tests the host first, then the token and origin for what is not a page file,
 * and the body's length last. The first failing test gives the verdict, so a request with a wrong
 * host is refused before its token is looked at.
 */
#include "request_gate.h"

#include <cstdint>

#include "config_lines.h"
#include "finding.h"

namespace tallix::designer {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A method not listed here, even an unknown one, counts as a change and so needs an Origin and a
// Content-Length.
bool Reads(std::string_view method) { return method == "GET" || method == "HEAD" || method == "OPTIONS"; }

GateVerdict Refuse(int status, std::string reason) { return GateVerdict{GateVerdict::Kind::kRefuse, status, std::move(reason)}; }

}  // namespace

bool SameSecret(std::string_view a, std::string_view b) {
  // An empty expected secret matches nothing, not even an empty offer.
  if (a.size() != b.size() || b.empty()) return false;
  unsigned char difference = 0;
  // Differences are gathered without leaving early, so the number of steps depends on the length
  // and not on where the first mismatch lies.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::optional<std::size_t> PlainLength(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::size_t>(c - '0');
    // The test comes before the multiplication, so the value never wraps. Once at SIZE_MAX it
    // stays there, while the loop goes on so that a later non-digit still gives nullopt.
    value = value > (SIZE_MAX - digit) / 10 ? SIZE_MAX : value * 10 + digit;
  }
  return value;
}

RequestGate::RequestGate(int port, std::string token) : port_(port), token_(std::move(token)) {}

bool RequestGate::IsPageFile(std::string_view method, std::string_view path) {
  // The test is on whole path segments: "/api" and "/api/x" need the token, "/apiary" does not. A
  // POST is no page file whatever its path.
  return (method == "GET" || method == "HEAD") && path.substr(0, 5) != "/api/" && path != "/api";
}

bool RequestGate::HostIsOurs(std::string_view host) const {
  const std::string port = std::to_string(port_);
  return host == check::Concat("127.0.0.1:", port) || host == check::Concat("localhost:", port);
}

bool RequestGate::OriginIsOurs(std::string_view origin) const {
  const std::string port = std::to_string(port_);
  return origin == check::Concat("http://127.0.0.1:", port) || origin == check::Concat("http://localhost:", port);
}

bool RequestGate::AuthorizationHoldsToken(std::string_view authorization) const {
  // "Bearer TOKEN": the scheme's letter case is free, the token's is not.
  constexpr std::string_view kScheme = "Bearer";
  // The size must exceed the scheme's 6 characters before index 6 is read for the blank.
  if (authorization.size() <= kScheme.size() || !check::SameProfileName(authorization.substr(0, kScheme.size()), kScheme) ||
      authorization[kScheme.size()] != ' ') {
    return false;
  }
  return SameSecret(TrimBlanks(authorization.substr(kScheme.size())), token_);
}

GateVerdict RequestGate::Check(const GateRequest& request, std::size_t bodyCap) const {
  if (!request.host || !HostIsOurs(*request.host)) return Refuse(403, "this server answers only to its own address");
  if (!IsPageFile(request.method, request.path)) {
    if (!request.authorization || !AuthorizationHoldsToken(*request.authorization)) {
      return Refuse(403, "this tab has not the session's token: open the address tallix-designer printed in its terminal");
    }
    if (!Reads(request.method) && (!request.origin || !OriginIsOurs(*request.origin))) {
      return Refuse(403, "changes are taken only from the designer's own page");
    }
  }
  // A body is taken only at a length declared first, so that its cap holds before a byte of it
  // is read and its end is known without waiting for the client to close.
  if (request.transferEncoding) return Refuse(411, "send the body with a Content-Length, not a Transfer-Encoding");
  if (!request.contentLength) {
    // A change with no body must still say so with a length of 0.
    if (!Reads(request.method)) return Refuse(411, "a request with a body needs its Content-Length");
    return GateVerdict{};
  }
  const std::optional<std::size_t> length = PlainLength(*request.contentLength);
  if (!length) return Refuse(400, "the Content-Length is not a plain number");
  // A body the server would not read would be taken for the next request on the connection.
  if (Reads(request.method) && *length > 0) return Refuse(400, "a request that reads takes no body");
  // A length equal to the cap passes.
  if (*length > bodyCap) return Refuse(413, "the request's body is too large");
  return GateVerdict{};
}

}  // namespace tallix::designer
