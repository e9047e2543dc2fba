// BMP through the launcher's own decoder, so that exactly the bitmaps the launcher loads
// import (every depth, palettes, bit fields, RLE, top-down rows), each as the launcher shows
// it: it draws colours only, so a 32-bit file's fourth byte plays no part here either.
#include <cstring>
#include <string>

#include "gdi/dib_decoder.h"
#include "picture_decoders.h"

namespace tallix::designer {
namespace {

std::int32_t LittleEndian32(const unsigned char* at) {
  return static_cast<std::int32_t>(at[0] | (at[1] << 8) | (at[2] << 16) | (std::uint32_t(at[3]) << 24));
}

std::int32_t LittleEndian16(const unsigned char* at) { return static_cast<std::int16_t>(at[0] | (at[1] << 8)); }

}  // namespace

DecodedPicture DecodeBmp(std::string_view fileBytes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(fileBytes.data());
  const DecodedPicture unreadable =
      Refused("The BMP file is not a bitmap the launcher can load: it is damaged, cut short, or of a kind it "
              "does not read.",
              "这个 BMP 文件不是启动程序能载入的位图：它已损坏、不完整，或是启动程序不读的类型。");
  // The size from the header first: the decoder would allocate for anything up to its own,
  // larger, limit. A header of 12 bytes is the old OS/2 form, with 16-bit sizes.
  if (fileBytes.size() < 26) return unreadable;
  const std::int64_t headerSize = LittleEndian32(bytes + 14);
  const bool core = headerSize == 12;
  const std::int64_t width = core ? LittleEndian16(bytes + 18) : LittleEndian32(bytes + 18);
  const std::int64_t height = core ? LittleEndian16(bytes + 20) : LittleEndian32(bytes + 22);
  if (std::optional<DecodedPicture> refused = TooLarge(width, height < 0 ? -height : height)) return *refused;

  std::optional<win32::DecodedImage> image = win32::DecodeBmpFile(bytes, fileBytes.size());
  if (!image || image->width <= 0 || image->height <= 0) return unreadable;
  RgbaPixels pixels;
  pixels.width = image->width;
  pixels.height = image->height;
  pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(pixels.width) * pixels.height; ++i) {
    const std::uint32_t p = image->pixels[i];
    pixels.rgba[i * 4] = static_cast<std::uint8_t>(p >> 16);
    pixels.rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    pixels.rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
    pixels.rgba[i * 4 + 3] = 255;
  }
  return DecodedPicture{std::move(pixels), {}};
}

}  // namespace tallix::designer
