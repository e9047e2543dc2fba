// PNG through libpng's simplified reading interface, which expands every kind (grey, palette,
// with or without transparency, 16-bit, interlaced) to 8-bit RGBA and keeps its own error
// recovery inside the library, so no jump crosses a frame of ours.
#include <png.h>

#include <cstddef>
#include <string>

#include "picture_decoders.h"

namespace tallix::designer {
namespace {

// png_image_free is safe on an image that failed or was never begun.
class PngImage {
 public:
  PngImage() {
    image_.version = PNG_IMAGE_VERSION;
    image_.opaque = nullptr;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  png_image& get() { return image_; }

 private:
  png_image image_{};
};

DecodedPicture Damaged(const png_image& image) {
  return Refused(std::string("The PNG file cannot be read: it is damaged or cut short (") + image.message + ").",
                 std::string("无法读取这个 PNG 文件：它已损坏或不完整（") + image.message + "）。");
}

}  // namespace

DecodedPicture DecodePng(std::string_view fileBytes) {
  PngImage holder;
  png_image& image = holder.get();
  if (!png_image_begin_read_from_memory(&image, fileBytes.data(), fileBytes.size())) return Damaged(image);
  if (std::optional<DecodedPicture> refused = TooLarge(image.width, image.height)) return *refused;

  // A 16-bit file without a gamma chunk holds sRGB values as every other program reads them,
  // not the linear light the library would otherwise assume.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  image.format = PNG_FORMAT_RGBA;
  RgbaPixels pixels;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) return Damaged(image);
  return DecodedPicture{std::move(pixels), {}};
}

}  // namespace tallix::designer
