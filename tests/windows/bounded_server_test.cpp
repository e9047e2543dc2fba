// The designer's server bounds on Winsock: a request answered over loopback, a client that
// trickles its request cut at the deadline, and the port kept from any other program.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bounded_http_server.h"
#include "socket_calls.h"

namespace tallix::designer {
namespace {

class BoundedServer : public testing::Test {
 protected:
  void SetUp() override {
    server_.set_socket_options(ClaimPortAlone);
    server_.Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_content("here", "text/plain"); });
    server_.SetRequestDeadline(std::chrono::milliseconds(400));
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void TearDown() override {
    server_.stop();
    thread_.join();
  }

  SOCKET Connect() const {
    const SOCKET sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return sock;
  }

  BoundedHttpServer server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(BoundedServer, AnswersOverLoopback) {
  httplib::Client client("127.0.0.1", port_);
  const httplib::Result got = client.Get("/");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "here");
}

TEST_F(BoundedServer, ATricklingRequestIsCutAtItsDeadline) {
  const SOCKET sock = Connect();
  const auto start = std::chrono::steady_clock::now();
  const char head[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
  send(sock, head, sizeof head - 1, 0);
  // A byte every 100 ms: each read is quick, the request as a whole never arrives. Cut, the
  // connection reads to its end (whatever answer came first).
  bool cut = false;
  for (int i = 0; i < 40 && !cut; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (send(sock, "x", 1, 0) == SOCKET_ERROR) cut = true;
    WSAPOLLFD wanted{sock, POLLRDNORM, 0};
    while (!cut && WSAPoll(&wanted, 1, 0) > 0) {
      char answer[512];
      if (recv(sock, answer, sizeof answer, 0) <= 0) cut = true;
    }
  }
  const auto took = std::chrono::steady_clock::now() - start;
  closesocket(sock);
  EXPECT_TRUE(cut);
  EXPECT_LT(took, std::chrono::seconds(3));
}

// On Windows a second socket that asks for SO_REUSEADDR binds a port held without exclusive use
// and takes a share of its connections; Wine keeps Linux's rule and refuses it either way, so
// only a real Windows tells the exclusive use from the shared one here.
TEST_F(BoundedServer, NoOtherProgramBindsItsPort) {
  const SOCKET other = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // What a program that means to share the port asks for.
  const BOOL yes = TRUE;
  setsockopt(other, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), SOCKET_ERROR);
  closesocket(other);
}

}  // namespace
}  // namespace tallix::designer
