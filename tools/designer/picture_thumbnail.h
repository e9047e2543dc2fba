// A disc's picture as the small PNG its picker shows. The picture is a file on the disc, so any
// bytes at all may be in it: one that the launcher would not load gets a placeholder, never a
// failure.
#pragma once

#include <string>
#include <string_view>

namespace tallix::designer {

// The longest side of a thumbnail, in pixels.
inline constexpr int kThumbnailSide = 64;

struct PictureThumbnail {
  std::string png;
  bool loads = false;  // false: the placeholder, for a file the launcher cannot load
  int width = 0;       // the picture's own size; 0 when it does not load
  int height = 0;
};

// The picture scaled down (never up) to fit kThumbnailSide, each pixel the average of those it
// covers; white stays white, as the launcher shows it see-through.
PictureThumbnail ThumbnailOf(std::string_view bmpBytes);

// The placeholder alone: a grey square crossed out.
PictureThumbnail PlaceholderThumbnail();

}  // namespace tallix::designer
