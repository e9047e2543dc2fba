// The routes that reach past Config.ini to the disc's files: pictures brought in by the author,
// a new disc or another one opened, the disc image, and the real launcher tried on the disc.
// They sit behind the server's one gate like every other route; here only what they do.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json_fwd.hpp>

#include "finding.h"
#include "launcher_trial.h"

namespace httplib {
class Server;
}

namespace tallix::designer {

class DesignSession;
class PlatformThread;

// The largest picture the page may upload: a photograph far past what a menu needs, still
// small enough to hold in memory twice while it is decoded.
inline constexpr std::size_t kPictureBodyCap = std::size_t{64} << 20;

// The largest body a request to `path` may carry; `jsonCap` for every route but the upload.
std::size_t BodyCapOf(std::string_view path, std::size_t jsonCap);

class DiscRoutes {
 public:
  // `session` lives on `platform`; both outlive the routes. A new disc made in the page, or one
  // opened from the welcome page (where there is none), takes the session's place.
  DiscRoutes(PlatformThread& platform, std::unique_ptr<DesignSession>& session, bool chinese);
  // Stops an image still being written (nothing is left of it) and waits for its thread.
  ~DiscRoutes();
  DiscRoutes(const DiscRoutes&) = delete;
  DiscRoutes& operator=(const DiscRoutes&) = delete;

  void AddTo(httplib::Server& server);

 private:
  struct ImageJob {
    bool running = false;
    bool done = false;
    bool written = false;
    double percent = 0;
    std::string output;
    std::optional<check::Phrase> failure;  // said in each asker's language
  };

  // Makes `opened` the disc designed, on the platform thread: remembered among the recent discs
  // and named on the terminal. The page's answer: its folder (`shownFolder` if given) and name.
  nlohmann::json TakeSession(std::unique_ptr<DesignSession> opened, const std::string& shownFolder);

  PlatformThread& platform_;
  std::unique_ptr<DesignSession>& session_;
  bool chinese_;

  LauncherTrials trials_;

  std::mutex imageMutex_;
  ImageJob image_;
  std::atomic<bool> cancelImage_ = false;
  std::thread imageThread_;
};

}  // namespace tallix::designer
