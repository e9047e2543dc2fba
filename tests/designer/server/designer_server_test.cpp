// The server lets in only its own page. Each refusal is tried while an edit waits to be saved,
// with a request that would change the disc if it were let in; the disc's folder must hold the
// same bytes afterwards, and the session must be as it was.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "design_state.h"
#include "designer_test_disc.h"
#include "disc_file_routes.h"
#include "disc_routes.h"
#include "web_assets.h"

namespace tallix::designer::testing {
namespace {

struct Request {
  Request(std::string m, std::string p, httplib::Headers h, std::string b, std::string head = {})
      : method(std::move(m)), path(std::move(p)), headers(std::move(h)), body(std::move(b)), headOnly(std::move(head)) {}
  std::string method;  // GET or POST
  std::string path;
  httplib::Headers headers;
  std::string body;
  // Only the head is sent, with these lines for its framing: a body refused unread cannot be
  // sent whole, since the server closes the connection on it.
  std::string headOnly;
};

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string Head(int port, const Request& r, const std::string& framing) {
  std::string head = r.method + " " + r.path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                     "\r\nContent-Type: application/json\r\n" + framing;
  for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
  return head + "\r\n";
}

// The status and body of the first answer on the connection, read until it closes.
std::pair<int, std::string> ReadAnswer(int fd) {
  std::string reply;
  char buffer[4096];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<size_t>(n));
  const size_t body = reply.find("\r\n\r\n");
  if (reply.compare(0, 9, "HTTP/1.1 ") != 0 || body == std::string::npos) return {0, reply};
  return {std::stoi(reply.substr(9, 3)), reply.substr(body + 4)};
}

// The status and body of a request that sends its head alone. The answer must come while the
// client still holds the connection open: a server that waited for the body (or for the close
// that ends a body of no length) would never give one.
std::pair<int, std::string> SendHeadOnly(int port, const Request& r) {
  const int fd = Connect(port);
  timeval wait{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::pair<int, std::string> answer{0, "cannot connect"};
  if (fd >= 0 && SendAll(fd, Head(port, r, r.headOnly))) answer = ReadAnswer(fd);
  close(fd);
  return answer;
}

long ResidentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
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
  const std::string token = kTestToken;
  const std::string port = std::to_string(d.port());
  const std::string oldCookie = "tallix_token_" + port + "=" + token;
  auto signedIn = [&](httplib::Headers extra = {}) {
    extra.emplace("Authorization", d.authorization());
    if (extra.find("Origin") == extra.end()) extra.emplace("Origin", d.origin());
    return extra;
  };
  auto setPicture = [](const std::string& path) {
    return json{{"op", "set"}, {"item", "button1"}, {"field", "normal"}, {"value", path}}.dump();
  };
  auto setTooltip = [](const std::string& item) {
    return json{{"op", "set"}, {"item", item}, {"field", "tooltip"}, {"value", "x"}}.dump();
  };
  auto length = [](std::size_t n) { return "Content-Length: " + std::to_string(n) + "\r\n"; };
  std::vector<std::tuple<std::string, Request, int>> cases = {
      {"no token", {"POST", "/api/save", {{"Origin", d.origin()}}, "{}"}, 403},
      {"a wrong token", {"POST", "/api/save", {{"Authorization", "Bearer 00000000000000000000000000000000"}, {"Origin", d.origin()}}, "{}"}, 403},
      {"the token in a cookie", {"POST", "/api/save", {{"Cookie", oldCookie}, {"Origin", d.origin()}}, "{}"}, 403},
      {"the token in a cookie, reading", {"GET", "/api/state", {{"Cookie", oldCookie}}, ""}, 403},
      {"the token in the query of a change", {"POST", "/api/save?token=" + token, {{"Origin", d.origin()}}, "{}"}, 403},
      {"the token in the query, reading", {"GET", "/api/state?token=" + token, {}, ""}, 403},
      {"the token as another scheme", {"GET", "/api/state", {{"Authorization", "Basic " + token}}, ""}, 403},
      {"a foreign Host", {"POST", "/api/save", signedIn({{"Host", "attacker.example:" + port}}), "{}"}, 403},
      {"our name on another port", {"POST", "/api/save", signedIn({{"Host", "127.0.0.1:1"}}), "{}"}, 403},
      {"a foreign Origin", {"POST", "/api/save", signedIn({{"Origin", "http://attacker.example"}}), "{}"}, 403},
      {"an Origin of another port", {"POST", "/api/save", signedIn({{"Origin", "http://127.0.0.1:1"}}), "{}"}, 403},
      {"a change without Origin", {"POST", "/api/save", {{"Authorization", d.authorization()}}, "{}"}, 403},
      {"..\\..\\etc\\passwd", {"POST", "/api/change", signedIn(), setPicture("..\\..\\etc\\passwd")}, 422},
      {"an absolute path", {"POST", "/api/change", signedIn(), setPicture("/etc/passwd")}, 422},
      {"a drive letter", {"POST", "/api/change", signedIn(), setPicture("C:\\Windows\\win.ini")}, 422},
      {"a symbolic link out of the disc", {"POST", "/api/change", signedIn(), setPicture("outside\\passwd")}, 422},
      {"an oversized body", {"POST", "/api/change", signedIn(), {}, length(kJsonBodyCap + 1)}, 413},
      {"a picture past its cap", {"POST", "/api/import?item=main&field=background&name=a.png", signedIn(), {}, length(kPictureBodyCap + 1)}, 413},
      {"a chunked change", {"POST", "/api/change", signedIn(), {}, "Transfer-Encoding: chunked\r\n"}, 411},
      {"a chunked picture", {"POST", "/api/import?item=main&field=background&name=a.png", signedIn(), {}, "Transfer-Encoding: chunked\r\n"}, 411},
      {"a change of no length", {"POST", "/api/change", signedIn(), {}, "X-Length: none\r\n"}, 411},
      {"a length with a sign", {"POST", "/api/change", signedIn(), {}, "Content-Length: +12\r\n"}, 400},
      {"a length with a blank inside", {"POST", "/api/change", signedIn(), {}, "Content-Length: 1 2\r\n"}, 400},
      {"two lengths", {"POST", "/api/change", signedIn(), {}, "Content-Length: 2\r\nContent-Length: 3\r\n"}, 400},
      {"a picture from another page", {"POST", "/api/import?item=main&field=background&name=a.png", signedIn({{"Origin", "http://attacker.example"}}), "BM"}, 403},
      {"a picture without the token", {"POST", "/api/import?item=main&field=background&name=a.png", {{"Origin", d.origin()}}, "BM"}, 403},
      {"malformed JSON", {"POST", "/api/change", signedIn(), "{\"op\": \"move\", "}, 400},
      {"a number past a double", {"POST", "/api/change", signedIn(), R"({"op":"move","item":"button1","x":1e400,"y":1})"}, 400},
      {"nested too deep", {"POST", "/api/change", signedIn(), std::string(10000, '[') + std::string(10000, ']')}, 400},
      {"a value of the wrong kind", {"POST", "/api/new", signedIn(), R"({"name":["a"]})"}, 400},
      {"a body that is no object", {"POST", "/api/image", signedIn(), R"("disc.iso")"}, 400},
      {"a change that is no change", {"POST", "/api/change", signedIn(), R"({"op":"paint"})"}, 400},
      {"a file added without the token", {"POST", "/api/add?name=setup.exe", {{"Origin", d.origin()}}, "MZ"}, 403},
      {"a file added from another page", {"POST", "/api/add?name=setup.exe", signedIn({{"Origin", "http://attacker.example"}}), "MZ"}, 403},
      {"a file added past its cap", {"POST", "/api/add?name=setup.exe", signedIn(), {}, length(kAddedFileCap + 1)}, 413},
      {"a chunked file added", {"POST", "/api/add?name=setup.exe", signedIn(), {}, "Transfer-Encoding: chunked\r\n"}, 411},
      {"a file added of no length", {"POST", "/api/add?name=setup.exe", signedIn(), {}, "X-Length: none\r\n"}, 411},
      {"a file added out of the disc", {"POST", "/api/add?name=..%2Fescape.exe", signedIn(), "MZ"}, 422},
      {"a file added through a link", {"POST", "/api/add?name=outside%2Fsetup.exe", signedIn(), "MZ"}, 422},
      {"a file added under a device's name", {"POST", "/api/add?name=nul.txt", signedIn(), "MZ"}, 422},
      {"a file added over Config.ini", {"POST", "/api/add?name=config.ini", signedIn(), "MZ"}, 422},
      {"a file added over a picture, unasked", {"POST", "/api/add?name=pic%2Fb1n.bmp", signedIn(), "MZ"}, 409},
      {"a thumbnail without the token", {"GET", "/api/thumbnail?file=pic%5Cb1.bmp", {}, ""}, 403},
      {"a thumbnail out of the disc", {"GET", "/api/thumbnail?file=..%5C..%5Cetc%5Cpasswd", signedIn(), ""}, 400},
      {"a thumbnail through a link", {"GET", "/api/thumbnail?file=outside%5Cpasswd", signedIn(), ""}, 400},
      {"the pictures without the token", {"GET", "/api/pictures", {}, ""}, 403},
  };
  // Every route that names an item refuses every spelling of a button that is not one of the
  // disc's two, before anything of it is written.
  for (const char* item : {"button-1", "button0", "button01", "button+1", "button 1", "button1 ", "button3",
                           "button2147483648", "button-2147483648", "Button1"}) {
    const std::string name = item;
    const std::string query = "item=" + httplib::detail::encode_query_param(name);
    cases.push_back({name + " changed", {"POST", "/api/change", signedIn(), setTooltip(name)}, 400});
    cases.push_back({name + " lit", {"GET", "/api/hover?" + query, signedIn(), ""}, 400});
    cases.push_back({name + " given a picture", {"POST", "/api/import?" + query + "&field=normal&name=a.bmp", signedIn(), "BM"}, 400});
  }
  for (const auto& [name, request, expected] : cases) {
    SCOPED_TRACE(name);
    // A client of its own, with nothing of the page's unless the case gives it.
    int status = 0;
    std::string reply;
    if (!request.headOnly.empty()) {
      std::tie(status, reply) = SendHeadOnly(d.port(), request);
    } else {
      const std::unique_ptr<httplib::Client> client = d.Stranger();
      const httplib::Result result = request.method == "GET"
                                         ? client->Get(request.path, request.headers)
                                         : client->Post(request.path, request.headers, request.body, "application/json");
      ASSERT_TRUE(result) << httplib::to_string(result.error());
      status = result->status;
      reply = result->body;
    }
    EXPECT_EQ(status, expected) << reply;
    const json body = json::parse(reply, nullptr, false);
    EXPECT_TRUE(body.is_object() && body.contains("error") && !body["error"].get<std::string>().empty()) << reply;
    EXPECT_EQ(Snapshot(fixture.disc.root()), files);
    EXPECT_EQ(fixture.State().body, before);
  }
  // The same save from the page does write: the refusals above were all that kept it out.
  ASSERT_EQ(fixture.Post("/api/save").status, 200);
  EXPECT_NE(Snapshot(fixture.disc.root()), files);
}

// A chunked body is refused at its head: however much the client then sends, the server holds
// none of it.
TEST(DesignerServer, AChunkedBodyIsRefusedWithoutBeingRead) {
  DesignerOnTestDisc fixture;
  const RunningDesigner& d = *fixture.designer;
  const long residentBefore = ResidentKib();
  const int fd = Connect(d.port());
  ASSERT_GE(fd, 0);
  Request r{"POST", "/api/change", {{"Authorization", d.authorization()}, {"Origin", d.origin()}}, {}, {}};
  ASSERT_TRUE(SendAll(fd, Head(d.port(), r, "Transfer-Encoding: chunked\r\n")));
  const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
  std::size_t sent = 0;
  while (sent < (std::size_t{64} << 20) && SendAll(fd, chunk)) sent += chunk.size();
  EXPECT_LT(sent, std::size_t{64} << 20) << "the server went on taking the body";
  close(fd);
  EXPECT_LT(ResidentKib() - residentBefore, 16 * 1024);
  EXPECT_EQ(fixture.State().status, 200);
}

// Clients that send a request a byte at a time, or hold their connections idle, neither keep
// the page's requests waiting nor keep their connections past the request's deadline.
TEST(DesignerServer, TricklingClientsNeitherStarveThePageNorKeepTheirConnections) {
  DesignerOnTestDisc fixture;
  RunningDesigner& d = *fixture.designer;
  d.server().SetRequestDeadline(std::chrono::milliseconds(2000));
  ASSERT_EQ(fixture.State().status, 200);  // drawn once, so that the timing below is the server's
  std::vector<int> tricklers;
  for (int i = 0; i < 16; ++i) {
    const int fd = Connect(d.port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, "GET /api/state HTTP/1.1\r\n"));
    tricklers.push_back(fd);
  }
  const auto started = std::chrono::steady_clock::now();
  bool anyClosed = false;
  for (int second = 0; second < 4; ++second) {
    for (const int fd : tricklers) anyClosed |= !SendAll(fd, "X-Slow: 1\r\n");
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(fixture.State().status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  }
  // Past the deadline every trickler has been answered (400) and closed.
  for (const int fd : tricklers) {
    timeval wait{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[4096];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    }
    // Closed: at its end, or reset for the lines it sent after the server stopped reading.
    EXPECT_TRUE(n == 0 || errno == ECONNRESET) << "a trickler's connection is still open: " << std::strerror(errno);
    close(fd);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  (void)anyClosed;
}

// No answer gives another page permission to read it, and every answer carries the policy.
TEST(DesignerServer, NoAnswerLetsAnotherPageReadIt) {
  DesignerOnTestDisc fixture;
  const RunningDesigner& d = *fixture.designer;
  const std::unique_ptr<httplib::Client> client = d.Stranger();
  const httplib::Headers foreign = {{"Origin", "http://attacker.example"},
                                    {"Access-Control-Request-Method", "POST"},
                                    {"Access-Control-Request-Headers", "authorization, content-type"}};
  std::vector<httplib::Result> answers;
  answers.push_back(client->Options("/api/change", foreign));
  answers.push_back(client->Options("/", foreign));
  answers.push_back(client->Get("/", foreign));
  answers.push_back(client->Get("/api/state", {{"Authorization", d.authorization()}, {"Origin", "http://attacker.example"}}));
  answers.push_back(client->Post("/api/change", foreign, "{}", "application/json"));
  for (const httplib::Result& answer : answers) {
    ASSERT_TRUE(answer);
    SCOPED_TRACE(answer->status);
    for (const auto& [name, value] : answer->headers) {
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(lower.rfind("access-control-", 0), 0u) << name << ": " << value;
    }
    EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store");
    EXPECT_NE(answer->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  }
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

// The token counts only in the page's header: the page's files come without it, and nothing
// that comes without it names the disc.
TEST(DesignerServer, TheTokenCountsInTheAuthorizationHeaderOnly) {
  DesignerOnTestDisc fixture;
  const std::unique_ptr<httplib::Client> browser = fixture.designer->Stranger();
  const httplib::Result index = browser->Get("/?token=" + std::string(kTestToken));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
  EXPECT_FALSE(index->has_header("Set-Cookie"));
  EXPECT_FALSE(index->has_header("Location"));
  const std::string discName = std::filesystem::path(fixture.disc.root()).filename().string();
  EXPECT_EQ(index->body.find(discName), std::string::npos);
  const httplib::Headers token = {{"Authorization", RunningDesigner::authorization()}};
  const httplib::Result state = browser->Get("/api/state", token);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  // The page's own name for its host is as good as the address.
  httplib::Headers byName = token;
  byName.emplace("Host", "localhost:" + std::to_string(fixture.designer->port()));
  const httplib::Result named = browser->Get("/api/state", byName);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->status, 200);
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

// Random changes, each answered with the changed buttons alone where few changed: the page's
// list rebuilt from them is the whole list after every step, and a page that missed an answer
// (another page changed the disc meanwhile) is told so and takes the whole state.
TEST(DesignerServer, ButtonsSentAsChangesRebuildTheWholeList) {
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) {
    for (int n = 3; n <= 12; ++n) {
      for (const std::string& line : {std::string(), "[Button" + std::to_string(n) + "]", std::string("Buttonbmp1=pic\\b1n.bmp"),
                                     std::string("Buttonbmp2=pic\\b1h.bmp"), "ButtonX=" + std::to_string(n * 20),
                                     std::string("ButtonY=150")}) {
        disc.lines.push_back(line);
      }
    }
    disc.lines[1] = "ButtonNum=12";
  });
  PageButtons page;
  ASSERT_TRUE(page.Take(AnswerOf(fixture.page->Get("/api/state")).body));
  std::mt19937 random(5);
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  int deltas = 0, missed = 0;
  for (int step = 0; step < 120; ++step) {
    const int count = static_cast<int>(page.buttons.size());
    const std::string button = "button" + std::to_string(pick(1, std::max(count, 1)));
    json change;
    switch (pick(0, 7)) {
      case 0: case 1: change = Move(button.c_str(), pick(0, 300), pick(0, 160), pick(0, 1) ? "drag" : nullptr); break;
      case 2: change = Set(button.c_str(), "tooltip", "提示 " + std::to_string(step)); break;
      case 3: change = count < 16 ? json{{"op", "add"}, {"from", pick(1, std::max(count, 1))}} : json{{"op", "undo"}}; break;
      case 4: change = count > 1 ? json{{"op", "delete"}, {"item", button}} : json{{"op", "add"}}; break;
      case 5: change = {{"op", "order"}, {"item", button}, {"to", pick(1, std::max(count, 1))}}; break;
      case 6: change = {{"op", pick(0, 1) ? "undo" : "redo"}}; break;
      default: change = Set(button.c_str(), "hover", pick(0, 1) ? "pic\\b2h.bmp" : "pic\\missing.bmp");
    }
    if (pick(0, 9) == 0) {
      // Another page moves a button, and only it is answered: this page holds a list no longer
      // the last sent. (A page that only asks for the state leaves the list as it was.)
      ASSERT_EQ(fixture.Change(Move("button1", pick(0, 300), pick(0, 160))).status, 200);
      ASSERT_EQ(fixture.State().status, 200);
    }
    // This page's own answers, as they come.
    const Answer answer = AnswerOf(fixture.page->Post("/api/change", change.dump(), "application/json"));
    ASSERT_EQ(answer.status, 200) << change << answer.body;
    if (answer.body.contains("buttonsDelta")) ++deltas;
    if (!page.Take(answer.body)) {
      ++missed;
      ASSERT_TRUE(page.Take(AnswerOf(fixture.page->Get("/api/state")).body));
    }
    const json whole = fixture.designer->platform().Run([&] { return ButtonsJson(*fixture.designer->session()); });
    ASSERT_EQ(page.buttons, whole) << "step " << step << ", " << change;
  }
  EXPECT_GT(deltas, 60);
  EXPECT_GT(missed, 0);
}

}  // namespace
}  // namespace tallix::designer::testing
