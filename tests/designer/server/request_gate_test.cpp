// The gate on its own: the token in the page's header and nowhere else, the order of its checks
// (a stranger learns nothing, not even that a body is too large), and bodies taken only at a
// plain declared length.
#include "request_gate.h"

#include <gtest/gtest.h>

namespace tallix::designer {
namespace {

// The gates below are built with this token, and the refused rows are near misses of it: one
// changes the case of the last letter, one drops it.
constexpr char kToken[] = "0123456789abcdef0123456789abcdef";
// Spelled out in full, so a change to kToken has to be repeated here and in the literal rows of
// the first test, or the rows meant to pass would be refused.
constexpr char kBearer[] = "Bearer 0123456789abcdef0123456789abcdef";
// The port has to be the 8000 each gate is built with: the row that sends the bare address expects
// 403.
constexpr char kHost[] = "127.0.0.1:8000";
constexpr char kOrigin[] = "http://127.0.0.1:8000";

// Rows differ in the Authorization value alone. The scheme's name may be in either case and
// trailing blanks are dropped, but the token must match whole and in its exact case.
TEST(RequestGate, LetsInTheTokenOfItsAuthorizationHeaderOnly) {
  const RequestGate gate(8000, kToken);
  const struct {
    // Must not be null, since a string is built from it; a request without the header is covered
    // by the {} rows of the next test.
    const char* authorization;
    bool passes;
  } cases[] = {
      {kBearer, true},
      {"bearer 0123456789abcdef0123456789abcdef", true},
      {"Bearer 0123456789abcdef0123456789abcdef  ", true},
      {"Bearer 0123456789abcdef0123456789abcdeF", false},
      {"Bearer 0123456789abcdef0123456789abcde", false},
      {"Bearer ", false},
      {"Bearer", false},
      {"Basic 0123456789abcdef0123456789abcdef", false},
      {"0123456789abcdef0123456789abcdef", false},
      {"Bearer0123456789abcdef0123456789abcdef", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.authorization);
    // A GET with no Origin and no length meets every other check, so only the authorization can
    // decide the verdict.
    const GateVerdict verdict = gate.Check({"GET", "/api/state", kHost, {}, c.authorization, {}, false}, 1024);
    EXPECT_EQ(verdict.kind == GateVerdict::Kind::kPass, c.passes) << verdict.reason;
  }
}

// Rows with two faults pin the order of the checks: 1073741824 bytes without a token give 403,
// while 2048 bytes with it give 413. Likewise a chunked body that also declares length 10 gives
// 411.
TEST(RequestGate, RefusesAStrangerBeforeLookingAtItsBody) {
  const RequestGate gate(8000, kToken);
  const struct {
    const char* name;
    // For the length, {} means the header is absent and "" that it is present but empty: a POST
    // gets 411 for the first and 400 for the second.
    GateRequest request;
    int status;
  } cases[] = {
      {"stranger with a large body", {"POST", "/api/change", kHost, kOrigin, {}, "1073741824", false}, 403},
      {"stranger with a chunked body", {"POST", "/api/change", kHost, kOrigin, {}, {}, true}, 403},
      {"page with a large body", {"POST", "/api/change", "localhost:8000", "http://localhost:8000", kBearer, "2048", false}, 413},
      {"page at the cap", {"POST", "/api/change", "localhost:8000", kOrigin, kBearer, "1024", false}, 200},
      {"page with a length too long to count", {"POST", "/api/change", kHost, kOrigin, kBearer, "99999999999999999999999", false}, 413},
      {"a chunked body", {"POST", "/api/change", kHost, kOrigin, kBearer, {}, true}, 411},
      {"a chunked body with a length too", {"POST", "/api/change", kHost, kOrigin, kBearer, "10", true}, 411},
      {"a chunked page file", {"GET", "/", kHost, {}, {}, {}, true}, 411},
      {"a body without a length", {"POST", "/api/save", kHost, kOrigin, kBearer, {}, false}, 411},
      {"a length with a sign", {"POST", "/api/save", kHost, kOrigin, kBearer, "+2", false}, 400},
      {"a negative length", {"POST", "/api/save", kHost, kOrigin, kBearer, "-1", false}, 400},
      {"a length with blanks inside", {"POST", "/api/save", kHost, kOrigin, kBearer, "1 0", false}, 400},
      {"a length in hexadecimal", {"POST", "/api/save", kHost, kOrigin, kBearer, "0x10", false}, 400},
      {"an empty length", {"POST", "/api/save", kHost, kOrigin, kBearer, "", false}, 400},
      {"a reading request with a body", {"GET", "/api/state", kHost, {}, kBearer, "5", false}, 400},
      {"a reading request with an empty body", {"GET", "/api/state", kHost, {}, kBearer, "0", false}, 200},
      {"no Host", {"GET", "/api/state", {}, {}, kBearer, {}, false}, 403},
      {"Host without its port", {"GET", "/api/state", "127.0.0.1", {}, kBearer, {}, false}, 403},
      {"Origin null", {"POST", "/api/save", kHost, "null", kBearer, "0", false}, 403},
      {"Origin https", {"POST", "/api/save", kHost, "https://127.0.0.1:8000", kBearer, "0", false}, 403},
      {"a reading request needs no Origin", {"GET", "/api/state", kHost, {}, kBearer, {}, false}, 200},
      {"the disc's data needs the token", {"GET", "/api/state", kHost, {}, {}, {}, false}, 403},
      {"the page's files need none", {"GET", "/js/main.js", kHost, {}, {}, {}, false}, 200},
      {"nor its index", {"HEAD", "/", kHost, {}, {}, {}, false}, 200},
      {"but a foreign Host is refused them", {"GET", "/", "attacker.example:8000", {}, {}, {}, false}, 403},
      {"a change to a page file needs the token", {"POST", "/", kHost, kOrigin, {}, "0", false}, 403},
      {"a preflight of the disc's data needs the token", {"OPTIONS", "/api/change", kHost, "http://attacker.example", {}, {}, false}, 403},
      {"\"/api\" alone is no page file", {"GET", "/api", kHost, {}, {}, {}, false}, 403},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cap is inclusive: 1024 passes. A length beyond 64 bits must still count as too large,
    // neither wrapping round to a small number nor being called malformed.
    const GateVerdict verdict = gate.Check(c.request, 1024);
    // Comparing the status, not just pass or refuse, catches a request turned away by the wrong
    // check.
    EXPECT_EQ(verdict.status, c.status) << verdict.reason;
  }
}

}  // namespace
}  // namespace tallix::designer
