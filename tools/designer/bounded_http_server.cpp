#include "bounded_http_server.h"

#include <algorithm>
#include <array>
#include <string>

#include "socket_calls.h"

namespace tallix::designer {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a connection that waits looks whether the server is stopping.
constexpr milliseconds kStopPoll{100};

// What a connection that is closed with a request unread still takes in first, so that the
// system does not reset it, and the client loses the answer, for the bytes left unread.
constexpr milliseconds kLingerTime{500};
constexpr size_t kLingerBytes = size_t{1} << 18;

// Set by the post-routing handler on the connection's own thread: the answer closes it.
thread_local bool answerCloses = false;

void CloseLingering(socket_t sock, bool unread) {
  ShutdownSending(sock);
  if (unread) {
    const Clock::time_point until = Clock::now() + kLingerTime;
    char discard[4096];
    for (size_t taken = 0; taken < kLingerBytes && WaitForSocket(sock, SocketWait::kReadable, until);) {
      const long got = ReceiveSome(sock, discard, sizeof discard);
      if (got <= 0) break;
      taken += static_cast<size_t>(got);
    }
  }
  CloseSocket(sock);
}

// A connection's socket as the library reads and writes it, reads bounded by the request's
// deadline as well as by the library's timeout per read. Buffered: the library reads a
// request's head a byte at a time.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, milliseconds readTimeout, milliseconds writeTimeout)
      : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

  void StartRequest(milliseconds deadline) { deadline_ = Clock::now() + deadline; }
  void ExtendDeadline(milliseconds time) { deadline_ = std::max(deadline_, Clock::now() + time); }
  bool HasBuffered() const { return begin_ < end_; }
  // Whether a read of this request met its deadline: what is left of it is not worth reading.
  bool Expired() const { return Clock::now() >= deadline_; }

  bool is_readable() const override {
    return HasBuffered() || WaitForSocket(sock_, SocketWait::kReadable, ReadUntil());
  }
  bool is_writable() const override {
    return WaitForSocket(sock_, SocketWait::kWritable, Clock::now() + writeTimeout_);
  }

  ssize_t read(char* ptr, size_t size) override {
    if (!HasBuffered()) {
      if (!WaitForSocket(sock_, SocketWait::kReadable, ReadUntil())) return -1;
      const long got = ReceiveSome(sock_, buffer_.data(), buffer_.size());
      if (got <= 0) return got;
      begin_ = 0;
      end_ = static_cast<size_t>(got);
    }
    const size_t n = std::min(size, end_ - begin_);
    std::copy_n(buffer_.data() + begin_, n, ptr);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return SendSome(sock_, ptr, size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  Clock::time_point ReadUntil() const { return std::min(deadline_, Clock::now() + readTimeout_); }

  socket_t sock_;
  milliseconds readTimeout_;
  milliseconds writeTimeout_;
  Clock::time_point deadline_ = Clock::time_point::max();
  std::array<char, 4096> buffer_{};
  size_t begin_ = 0;
  size_t end_ = 0;
};

// The stream of the request this thread serves, for a handler that allows its body more time.
thread_local DeadlineStream* servedStream = nullptr;

milliseconds Of(time_t seconds, time_t microseconds) { return milliseconds(seconds * 1000 + microseconds / 1000); }

}  // namespace

BoundedHttpServer::BoundedHttpServer() {
  new_task_queue = [] { return new httplib::ThreadPool(kConnectionsAtOnce); };
  set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.get_header_value("Connection") == "close") answerCloses = true;
  });
}

void BoundedHttpServer::AllowTimeForBody(std::chrono::milliseconds time) {
  if (servedStream != nullptr) servedStream->ExtendDeadline(time);
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
  DeadlineStream stream(sock, Of(read_timeout_sec_, read_timeout_usec_), Of(write_timeout_sec_, write_timeout_usec_));
  bool served = false;
  bool unread = false;  // a request refused before its body was read
  for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
    // Between requests the connection may idle for the keep-alive time; the next request's
    // deadline starts with its first byte.
    if (!stream.HasBuffered()) {
      const Clock::time_point idleUntil = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
      bool ready = false;
      while (!ready && svr_sock_ != INVALID_SOCKET && Clock::now() < idleUntil) {
        ready = WaitForSocket(sock, SocketWait::kReadable, std::min(idleUntil, Clock::now() + kStopPoll));
      }
      if (!ready) break;
    }
    stream.StartRequest(milliseconds(requestDeadlineMs_.load()));
    answerCloses = false;
    bool closed = false;
    servedStream = &stream;
    served = process_request(stream, left == 1, closed, nullptr);
    servedStream = nullptr;
    if (answerCloses) unread = true;
    if (!served || closed || answerCloses || stream.Expired()) break;
  }
  CloseLingering(sock, unread);
  return served;
}

}  // namespace tallix::designer
