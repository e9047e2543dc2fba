// The designer's HTTP layer: routes that turn the page's JSON into calls of the session and
// back, behind one gate (request_gate.h). Listens on 127.0.0.1 only. Requests are answered on
// the server's own threads, but every use of the session is a job of the platform thread, so
// the session sees one request at a time, in order.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform_thread.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tallix::designer {

class BoundedHttpServer;
class DesignSession;
class DiscFileRoutes;
class DiscRoutes;
class DrawingRoutes;
class RequestGate;

// The largest JSON body a route takes.
inline constexpr std::size_t kJsonBodyCap = std::size_t{1} << 20;

class DesignerServer {
 public:
  // `session` lives on `platform` and outlives the server; a new disc made in the page takes its
  // place there (on the platform thread). `chinese`: answers in Chinese when a request names no language.
  DesignerServer(PlatformThread& platform, std::unique_ptr<DesignSession>& session, bool chinese);
  ~DesignerServer();
  DesignerServer(const DesignerServer&) = delete;
  DesignerServer& operator=(const DesignerServer&) = delete;

  // Listens on 127.0.0.1:port, or a free port for 0; false with `error` set when it cannot.
  // `token`: the secret the page must show (see RequestGate).
  bool Listen(int port, const std::string& token, std::string* error);
  int port() const { return port_; }

  // Answers requests until Stop is called (from any thread, a signal's watcher among them, and
  // before Serve has begun too).
  void Serve();
  void Stop();

  // From a request's first byte to the last of its body; a slower one loses its connection.
  void SetRequestDeadline(std::chrono::milliseconds deadline);

 private:
  void AddRoutes();
  void Gate(const httplib::Request& request, httplib::Response& response, bool* handled) const;

  PlatformThread& platform_;
  std::unique_ptr<DesignSession>& session_;
  bool chinese_;
  int port_ = 0;
  std::unique_ptr<RequestGate> gate_;
  std::unique_ptr<BoundedHttpServer> server_;
  std::unique_ptr<DiscRoutes> discRoutes_;
  std::unique_ptr<DiscFileRoutes> discFileRoutes_;
  std::unique_ptr<DrawingRoutes> drawingRoutes_;
  std::atomic<bool> serving_ = false;
  std::atomic<bool> stopRequested_ = false;
};

}  // namespace tallix::designer
