// The routes behind the pickers: the disc's pictures with their sizes and thumbnails, and files
// or folders brought into the disc from elsewhere on the author's computer ("Add to disc").
// They sit behind the server's one gate like every other route.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace tallix::designer {

class DesignSession;
class PlatformThread;

// The largest file Add to disc takes: a program or a video of a disc, never held in memory.
inline constexpr std::size_t kAddedFileCap = std::size_t{2} << 30;

inline constexpr std::string_view kAddPath = "/api/add";

class DiscFileRoutes {
 public:
  // `session` lives on `platform`; both outlive the routes. `chinese`: the answers' language
  // when a request names none.
  DiscFileRoutes(PlatformThread& platform, std::unique_ptr<DesignSession>& session, bool chinese);
  DiscFileRoutes(const DiscFileRoutes&) = delete;
  DiscFileRoutes& operator=(const DiscFileRoutes&) = delete;

  void AddTo(httplib::Server& server);

 private:
  // The disc's real folder and Windows path; empty when no disc is open.
  struct Disc {
    std::string native;
    std::string windows;
  };
  Disc CurrentDisc() const;

  PlatformThread& platform_;
  std::unique_ptr<DesignSession>& session_;
  bool chinese_;

  // Thumbnails by the file's real path, each with the version of the file it was made from: a
  // picker opened again sends nothing new through the decoder.
  struct CachedThumbnail {
    std::string version;
    std::string png;
  };
  std::mutex cacheMutex_;
  std::map<std::string, CachedThumbnail> thumbnails_;
};

}  // namespace tallix::designer
