// Pictures loaded from files, kept decoded while their files stay as they were.
//
// A program may load the same file again and again: the launcher loads its background at
// every paint of its face, since the file may have been replaced meanwhile. When it has not
// been, decoding it again is wasted work, and the fresh memory a decode fills costs more than
// the decoding (on a virtual machine each new page is a trap into the host). The cache knows a
// file by its version (kernel/regular_file.h): the same file, size and times, read after the
// file had settled; any change, a replacement or a file changed too recently to be trusted is
// read again. A hit gives the bitmap the kept pixels to share; a bitmap drawn into takes its
// own copy first (pixel_store.h), so what is kept stays what the file holds.
#pragma once

#include <time.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gdi/pixel_store.h"
#include "kernel/regular_file.h"

namespace tallix::win32 {

class PictureCache {
 public:
  // How a file was asked for: the size asked for (0 for the file's own) and whether as
  // monochrome. The same file asked for differently is another picture.
  struct Request {
    int cx = 0;
    int cy = 0;
    bool monochrome = false;
    bool operator==(const Request&) const = default;
  };
  struct Picture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::shared_ptr<PixelStore> pixels;
  };

  // Copies read less than `settle` after their file's last change are not kept; at most
  // `byteBudget` bytes of pixels are kept, the pictures used longest ago leaving first.
  PictureCache(timespec settle, std::size_t byteBudget) : settle_(settle), byteBudget_(byteBudget) {}

  // Keeps no more than `byteBudget` from now on (0: nothing).
  void SetByteBudget(std::size_t byteBudget);

  std::optional<Picture> Find(const FileVersion& version, const Request& request);
  // `version` is the file as read, from a read that started at `readStart`.
  void Keep(const FileVersion& version, const timespec& readStart, const Request& request, Picture picture);

 private:
  struct Entry {
    FileVersion version;
    Request request;
    Picture picture;
  };
  static std::size_t BytesOf(const Entry& entry) { return entry.picture.pixels->size() * sizeof(uint32_t); }

  timespec settle_;
  std::size_t byteBudget_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // used longest ago first
  std::size_t bytes_ = 0;
};

// The one LoadImageA uses, and its budget: room for the background of a 4K screen; a disc's
// button pictures are far smaller.
inline constexpr std::size_t kSharedPictureCacheBytes = std::size_t{36} << 20;
PictureCache& SharedPictureCache();

}  // namespace tallix::win32
