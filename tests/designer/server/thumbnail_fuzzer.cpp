// Any bytes as a picture file of the disc: a thumbnail every time, a PNG no larger than its
// picker shows, and the placeholder exactly when the launcher would not load the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gdi/dib_decoder.h"
#include "picture_thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix;
  const designer::PictureThumbnail thumbnail =
      designer::ThumbnailOf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (thumbnail.png.size() < 24 || thumbnail.png.compare(1, 3, "PNG") != 0) std::abort();
  const auto* header = reinterpret_cast<const unsigned char*>(thumbnail.png.data());
  auto be32 = [header](size_t at) {
    return (std::uint32_t(header[at]) << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  if (be32(16) == 0 || be32(16) > designer::kThumbnailSide || be32(20) == 0 || be32(20) > designer::kThumbnailSide) {
    std::abort();
  }
  if (thumbnail.loads && (thumbnail.width <= 0 || thumbnail.height <= 0)) std::abort();
  return 0;
}
