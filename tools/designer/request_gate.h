// The one gate every request to the designer passes before anything answers it. The server
// listens on the loopback only, but every program and every web page the author's browser
// shows can reach the loopback too; so a request must also name the designer's own address
// (a page elsewhere cannot rebind its own name to 127.0.0.1 and be let in), carry the session's
// token (given once in the printed address, then kept in a cookie that scripts cannot read and
// other sites' pages do not send), and, when it changes anything, come from the designer's own
// page (Origin). Bodies past their route's cap are refused before they are read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tallix::designer {

struct GateRequest {
  std::string_view method;
  std::string_view path;
  std::optional<std::string_view> host;
  std::optional<std::string_view> cookie;
  std::optional<std::string_view> origin;
  std::optional<std::string_view> tokenParameter;  // "token" of the query, on "/" only
  std::optional<std::size_t> contentLength;        // as the request declares it
};

struct GateVerdict {
  enum class Kind { kPass, kSignIn, kRefuse };
  Kind kind = Kind::kPass;
  int status = 200;     // kRefuse: 403 or 413; kSignIn: 303
  std::string reason;   // kRefuse: why, for the response
  std::string setCookie;  // kSignIn: the cookie that holds the token from now on
};

class RequestGate {
 public:
  // `token`: the session's secret, as printed in the address.
  RequestGate(int port, std::string token);

  // `bodyCap`: the largest body the request's route takes.
  GateVerdict Check(const GateRequest& request, std::size_t bodyCap) const;

  // The cookie's name: one per port, since browsers keep cookies by host and not by port, and
  // two designers open at once must not replace each other's.
  const std::string& cookieName() const { return cookieName_; }

 private:
  bool HostIsOurs(std::string_view host) const;
  bool OriginIsOurs(std::string_view origin) const;
  bool CookieHoldsToken(std::string_view cookie) const;

  int port_;
  std::string token_;
  std::string cookieName_;
};

// Whether two secrets are equal, in a time that does not say how much of them matched.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace tallix::designer
