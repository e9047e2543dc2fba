// The decoders behind ImportPicture, one per kind, all to the same form: 8-bit RGBA, top row
// first. Each refuses a picture over the size limit from its header, before allocating.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix::designer {

struct RgbaPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

struct DecodedPicture {
  std::optional<RgbaPixels> pixels;
  std::string refusal;
  std::string refusalZh = {};  // the same in Chinese
};

DecodedPicture DecodePng(std::string_view fileBytes);
DecodedPicture DecodeJpeg(std::string_view fileBytes);
DecodedPicture DecodeBmp(std::string_view fileBytes);

inline DecodedPicture Refused(std::string message, std::string zh) {
  return DecodedPicture{std::nullopt, std::move(message), std::move(zh)};
}

// The refusal of a picture of this size, or nullopt when it may be decoded.
std::optional<DecodedPicture> TooLarge(std::int64_t width, std::int64_t height);

}  // namespace tallix::designer
