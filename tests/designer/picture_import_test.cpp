// Pictures imported as the launcher's bitmaps: a table of uploads, made here with libpng and
// libjpeg (and one CMYK JPEG as a drawing program writes it), each read back through the
// launcher's own bitmap decoder, or refused with its message. Then the names and the writing
// of the file into a disc's picture folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// jpeglib.h uses size_t and FILE without including their headers.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "gdi/dib_decoder.h"
#include "picture_import.h"
#include "scratch_directory.h"

namespace tallix::designer {
namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<std::uint32_t>;  // 0xRRGGBB, top row first

// --- Fixtures ---------------------------------------------------------------------------------

struct PngSpec {
  // The tables fill this struct by position, so new fields belong at the end and the order must
  // stay.
  int width = 1;
  int height = 1;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> rows;  // packed as the PNG stores them, top row first
  std::vector<png_color> palette;
  std::vector<std::uint8_t> transparency;  // tRNS for a palette
};

// Encodes in memory with libpng and without checks of its own: no error handler and no setjmp are
// given, so a spec libpng rejects ends the test program.
std::string WritePng(const PngSpec& spec) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands each piece of output to this callback, which finds the string through the io
  // pointer given here. The string must therefore outlive png_write_end.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t size) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
      },
      nullptr);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // PNG wants the palette before its transparency and both before the picture data, so these are
  // set before png_write_info writes them out.
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.transparency.empty()) {
    // Entry i is the opacity of palette entry i: {255, 0, 128} makes the first opaque, the second
    // clear and the third half clear.
    png_set_tRNS(png, info, spec.transparency.data(), static_cast<int>(spec.transparency.size()), nullptr);
  }
  png_write_info(png, info);
  // The row length follows from the data, so rows must hold exactly height rows of packed bytes.
  // Three 16-bit grey pixels in one row are 6 bytes.
  const std::size_t stride = spec.rows.size() / spec.height;
  std::vector<png_bytep> rows;
  // The pointers lead into spec.rows, which is not copied. The const_cast is there only because
  // libpng's row type is not const.
  for (int y = 0; y < spec.height; ++y) rows.push_back(const_cast<png_bytep>(spec.rows.data() + y * stride));
  // For an interlaced picture libpng makes the seven passes itself, so the rows are given in plain
  // order either way.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct JpegSpec {
  int width = 8;
  int height = 8;
  J_COLOR_SPACE input = JCS_RGB;  // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
  J_COLOR_SPACE stored = JCS_YCbCr;
  bool progressive = false;
  std::vector<std::uint8_t> pixels;  // `input` samples, top row first
  std::string app1;                  // an Exif block, when given
};

// The calls follow libjpeg's order, in which several setters overwrite what an earlier one chose.
// The standard error manager ends the program on an error, so a result that is returned is a
// complete JPEG.
std::string WriteJpeg(const JpegSpec& spec) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager has to be in place before the compressor is created, since creation can
  // already report an error.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer, libjpeg allocates the memory itself and leaves it to the caller
  // to free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = spec.width;
  info.image_height = spec.height;
  info.in_color_space = spec.input;
  info.input_components = spec.input == JCS_GRAYSCALE ? 1 : spec.input == JCS_CMYK ? 4 : 3;
  // Reads the input colour space set above and picks a stored one from it. The next call then
  // overrides that choice, which the YCCK row needs, as CMYK input would otherwise be stored as
  // CMYK.
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, spec.stored);
  jpeg_set_quality(&info, 100, TRUE);
  // One sample per pixel in each component, so colour is not averaged between neighbours and the
  // two halves stay apart. It must follow jpeg_set_colorspace, which sets the factors anew.
  for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  if (spec.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // Extra markers are accepted only between the start of compression and the first row.
  if (!spec.app1.empty()) {
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(spec.app1.data()),
                      static_cast<unsigned>(spec.app1.size()));
  }
  const std::size_t stride = spec.pixels.size() / spec.height;
  while (info.next_scanline < info.image_height) {
    // next_scanline is advanced by libjpeg with each row written, so it serves as loop counter and
    // row index at once.
    JSAMPROW row = const_cast<JSAMPROW>(spec.pixels.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffer and size are final only after jpeg_finish_compress, and destroying the compressor does
  // not release the buffer, so it is copied here and freed below.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  free(buffer);
  return out;
}

// Samples for a picture whose left half is one colour and right half another (8-pixel blocks,
// so that the halves do not bleed into each other).
std::vector<std::uint8_t> Halves(int width, int height, std::vector<std::uint8_t> left, std::vector<std::uint8_t> right) {
  // Each colour holds one value per channel, so the same function serves RGB and CMYK. At width
  // 16, columns 0 to 7 are left and 8 to 15 right, which is one JPEG block each.
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto& colour = x < width / 2 ? left : right;
      samples.insert(samples.end(), colour.begin(), colour.end());
    }
  }
  return samples;
}

// The expected counterpart of Halves: the same split at width / 2, but with one packed colour per
// pixel.
Pixels HalvesPixels(int width, int height, std::uint32_t left, std::uint32_t right) {
  Pixels pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(x < width / 2 ? left : right);
  }
  return pixels;
}

// An Exif block holding only an orientation, little-endian.
std::string ExifOrientation(int orientation) {
  // The explicit lengths keep the zero bytes, at which a C literal would end. The 16 bytes are the
  // Exif mark (6), the little-endian TIFF header pointing to offset 8 (8) and a count of one entry
  // (2). Then come tag 0x0112, type and count in 8 bytes, the orientation padded to four bytes,
  // and four zeros for "no further directory": 32 bytes in all.
  std::string tiff("Exif\0\0II*\0\x08\0\0\0\x01\0", 16);
  tiff += std::string("\x12\x01\x03\0\x01\0\0\0", 8);
  tiff += static_cast<char>(orientation);
  tiff += std::string("\0\0\0\0\0\0\0", 7);
  return tiff;
}

// A bitmap file written by hand: 32 bits, top-down, fourth byte given per pixel.
std::string Bmp32TopDown(const std::vector<std::uint32_t>& argb, int width) {
  // Derived from the number of pixels, so argb must hold whole rows: 3 pixels at width 3 are one
  // row.
  const int height = static_cast<int>(argb.size()) / width;
  // 14 bytes of file header and 40 of information header; whatever is not set below stays zero.
  std::string bytes(54, '\0');
  // Stores four bytes with the lowest first, as the bitmap format wants them on any machine.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(54 + argb.size() * 4));
  put(10, 54);
  put(14, 40);
  put(18, static_cast<std::uint32_t>(width));
  // A negative height marks the rows as running from the top down. Height 1 is stored as FF FF FF
  // FF.
  put(22, static_cast<std::uint32_t>(-height));
  bytes[26] = 1;
  bytes[28] = 32;
  for (std::uint32_t p : argb) {
    // Lowest byte first gives blue, green, red and then the fourth byte: 0x80445566 is written 66
    // 55 44 80. At 32 bits each row is already a multiple of four bytes, so no padding is needed.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(p >> (8 * i));
  }
  return bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// --- Import -----------------------------------------------------------------------------------

// The written file, as the launcher reads it, checked as the kind it must be.
Pixels LauncherPixels(const ImportedPicture& picture) {
  // Checks the header by hand before decoding, since a decoder may read several kinds of bitmap
  // while the import must write exactly one: 24 bits, bottom-up, with no bytes beyond the rows.
  const std::string& bmp = picture.bmpBytes;
  EXPECT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp[28], 24) << "24 bits a pixel";
  int32_t height = 0;
  // Copied because offset 22 is not aligned for a 32-bit read. A positive height means the bottom
  // row comes first.
  std::memcpy(&height, bmp.data() + 22, 4);
  EXPECT_EQ(height, picture.height) << "bottom-up rows";
  // Rows are padded to a multiple of four bytes: width 1 gives (3 + 3) / 4 * 4 = 4, width 2 gives
  // 8 and width 3 gives 12.
  const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
  EXPECT_EQ(bmp.size(), 54 + stride * picture.height);
  std::optional<win32::DecodedImage> image =
      win32::DecodeBmpFile(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size());
  if (!image) {
    ADD_FAILURE() << "the launcher cannot load the bitmap written";
    // An empty list makes the caller's comparison of sizes stop the test, after the failure has
    // been recorded here.
    return {};
  }
  EXPECT_EQ(image->width, picture.width);
  EXPECT_EQ(image->height, picture.height);
  // The pixels are copied out because the decoded image is destroyed on return.
  return Pixels(image->pixels.get(), image->pixels.get() + std::size_t(image->width) * image->height);
}

// Compares blue, green and red one by one and ignores the top byte. The casts to int matter: an
// unsigned difference such as 3 - 5 would wrap to a huge number.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

// Three 16-bit samples, high byte first as PNG stores them: 0x1234, 0x8000 and 0xFFFF. Reduced to
// 8 bits they are 0x12, 0x80 and 0xFF, and the row allows a difference of 1 for rounding.
const std::uint8_t kGrey16[] = {0x12, 0x34, 0x80, 0x00, 0xFF, 0xFF};

TEST(PictureImport, EachKindBecomesTheLaunchersBitmap) {
  struct Case {
    const char* name;
    std::string bytes;
    PictureKind kind;
    int width;
    int height;
    Pixels pixels;
    int tolerance;  // per channel: JPEG is lossy
    // Counts pixels that are neither opaque nor fully clear, so the RGBA row with opacities 255,
    // 0, 128 and 1 expects 2.
    std::int64_t partlyTransparent;
  };
  // If the file is not found this is an empty string, which the import refuses, so the row fails
  // instead of passing unnoticed.
  const std::string cmyk = ReadFile(fs::path(TALLIX_TEST_DATA_DIR) / "designer" / "cmyk_red_blue.jpg");
  // Inverted CMYK, as an Adobe marker says it is: red is no cyan, all magenta and yellow.
  const std::vector<std::uint8_t> invertedRed = {255, 0, 0, 255}, invertedBlue = {0, 0, 255, 255};
  // Black at opacity 128 over white leaves 255 - 128 = 127, or 0x7F, in each channel, and at
  // opacity 1 it leaves 254, or 0xFE. Blue at 128 keeps its full blue and gets 0x7F in the other
  // two. Tolerances are zero where no lossy step is involved; the JPEG rows allow a few units.
  const Case cases[] = {
      {"8-bit grey PNG", WritePng({2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 200}, {}, {}}), PictureKind::kPng, 2, 1,
       {0x000000, 0xC8C8C8}, 0, 0},
      {"palette PNG, one entry clear and one half clear",
       WritePng({3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2}, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {255, 0, 128}}),
       PictureKind::kPng, 3, 1, {0xFF0000, 0xFFFFFF, 0x7F7FFF}, 0, 1},
      {"24-bit PNG", WritePng({2, 2, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252}, {}, {}}),
       PictureKind::kPng, 2, 2, {0x010203, 0x040506, 0x070809, 0xFAFBFC}, 0, 0},
      {"32-bit PNG: opaque kept, clear made white, partly clear composed over white and counted",
       WritePng({4, 1, PNG_COLOR_TYPE_RGBA, 8, false, {10, 20, 30, 255, 255, 0, 0, 0, 0, 0, 0, 128, 0, 0, 0, 1}, {}, {}}),
       PictureKind::kPng, 4, 1, {0x0A141E, 0xFFFFFF, 0x7F7F7F, 0xFEFEFE}, 0, 2},
      {"16-bit grey PNG", WritePng({3, 1, PNG_COLOR_TYPE_GRAY, 16, false, {std::begin(kGrey16), std::end(kGrey16)}, {}, {}}),
       PictureKind::kPng, 3, 1, {0x121212, 0x808080, 0xFFFFFF}, 1, 0},
      {"interlaced PNG",
       WritePng({3, 3, PNG_COLOR_TYPE_GRAY, 8, true, {0, 10, 20, 30, 40, 50, 60, 70, 80}, {}, {}}), PictureKind::kPng,
       3, 3, {0x000000, 0x0A0A0A, 0x141414, 0x1E1E1E, 0x282828, 0x323232, 0x3C3C3C, 0x464646, 0x505050}, 0, 0},
      {"1 x 1 PNG", WritePng({1, 1, PNG_COLOR_TYPE_RGB, 8, false, {9, 8, 7}, {}, {}}), PictureKind::kPng, 1, 1,
       {0x090807}, 0, 0},
      {"grey JPEG", WriteJpeg({8, 8, JCS_GRAYSCALE, JCS_GRAYSCALE, false, std::vector<std::uint8_t>(64, 90), {}}),
       PictureKind::kJpeg, 8, 8, Pixels(64, 0x5A5A5A), 2, 0},
      {"progressive JPEG",
       WriteJpeg({16, 8, JCS_RGB, JCS_YCbCr, true, Halves(16, 8, {255, 0, 0}, {0, 0, 255}), {}}), PictureKind::kJpeg,
       16, 8, HalvesPixels(16, 8, 0xFF0000, 0x0000FF), 8, 0},
      {"CMYK JPEG from a drawing program", cmyk, PictureKind::kJpeg, 16, 8, HalvesPixels(16, 8, 0xFF0000, 0x0000FF),
       10, 0},
      {"YCCK JPEG", WriteJpeg({16, 8, JCS_CMYK, JCS_YCCK, false, Halves(16, 8, invertedRed, invertedBlue), {}}),
       PictureKind::kJpeg, 16, 8, HalvesPixels(16, 8, 0xFF0000, 0x0000FF), 10, 0},
      {"JPEG turned as its Exif orientation asks (90 degrees clockwise)",
       WriteJpeg({16, 8, JCS_RGB, JCS_YCbCr, false, Halves(16, 8, {255, 0, 0}, {0, 0, 255}), ExifOrientation(6)}),
       PictureKind::kJpeg, 8, 16, [] {
         // Turned clockwise, the left half ends up on top. The picture is now 8 wide and 16 high,
         // so the first 64 pixels are red, and resize fills only the 64 it adds with blue.
         Pixels p(64, 0xFF0000);
         p.resize(128, 0x0000FF);
         return p;
       }(),
       8, 0},
      {"32-bit BMP: colours as the launcher shows them, its fourth byte ignored",
       Bmp32TopDown({0x00112233, 0x80445566, 0xFF778899}, 3), PictureKind::kBmp, 3, 1,
       {0x112233, 0x445566, 0x778899}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureImport imported = ImportPicture(c.bytes);
    // Asserted because everything below reads the picture through the optional.
    ASSERT_TRUE(imported.picture.has_value()) << imported.refusal;
    EXPECT_EQ(imported.picture->kind, c.kind);
    EXPECT_EQ(imported.picture->width, c.width);
    EXPECT_EQ(imported.picture->height, c.height);
    EXPECT_EQ(imported.picture->partlyTransparentPixels, c.partlyTransparent);
    const Pixels pixels = LauncherPixels(*imported.picture);
    // Sizes must agree before the loop indexes both lists.
    ASSERT_EQ(pixels.size(), c.pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      EXPECT_TRUE(Near(pixels[i], c.pixels[i], c.tolerance))
          << "pixel " << i << ": " << std::hex << pixels[i] << " wanted " << c.pixels[i];
    }
  }
}

TEST(PictureImport, RefusesWhatCannotBeReadWithItsReason) {
  const std::string png = WritePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint8_t>(192, 77), {}, {}});
  const std::string jpeg = WriteJpeg({16, 16, JCS_RGB, JCS_YCbCr, true, std::vector<std::uint8_t>(768, 77), {}});
  std::string corruptPng = png;
  // A PNG ends in a 12-byte IEND chunk, preceded by the 4-byte checksum of the data, so the 20th
  // byte from the end still belongs to the data.
  corruptPng[corruptPng.size() - 20] ^= 0x55;  // inside the picture data: its checksum fails
  // A header and no pixels: 9000 is 0x2328, so 0x28 goes to offset 18 and 0x23 to offset 19. The
  // refusal must give the size, which shows that the dimensions are judged from the header and not
  // after a decoding that would fail for another reason.
  std::string wideBmp(54, '\0');
  wideBmp[0] = 'B';
  wideBmp[1] = 'M';
  wideBmp[14] = 40;
  wideBmp[18] = static_cast<char>(9000 & 0xFF);
  wideBmp[19] = static_cast<char>(9000 >> 8);
  wideBmp[22] = 1;
  // Several rows sit on a border between kinds: "BMW models" starts with a bitmap's two letters
  // but is text, and "RIFF" alone is not enough to call a file WebP. The reason is only a part of
  // the message.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"a truncated PNG", png.substr(0, png.size() / 2), "damaged or cut short"},
      {"a PNG whose data is corrupt", corruptPng, "damaged or cut short"},
      {"a truncated progressive JPEG", jpeg.substr(0, jpeg.size() * 2 / 3), "damaged or cut short"},
      {"a JPEG with its header only", jpeg.substr(0, 20), "damaged or cut short"},
      {"a 9,000-pixel-wide PNG",
       WritePng({9000, 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<std::uint8_t>(9000, 0), {}, {}}),
       "9000 x 1 pixels"},
      {"a 9,000-pixel-high JPEG",
       WriteJpeg({1, 9000, JCS_GRAYSCALE, JCS_GRAYSCALE, false, std::vector<std::uint8_t>(9000, 0), {}}),
       "1 x 9000 pixels"},
      {"a 9,000-pixel-wide BMP header without pixels", wideBmp, "9000 x 1 pixels"},
      {"a BMP the launcher does not load", "BM" + std::string(60, '\0'), "not a bitmap the launcher can load"},
      {"text named .png", "<html><body>not a picture</body></html>\n", "text, not a picture"},
      {"text that begins like a bitmap", "BMW models\n", "text, not a picture"},
      {"a GIF", "GIF89a\x01\0\x01\0", "GIF"},
      {"a WebP", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "WebP"},
      {"the start of a WebP's header only", "RIFF\x01\x02", "not a PNG, JPEG or BMP"},
      {"random bytes", std::string("\x00\x01\x02\xFE", 4), "not a PNG, JPEG or BMP"},
      {"nothing", "", "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureImport imported = ImportPicture(c.bytes);
    EXPECT_FALSE(imported.picture.has_value());
    EXPECT_NE(imported.refusal.find(c.reason), std::string::npos) << imported.refusal;
  }
}

// --- Names and files --------------------------------------------------------------------------

TEST(PictureImport, NamesAreAsciiWithoutBlanksAndUniqueIgnoringCase) {
  // Path and extension go, runs of other characters become one underscore, and numbering starts at
  // 2 and goes on past each name taken in any case, hence logo_final_3. The long name is cut to 40
  // characters before ".bmp". "con" gets an addition because Windows reserves it as a device name.
  const struct {
    const char* uploaded;
    std::vector<std::string> taken;
    const char* name;
  } cases[] = {
      {"Logo Final.PNG", {}, "logo_final.bmp"},
      {"Logo Final.PNG", {"LOGO_FINAL.BMP"}, "logo_final_2.bmp"},
      {"logo_final.jpeg", {"logo_final.bmp", "Logo_Final_2.bmp", "bg.bmp"}, "logo_final_3.bmp"},
      {"我的 背景.png", {}, "picture.bmp"},
      {"我的 背景.png", {"Picture.bmp"}, "picture_2.bmp"},
      {"Logo 标志 v2.png", {}, "logo_v2.bmp"},
      {"C:\\Users\\me\\Desktop\\bg.jpg", {}, "bg.bmp"},
      {"../../etc/passwd", {}, "passwd.bmp"},
      {"con.png", {}, "con_picture.bmp"},
      {"..png", {}, "picture.bmp"},
      {"a-very-long-name-that-goes-on-and-on-and-on-for-ever.png", {}, "a-very-long-name-that-goes-on-and-on-and.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uploaded);
    EXPECT_EQ(PictureFileName(c.uploaded, c.taken), c.name);
  }
}

class PictureFolder : public ::testing::Test {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Iterating over a folder that does not exist would throw, so no folder counts as no names.
    if (!fs::exists(pic_)) return names;
    for (const auto& entry : fs::directory_iterator(pic_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before pic_, whose initializer asks it for the path. Pic itself is not created here,
  // so the first save has to make it.
  win32::testing::ScratchDirectory disc_;
  fs::path pic_ = fs::path(disc_.NativePath()) / "Pic";
  std::string png_ = WritePng({2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}});
};

TEST_F(PictureFolder, WritesTheBitmapUnderAFreshNameAndNothingElse) {
  const SavedPicture first = SavePicture(pic_, "Logo.png", png_);
  ASSERT_TRUE(first.picture.has_value()) << first.refusal;
  EXPECT_EQ(first.fileName, "logo.bmp");
  // What lies on disk must be the very bytes reported to the caller.
  EXPECT_EQ(ReadFile(pic_ / "logo.bmp"), first.picture->bmpBytes);
  const SavedPicture second = SavePicture(pic_, "LOGO.png", png_);
  // "LOGO.png" also leads to logo.bmp, which the first save has taken, so this one moves on to the
  // next number.
  EXPECT_EQ(second.fileName, "logo_2.bmp");
  EXPECT_EQ(Names(), (std::vector<std::string>{"logo.bmp", "logo_2.bmp"})) << "no temporary file left";
  // Others must be able to read the file; one left readable only by its owner, as private
  // temporary files are, fails here.
  EXPECT_EQ(fs::status(pic_ / "logo.bmp").permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(PictureFolder, WritesNothingForARefusedPicture) {
  const SavedPicture refused = SavePicture(pic_, "bg.png", "not a picture\n");
  EXPECT_FALSE(refused.picture.has_value());
  EXPECT_NE(refused.refusal.find("text"), std::string::npos);
  // A refusal must come before the folder is made, so a rejected upload leaves no trace on the
  // disc.
  EXPECT_FALSE(fs::exists(pic_)) << "not even the folder";

  // 40 bytes hold the signature (8) and the whole header chunk (25) but only 7 bytes of what
  // follows. The upload is recognized as a PNG and then fails for want of its data, a later point
  // than the text above.
  const SavedPicture truncated = SavePicture(pic_, "bg.png", png_.substr(0, 40));
  EXPECT_FALSE(truncated.picture.has_value());
  EXPECT_FALSE(fs::exists(pic_));
}

TEST_F(PictureFolder, RefusesAFolderItCannotWriteOrThatLeadsOut) {
  fs::create_directory(pic_);
  if (geteuid() != 0) {  // the superuser writes into read-only folders
    // Without the write permission the folder can still be listed and entered, but no file can be
    // created in it.
    fs::permissions(pic_, fs::perms::owner_read | fs::perms::owner_exec);
    const SavedPicture readOnly = SavePicture(pic_, "a.png", png_);
    EXPECT_FALSE(readOnly.picture.has_value());
    EXPECT_NE(readOnly.refusal.find("read-only"), std::string::npos) << readOnly.refusal;
    // Given back before the scratch directory goes, because deleting entries of a folder needs
    // write permission on it. The checks above are expectations, not assertions, so a failing one
    // does not skip this line.
    fs::permissions(pic_, fs::perms::owner_all);
    EXPECT_TRUE(Names().empty());
  }

  // A path that runs through a regular file can never become a folder, which gives a write failure
  // that holds for the superuser too.
  disc_.Write("notes.txt", "a file where a folder should be");
  const SavedPicture underAFile = SavePicture(fs::path(disc_.NativePath()) / "notes.txt" / "Pic", "a.png", png_);
  EXPECT_FALSE(underAFile.picture.has_value());
  EXPECT_NE(underAFile.refusal.find("Cannot write the picture"), std::string::npos) << underAFile.refusal;

  const fs::path outside = fs::path(disc_.NativePath()) / "outside";
  fs::create_directory(outside);
  // The link lies inside the disc but its target stands for a place elsewhere. Writing through it
  // would succeed as far as the system is concerned, so the refusal has to come from a check of
  // the folder itself, and the target must stay empty.
  fs::create_directory_symlink(outside, fs::path(disc_.NativePath()) / "Link");
  const SavedPicture linked = SavePicture(fs::path(disc_.NativePath()) / "Link", "a.png", png_);
  EXPECT_FALSE(linked.picture.has_value());
  EXPECT_NE(linked.refusal.find("symbolic link"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(outside));
}

}  // namespace
}  // namespace tallix::designer
