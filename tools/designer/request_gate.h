// The one gate every request to the designer passes before anything answers it. The server
// listens on the loopback only, but every program and every web page the author's browser
// shows can reach the loopback too; so a request must name the designer's own address (a page
// elsewhere cannot rebind its own name to 127.0.0.1 and be let in), and a request for the disc's
// data or a change must carry the session's token in its Authorization header and, when it
// changes anything, come from the designer's own page (Origin). The token lives in the page
// alone: browsers never send a header of the page's own to another server, as they do cookies
// (kept by host, not by port) and addresses (history, process lists). Only bodies of a declared
// length are taken, and those past their route's cap are refused before they are read.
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
  std::optional<std::string_view> origin;
  std::optional<std::string_view> authorization;
  // The Content-Length header as sent; nullopt when there is none. Two of them count as one
  // that cannot be read.
  std::optional<std::string_view> contentLength;
  bool transferEncoding = false;  // any Transfer-Encoding header at all
};

struct GateVerdict {
  enum class Kind { kPass, kRefuse };
  Kind kind = Kind::kPass;
  int status = 200;    // kRefuse: 400, 403, 411 or 413
  std::string reason;  // kRefuse: why, for the response
};

class RequestGate {
 public:
  // `token`: the session's secret, as printed in the address's fragment.
  RequestGate(int port, std::string token);

  // `bodyCap`: the largest body the request's route takes.
  GateVerdict Check(const GateRequest& request, std::size_t bodyCap) const;

  // Whether the request is for the page's own files, which hold nothing secret and are served
  // to anyone who names the designer's address: the page must load before it can show a token.
  static bool IsPageFile(std::string_view method, std::string_view path);

 private:
  bool HostIsOurs(std::string_view host) const;
  bool OriginIsOurs(std::string_view origin) const;
  bool AuthorizationHoldsToken(std::string_view authorization) const;

  int port_;
  std::string token_;
};

// Whether two secrets are equal, in a time that does not say how much of them matched.
bool SameSecret(std::string_view a, std::string_view b);

// A Content-Length as the gate takes it: plain decimal digits only (no sign, blank or other
// character), nullopt otherwise. A number too large to count is SIZE_MAX: too large anyway.
std::optional<std::size_t> PlainLength(std::string_view text);

}  // namespace tallix::designer
