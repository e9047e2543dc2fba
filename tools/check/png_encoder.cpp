// PNG pictures through libpng: 8-bit RGB, no interlacing. Files get libpng's default
// compression; pictures for the designer's page a light one, which is many times quicker and
// still small for the flat colours and gradients of a disc's face.
#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host.h"

namespace tallix::check::host {
namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The write structures, destroyed however the writing ends.
class PngWriter {
 public:
  PngWriter() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngWriter() { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng reports its failures by a long jump; nothing with a destructor lives in this frame.
bool WriteRows(PngWriter& writer, std::string* out, PngEffort effort, int width, int height, png_bytep* rows) {
  if (setjmp(png_jmpbuf(writer.png()))) return false;
  png_set_write_fn(writer.png(), out, AppendToString, NoFlush);
  if (effort == PngEffort::kFastest) {
    // No filtering at all instead of trying all five filters on every row, and zlib's quickest
    // level: on a launcher's face (640 x 400) about a tenth of the default's time, for a picture
    // a fifth larger. Any one filter costs more time than its smaller output saves.
    png_set_filter(writer.png(), PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(writer.png(), Z_BEST_SPEED);
  }
  png_set_IHDR(writer.png(), writer.info(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer.png(), writer.info());
  png_write_image(writer.png(), rows);
  png_write_end(writer.png(), nullptr);
  return true;
}

}  // namespace

bool EncodePng(int width, int height, const std::uint32_t* pixels, PngEffort effort, std::string* png,
               std::string* error) {
  if (width <= 0 || height <= 0) {
    *error = "empty picture";
    return false;
  }
  std::vector<png_byte> bytes(static_cast<size_t>(width) * height * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows[static_cast<size_t>(y)] = bytes.data() + static_cast<size_t>(y) * width * 3;
    const std::uint32_t* in = pixels + static_cast<size_t>(y) * width;
    png_bytep out = rows[static_cast<size_t>(y)];
    for (int x = 0; x < width; ++x, out += 3) {
      out[0] = static_cast<png_byte>(in[x] >> 16);
      out[1] = static_cast<png_byte>(in[x] >> 8);
      out[2] = static_cast<png_byte>(in[x]);
    }
  }
  png->clear();
  PngWriter writer;
  if (writer.png() == nullptr || writer.info() == nullptr || !WriteRows(writer, png, effort, width, height, rows.data())) {
    *error = "libpng could not write the picture";
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels, std::string* error) {
  std::string png;
  if (!EncodePng(width, height, pixels, PngEffort::kSmallest, &png, error)) return false;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    *error = std::strerror(errno);
    return false;
  }
  if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) {
    *error = std::strerror(errno);
    return false;
  }
  if (std::fclose(file.release()) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace tallix::check::host
