#include "socket_calls.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tallix::designer {

bool WaitForSocket(socket_t sock, SocketWait wait, std::chrono::steady_clock::time_point until) {
  using std::chrono::milliseconds;
  const short events = wait == SocketWait::kReadable ? POLLIN : POLLOUT;
  for (;;) {
    // Rounded up: a wait that ends early would not have met the deadline it stands for.
    const auto left = std::chrono::ceil<milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd wanted{sock, events, 0};
    const int ready = poll(&wanted, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready > 0) return (wanted.revents & (events | POLLHUP)) != 0 && (wanted.revents & POLLNVAL) == 0;
  }
}

long ReceiveSome(socket_t sock, char* buffer, std::size_t size) {
  ssize_t got;
  do {
    got = recv(sock, buffer, size, 0);
  } while (got < 0 && errno == EINTR);
  return static_cast<long>(got);
}

long SendSome(socket_t sock, const char* bytes, std::size_t size) {
  ssize_t sent;
  do {
    sent = send(sock, bytes, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return static_cast<long>(sent);
}

void ShutdownSending(socket_t sock) { shutdown(sock, SHUT_WR); }

void CloseSocket(socket_t sock) { close(sock); }

void AddressOf(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                       : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  ip.clear();
  port = 0;
  if (got != 0 || address.ss_family != AF_INET) return;
  const auto& in = reinterpret_cast<const sockaddr_in&>(address);
  char text[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &in.sin_addr, text, sizeof text) != nullptr) ip = text;
  port = ntohs(in.sin_port);
}

// The library's default lets any process of this user bind the same port beside us
// (SO_REUSEPORT), and the system would then share our page's requests out between the two.
void ClaimPortAlone(socket_t sock) {
  const int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace tallix::designer
