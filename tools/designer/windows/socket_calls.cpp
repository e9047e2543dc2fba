#include "socket_calls.h"

#include <algorithm>

namespace tallix::designer {

bool WaitForSocket(socket_t sock, SocketWait wait, std::chrono::steady_clock::time_point until) {
  using std::chrono::milliseconds;
  const SHORT events = wait == SocketWait::kReadable ? POLLRDNORM : POLLWRNORM;
  for (;;) {
    const auto left = std::chrono::ceil<milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    WSAPOLLFD wanted{sock, events, 0};
    const int ready = WSAPoll(&wanted, 1, static_cast<INT>(std::min<long long>(left, 1000)));
    if (ready == SOCKET_ERROR) return false;
    if (ready > 0) return (wanted.revents & (events | POLLHUP)) != 0 && (wanted.revents & POLLNVAL) == 0;
  }
}

long ReceiveSome(socket_t sock, char* buffer, std::size_t size) {
  const int wanted = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
  return recv(sock, buffer, wanted, 0);
}

// Winsock raises no signal for a closed connection: a plain send.
long SendSome(socket_t sock, const char* bytes, std::size_t size) {
  const int wanted = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
  return send(sock, bytes, wanted, 0);
}

void ShutdownSending(socket_t sock) { shutdown(sock, SD_SEND); }

void CloseSocket(socket_t sock) { closesocket(sock); }

void AddressOf(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  int length = sizeof address;
  const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                       : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  ip.clear();
  port = 0;
  if (got != 0 || address.ss_family != AF_INET) return;
  const auto& in = reinterpret_cast<const sockaddr_in&>(address);
  const auto* b = reinterpret_cast<const unsigned char*>(&in.sin_addr);
  ip = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
  port = ntohs(in.sin_port);
}

// On Windows SO_REUSEADDR is the opposite of what it is elsewhere: it lets any program bind the
// port beside ours and take the page's requests. The exclusive use forbids that; a port just
// given up can be bound again at once here anyway.
void ClaimPortAlone(socket_t sock) {
  const BOOL yes = TRUE;
  setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
}

}  // namespace tallix::designer
