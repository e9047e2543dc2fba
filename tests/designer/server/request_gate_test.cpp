// The gate on its own: the cookie among others, and the order of its checks (a stranger learns
// nothing, not even that a body is too large).
#include "request_gate.h"

#include <gtest/gtest.h>

namespace tallix::designer {
namespace {

// Hands literal requests to a gate built for port 8000 and one fixed token, with no server or
// socket involved, and compares its verdicts. The first table varies the Cookie header alone; the
// second varies method, path, Host, cookie, Origin, query token and declared body size. Requests
// are filled by position in that order, and the body cap goes in as a separate argument.
constexpr char kToken[] = "0123456789abcdef0123456789abcdef";

TEST(RequestGate, LetsInTheCookieOfItsOwnPortOnly) {
  const RequestGate gate(8000, kToken);
  const struct {
    const char* cookie;
    bool passes;
  } cases[] = {
      {"tallix_token_8000=0123456789abcdef0123456789abcdef", true},
      {"a=1; tallix_token_8000=0123456789abcdef0123456789abcdef; b=2", true},
      {"tallix_token_8000=bad; tallix_token_8000=0123456789abcdef0123456789abcdef", true},
      {" tallix_token_8000 = 0123456789abcdef0123456789abcdef ", true},
      {"tallix_token_800=0123456789abcdef0123456789abcdef", false},
      {"tallix_token_80000=0123456789abcdef0123456789abcdef", false},
      {"tallix_token=0123456789abcdef0123456789abcdef", false},
      {"tallix_token_8000=0123456789abcdef0123456789abcdeF", false},
      {"tallix_token_8000=0123456789abcdef0123456789abcde", false},
      {"tallix_token_8000=", false},
      {"x=tallix_token_8000=0123456789abcdef0123456789abcdef", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cookie);
    // A GET with the right Host needs no Origin, so the cookie alone decides. Names match whole:
    // 800 and 80000 both fail for port 8000. A bad value does not hide a good one of the same name
    // after it.
    const GateVerdict verdict = gate.Check({"GET", "/api/state", "127.0.0.1:8000", c.cookie, {}, {}, {}}, 1024);
    EXPECT_EQ(verdict.kind == GateVerdict::Kind::kPass, c.passes) << verdict.reason;
  }
}

// 1u << 30 bytes is far over the cap of 1024, yet without the cookie the answer is 403, not 413.
// With it, 2048 gives 413 and exactly 1024 passes, so the cap is inclusive.
TEST(RequestGate, RefusesAStrangerBeforeLookingAtItsBody) {
  const RequestGate gate(8000, kToken);
  const std::string cookie = std::string("tallix_token_8000=") + kToken;
  const struct {
    const char* name;
    GateRequest request;
    int status;
  } cases[] = {
      {"stranger with a large body", {"POST", "/api/change", "127.0.0.1:8000", {}, "http://127.0.0.1:8000", {}, 1u << 30}, 403},
      {"page with a large body", {"POST", "/api/change", "localhost:8000", cookie, "http://localhost:8000", {}, 2048}, 413},
      {"page at the cap", {"POST", "/api/change", "localhost:8000", cookie, "http://127.0.0.1:8000", {}, 1024}, 200},
      {"no Host", {"GET", "/api/state", {}, cookie, {}, {}, {}}, 403},
      {"Host without its port", {"GET", "/api/state", "127.0.0.1", cookie, {}, {}, {}}, 403},
      {"Origin null", {"POST", "/api/save", "127.0.0.1:8000", cookie, "null", {}, {}}, 403},
      {"Origin https", {"POST", "/api/save", "127.0.0.1:8000", cookie, "https://127.0.0.1:8000", {}, {}}, 403},
      {"a reading request needs no Origin", {"GET", "/api/state", "127.0.0.1:8000", cookie, {}, {}, {}}, 200},
      {"the token on another path", {"GET", "/api/state", "127.0.0.1:8000", {}, {}, kToken, {}}, 403},
      {"sign-in", {"GET", "/", "127.0.0.1:8000", {}, {}, kToken, {}}, 303},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GateVerdict verdict = gate.Check(c.request, 1024);
    EXPECT_EQ(verdict.status, c.status) << verdict.reason;
  }
}

}  // namespace
}  // namespace tallix::designer
