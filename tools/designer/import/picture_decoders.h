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
};

DecodedPicture DecodePng(std::string_view fileBytes);
DecodedPicture DecodeJpeg(std::string_view fileBytes);
DecodedPicture DecodeBmp(std::string_view fileBytes);

// "" when a picture of this size may be decoded, else the author's message.
std::string SizeRefusal(std::int64_t width, std::int64_t height);

inline DecodedPicture Refused(std::string message) { return DecodedPicture{std::nullopt, std::move(message)}; }

}  // namespace tallix::designer
