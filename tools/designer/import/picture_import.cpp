// What an upload is, told from its first bytes, and the launcher's bitmap made from it.
#include "picture_import.h"

#include <algorithm>
#include <cstring>

#include "bitmap_file.h"
#include "picture_decoders.h"

namespace tallix::designer {
namespace {

using namespace std::string_view_literals;

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// Printable ASCII, blanks and line breaks, or UTF-8 text: what a text file renamed .png holds.
bool LooksLikeText(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 512);
  return std::all_of(head.begin(), head.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 || u == '\t' || u == '\n' || u == '\r';
  });
}

// The name of a picture kind the launcher could be given but this does not read.
const char* OtherPictureKind(std::string_view bytes) {
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return "GIF";
  if (bytes.size() >= 12 && StartsWith(bytes, "RIFF") && bytes.substr(8, 4) == "WEBP") return "WebP";
  if (StartsWith(bytes, "II*\0"sv) || StartsWith(bytes, "MM\0*"sv)) return "TIFF";
  if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") return "HEIF or AVIF";
  return nullptr;
}

// Composes over white, counting the pixels that come out paler than drawn, and writes the
// bitmap file: file header, 40-byte info header, blue-green-red rows, bottom row first.
ImportedPicture ToBitmapFile(const RgbaPixels& pixels, PictureKind kind) {
  ImportedPicture picture;
  picture.kind = kind;
  picture.width = pixels.width;
  picture.height = pixels.height;
  const std::size_t width = static_cast<std::size_t>(pixels.width);
  picture.bmpBytes = Bmp24File(width, static_cast<std::size_t>(pixels.height), [&](std::size_t x, std::size_t y) {
    const std::uint8_t* source = &pixels.rgba[(y * width + x) * 4];
    const unsigned alpha = source[3];
    if (alpha != 0 && alpha != 255) ++picture.partlyTransparentPixels;
    // In the picture's own (sRGB) values, as browsers and drawing programs compose.
    auto over = [&](unsigned value) { return static_cast<std::uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255); };
    return Bgr{over(source[2]), over(source[1]), over(source[0])};
  });
  return picture;
}

}  // namespace

std::optional<DecodedPicture> TooLarge(std::int64_t width, std::int64_t height) {
  if (width <= kMaxImportedPictureSide && height <= kMaxImportedPictureSide) return std::nullopt;
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  const std::string most = std::to_string(kMaxImportedPictureSide);
  return Refused("The picture is " + size + " pixels; pictures larger than " + most +
                     " pixels a side are not imported. Make it smaller in a drawing program first.",
                 "这张图片有 " + size + " 像素；每边超过 " + most + " 像素的图片不会导入。请先在绘图程序里把它缩小。");
}

constexpr char kText[] = "The file is text, not a picture: only PNG, JPEG and BMP are imported.";
constexpr char kTextZh[] = "这个文件是文本，不是图片：只能导入 PNG、JPEG 和 BMP。";
std::optional<PicturePixels> DecodePicturePixels(std::string_view fileBytes, std::string* refusal) {
  DecodedPicture decoded;
  if (StartsWith(fileBytes, "\x89PNG\r\n\x1A\n")) {
    decoded = DecodePng(fileBytes);
  } else if (StartsWith(fileBytes, "\xFF\xD8\xFF")) {
    decoded = DecodeJpeg(fileBytes);
  } else if (StartsWith(fileBytes, "BM")) {
    decoded = DecodeBmp(fileBytes);
  } else {
    *refusal = "The file is not a PNG, JPEG or BMP picture.";
    return std::nullopt;
  }
  if (!decoded.pixels) {
    *refusal = decoded.refusal;
    return std::nullopt;
  }
  return PicturePixels{decoded.pixels->width, decoded.pixels->height, std::move(decoded.pixels->rgba)};
}

PictureImport ImportPicture(std::string_view fileBytes) {
  DecodedPicture decoded;
  PictureKind kind = PictureKind::kPng;
  if (StartsWith(fileBytes, "\x89PNG\r\n\x1A\n")) {
    decoded = DecodePng(fileBytes);
  } else if (StartsWith(fileBytes, "\xFF\xD8\xFF")) {
    kind = PictureKind::kJpeg;
    decoded = DecodeJpeg(fileBytes);
  } else if (StartsWith(fileBytes, "BM")) {
    kind = PictureKind::kBmp;
    decoded = DecodeBmp(fileBytes);
    // "BM" is also how a line of text may begin.
    if (!decoded.pixels && LooksLikeText(fileBytes)) {
      return {std::nullopt, kText, kTextZh};
    }
  } else if (fileBytes.empty()) {
    return {std::nullopt, "The file is empty.", "文件是空的。"};
  } else if (const char* other = OtherPictureKind(fileBytes)) {
    return {std::nullopt, std::string("The file is a ") + other + " picture; only PNG, JPEG and BMP are imported. Save it as PNG first.",
            std::string("这是 ") + other + " 图片；只能导入 PNG、JPEG 和 BMP。请先把它另存为 PNG。"};
  } else if (LooksLikeText(fileBytes)) {
    return {std::nullopt, kText, kTextZh};
  } else {
    return {std::nullopt, "The file is not a PNG, JPEG or BMP picture.", "这个文件不是 PNG、JPEG 或 BMP 图片。"};
  }
  if (!decoded.pixels) return {std::nullopt, std::move(decoded.refusal), std::move(decoded.refusalZh)};
  return {ToBitmapFile(*decoded.pixels, kind), {}, {}};
}

}  // namespace tallix::designer
