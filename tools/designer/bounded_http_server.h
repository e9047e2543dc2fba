// The HTTP library's server with two bounds it lacks: each request must arrive whole (head and
// body) within a deadline from its first byte, and connections are served by a pool large
// enough that a few clients that trickle or idle cannot hold every thread. The library's own
// read timeout restarts at every byte, so a client that sends a header line a second would
// otherwise keep a thread for as long as it likes, and a handful of them would lock the page
// out. Connections beyond the pool wait for a thread; the deadline frees one within seconds.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>

namespace tallix::designer {

// How many connections are served at once: the browser opens six to a host, a few more come and
// go, and the rest is for clients that are not the page.
inline constexpr std::size_t kConnectionsAtOnce = 64;

class BoundedHttpServer : public httplib::Server {
 public:
  BoundedHttpServer();

  // From the first byte of a request to the last of its body (10 s unless set).
  void SetRequestDeadline(std::chrono::milliseconds deadline) { requestDeadlineMs_ = deadline.count(); }

  // From a route's handler, once the request is known to be the page's: the rest of its body
  // may take `time` from now (a large file the author adds), where the deadline would cut it.
  static void AllowTimeForBody(std::chrono::milliseconds time);

 private:
  bool process_and_close_socket(socket_t sock) override;

  // Set while connections are served, from another thread.
  std::atomic<long long> requestDeadlineMs_{10'000};
};

}  // namespace tallix::designer
