/*
 * Judges a request in a fixed order: host, token, origin, declared body length; the first failure
 * decides the answer. Without a cookie holding the token, the only way on is GET / with the token
 * in the query, which earns the cookie rather than the page. The gate's own state is fixed at
 * construction, so a verdict depends on the request and the cap alone.
 */
#include "request_gate.h"

#include "finding.h"

namespace tallix::designer {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A method not named here, even an unknown one, counts as a change and so needs an Origin.
bool Changes(std::string_view method) { return method != "GET" && method != "HEAD" && method != "OPTIONS"; }

GateVerdict Refuse(int status, std::string reason) { return GateVerdict{GateVerdict::Kind::kRefuse, status, std::move(reason), {}}; }

}  // namespace

bool SameSecret(std::string_view a, std::string_view b) {
  // An empty secret matches nothing, not even another empty one.
  if (a.size() != b.size() || b.empty()) return false;
  unsigned char difference = 0;
  // Differences are gathered over the full length instead of stopping at the first, so the time
  // taken does not show where it lies.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

RequestGate::RequestGate(int port, std::string token)
    : port_(port), token_(std::move(token)), cookieName_("tallix_token_" + std::to_string(port)) {}

bool RequestGate::HostIsOurs(std::string_view host) const {
  const std::string port = std::to_string(port_);
  // The whole text must match, port included: for port 8000, "localhost:8000" passes, "localhost"
  // and "localhost:80001" do not.
  return host == check::Concat("127.0.0.1:", port) || host == check::Concat("localhost:", port);
}

bool RequestGate::OriginIsOurs(std::string_view origin) const {
  const std::string port = std::to_string(port_);
  return origin == check::Concat("http://127.0.0.1:", port) || origin == check::Concat("http://localhost:", port);
}

bool RequestGate::CookieHoldsToken(std::string_view cookie) const {
  // "a=1; tallix_token_8000=T; b=2": any pair of our name may hold it; a page of another
  // port of this host can add pairs, but cannot know the token.
  while (!cookie.empty()) {
    // For the last pair end is npos, and substr then takes all that is left.
    const size_t end = cookie.find(';');
    const std::string_view pair = TrimBlanks(cookie.substr(0, end));
    const size_t equals = pair.find('=');
    if (equals != std::string_view::npos && TrimBlanks(pair.substr(0, equals)) == cookieName_ &&
        SameSecret(TrimBlanks(pair.substr(equals + 1)), token_)) {
      return true;
    }
    if (end == std::string_view::npos) break;
    cookie.remove_prefix(end + 1);
  }
  return false;
}

GateVerdict RequestGate::Check(const GateRequest& request, std::size_t bodyCap) const {
  if (!request.host || !HostIsOurs(*request.host)) return Refuse(403, "this server answers only to its own address");
  const bool signedIn = request.cookie && CookieHoldsToken(*request.cookie);
  if (!signedIn) {
    if (request.method == "GET" && request.path == "/" && request.tokenParameter &&
        SameSecret(*request.tokenParameter, token_)) {
      // A 303 sends the browser on with a GET, which can then carry the cookie.
      return GateVerdict{GateVerdict::Kind::kSignIn, 303, {},
                         cookieName_ + "=" + token_ + "; HttpOnly; SameSite=Strict; Path=/"};
    }
    return Refuse(403, "open the address the designer printed (it carries the session's token)");
  }
  // A missing Origin is refused like a foreign one, but only for changes, since browsers often
  // leave it out of plain GETs.
  if (Changes(request.method) && (!request.origin || !OriginIsOurs(*request.origin))) {
    return Refuse(403, "changes are taken only from the designer's own page");
  }
  // A body of exactly bodyCap bytes still passes.
  if (request.contentLength && *request.contentLength > bodyCap) return Refuse(413, "the request's body is too large");
  return GateVerdict{};
}

}  // namespace tallix::designer
