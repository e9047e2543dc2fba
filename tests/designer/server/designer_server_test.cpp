// The server lets in only its own page. Each refusal is tried while an edit waits to be saved,
// with a request that would change the disc if it were let in; the disc's folder must hold the
// same bytes afterwards, and the session must be as it was.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <utility>

#include "designer_test_disc.h"
#include "disc_routes.h"
#include "web_assets.h"

namespace tallix::designer::testing {
namespace {

struct Request {
  std::string method;  // GET or POST
  std::string path;
  httplib::Headers headers;
  std::string body;
  // Only the head is sent, declaring a body of this size: a body refused unread cannot be sent
  // whole, since the server closes the connection on it.
  std::size_t declaredOnly = 0;
};

// The status and body of a request that sends its head alone.
std::pair<int, std::string> SendHeadOnly(int port, const Request& r) {
  std::string head = r.method + " " + r.path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                     "\r\nConnection: close\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(r.declaredOnly) + "\r\n";
  for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(fd, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size())) {
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  const size_t body = reply.find("\r\n\r\n");
  if (reply.compare(0, 9, "HTTP/1.1 ") != 0 || body == std::string::npos) return {0, reply};
  return {std::stoi(reply.substr(9, 3)), reply.substr(body + 4)};
}

TEST(DesignerServer, RefusesEveryoneButItsOwnPageAndLeavesTheDiscAsItWas) {
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) {
    // A link on the disc that leads out of it.
    ASSERT_EQ(symlink("/etc", (disc.root() + "/outside").c_str()), 0);
  });
  ASSERT_EQ(fixture.Change({{"op", "move"}, {"item", "button1"}, {"x", 33}, {"y", 44}}).status, 200);
  const json before = fixture.State().body;
  const auto files = Snapshot(fixture.disc.root());

  const RunningDesigner& d = *fixture.designer;
  const std::string cookie = d.cookie();
  const std::string port = std::to_string(d.port());
  auto signedIn = [&](httplib::Headers extra = {}) {
    extra.emplace("Cookie", cookie);
    if (extra.find("Origin") == extra.end()) extra.emplace("Origin", d.origin());
    return extra;
  };
  auto setPicture = [](const std::string& path) {
    return json{{"op", "set"}, {"item", "button1"}, {"field", "normal"}, {"value", path}}.dump();
  };
  const struct {
    const char* name;
    Request request;
    int status;
  } cases[] = {
      {"no token", {"POST", "/api/save", {{"Origin", d.origin()}}, "{}"}, 403},
      {"a wrong token", {"POST", "/api/save", {{"Cookie", "tallix_token_" + port + "=00000000000000000000000000000000"}, {"Origin", d.origin()}}, "{}"}, 403},
      {"the token under another port's name", {"POST", "/api/save", {{"Cookie", "tallix_token_1=" + std::string(kTestToken)}, {"Origin", d.origin()}}, "{}"}, 403},
      {"the token in the address of a change", {"POST", "/api/save?token=" + std::string(kTestToken), {{"Origin", d.origin()}}, "{}"}, 403},
      {"a wrong token in the address", {"GET", "/?token=ffffffffffffffffffffffffffffffff", {}, ""}, 403},
      {"a foreign Host", {"POST", "/api/save", signedIn({{"Host", "attacker.example:" + port}}), "{}"}, 403},
      {"our name on another port", {"POST", "/api/save", signedIn({{"Host", "127.0.0.1:1"}}), "{}"}, 403},
      {"a foreign Origin", {"POST", "/api/save", signedIn({{"Origin", "http://attacker.example"}}), "{}"}, 403},
      {"an Origin of another port", {"POST", "/api/save", signedIn({{"Origin", "http://127.0.0.1:1"}}), "{}"}, 403},
      {"a change without Origin", {"POST", "/api/save", {{"Cookie", cookie}}, "{}"}, 403},
      {"..\\..\\etc\\passwd", {"POST", "/api/change", signedIn(), setPicture("..\\..\\etc\\passwd")}, 422},
      {"an absolute path", {"POST", "/api/change", signedIn(), setPicture("/etc/passwd")}, 422},
      {"a drive letter", {"POST", "/api/change", signedIn(), setPicture("C:\\Windows\\win.ini")}, 422},
      {"a symbolic link out of the disc", {"POST", "/api/change", signedIn(), setPicture("outside\\passwd")}, 422},
      {"an oversized body", {"POST", "/api/change", signedIn(), {}, kJsonBodyCap + 1}, 413},
      {"a picture past its cap", {"POST", "/api/import?item=main&field=background&name=a.png", signedIn(), {}, kPictureBodyCap + 1}, 413},
      {"a picture from another page", {"POST", "/api/import?item=main&field=background&name=a.png", signedIn({{"Origin", "http://attacker.example"}}), "BM"}, 403},
      {"a picture without the token", {"POST", "/api/import?item=main&field=background&name=a.png", {{"Origin", d.origin()}}, "BM"}, 403},
      {"malformed JSON", {"POST", "/api/change", signedIn(), "{\"op\": \"move\", "}, 400},
      {"a change that is no change", {"POST", "/api/change", signedIn(), R"({"op":"paint"})"}, 400},
      {"a button that does not exist", {"POST", "/api/change", signedIn(), R"({"op":"move","item":"button9","x":1,"y":1})"}, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A client of its own, with nothing of the page's unless the case gives it.
    int status = 0;
    std::string reply;
    if (c.request.declaredOnly > 0) {
      std::tie(status, reply) = SendHeadOnly(d.port(), c.request);
    } else {
      const std::unique_ptr<httplib::Client> client = d.Stranger();
      const httplib::Result result = c.request.method == "GET"
                                         ? client->Get(c.request.path, c.request.headers)
                                         : client->Post(c.request.path, c.request.headers, c.request.body, "application/json");
      ASSERT_TRUE(result) << httplib::to_string(result.error());
      status = result->status;
      reply = result->body;
    }
    EXPECT_EQ(status, c.status) << reply;
    const json body = json::parse(reply, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("error") && !body["error"].get<std::string>().empty()) << reply;
    EXPECT_EQ(Snapshot(fixture.disc.root()), files);
    EXPECT_EQ(fixture.State().body, before);
  }
  // The same save from the page does write: the refusals above were all that kept it out.
  ASSERT_EQ(fixture.Post("/api/save").status, 200);
  EXPECT_NE(Snapshot(fixture.disc.root()), files);
}

// A second server cannot take the port: the system would share the page's requests out
// between the two.
TEST(DesignerServer, APortInUseIsNotSharedWithAnotherServer) {
  DesignerOnTestDisc fixture;
  RunningDesigner& running = *fixture.designer;
  DesignerServer second(running.platform(), running.session(), false);
  std::string error;
  EXPECT_FALSE(second.Listen(running.port(), kTestToken, &error));
  EXPECT_NE(error.find(std::to_string(running.port())), std::string::npos) << error;
}

TEST(DesignerServer, TheTokenInTheAddressBecomesACookieAndLeavesTheAddress) {
  DesignerOnTestDisc fixture;
  const std::unique_ptr<httplib::Client> browser = fixture.designer->Stranger();
  const httplib::Result signIn = browser->Get("/?token=" + std::string(kTestToken));
  ASSERT_TRUE(signIn);
  EXPECT_EQ(signIn->status, 303);
  EXPECT_EQ(signIn->get_header_value("Location"), "/");
  EXPECT_EQ(signIn->get_header_value("Set-Cookie"),
            fixture.designer->cookie() + "; HttpOnly; SameSite=Strict; Path=/");
  const httplib::Result state = browser->Get("/api/state", {{"Cookie", fixture.designer->cookie()}});
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  // The page's own name for its host is as good as the address.
  const httplib::Result byName =
      browser->Get("/api/state", {{"Cookie", fixture.designer->cookie()},
                                  {"Host", "localhost:" + std::to_string(fixture.designer->port())}});
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->status, 200);
}

// Every file of the page built into the program is served as it is in the tree, with the
// policy that lets only its own scripts run, and "/" is its index.
TEST(DesignerServer, ServesThePagesFilesWithTheirTypesAndPolicy) {
  DesignerOnTestDisc fixture;
  const std::string root = std::string(TALLIX_SOURCE_DIR) + "/tools/designer/web";
  if (!std::filesystem::exists(root + "/index.html")) GTEST_SKIP() << "the page's files are not in this tree";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string().substr(root.size());
    SCOPED_TRACE(path);
    const httplib::Result file = fixture.page->Get(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, ReadFile(entry.path().string()));
    EXPECT_EQ(file->get_header_value("Content-Type"), FindWebAsset(path)->contentType);
    EXPECT_EQ(file->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_NE(file->get_header_value("Content-Security-Policy").find("script-src 'self'"), std::string::npos);
  }
  const httplib::Result index = fixture.page->Get("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->body, ReadFile(root + "/index.html"));
  EXPECT_EQ(fixture.page->Get("/no-such-file.js")->status, 404);
}

}  // namespace
}  // namespace tallix::designer::testing
