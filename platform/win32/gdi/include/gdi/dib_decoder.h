// Decoding of device-independent bitmaps: the pixel data of .bmp files and of icon images.
// Pure functions over bytes, no GDI objects, so that they can be fuzzed on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace tallix::win32 {

// Files describing more pixels than this are refused before anything is allocated
// (8192 x 8192; a 1920 x 1080 picture is 2 million).
inline constexpr int64_t kMaxDecodedPixels = int64_t{1} << 26;

struct DecodedImage {
  int width = 0;
  int height = 0;
  // Top row first, 0x00RRGGBB; for 32-bit images the file's fourth byte is kept in `alpha`.
  std::unique_ptr<uint32_t[]> pixels;
  // A 1-bit image whose two colours are black and white (Windows loads it as monochrome).
  bool blackAndWhite = false;
  // 32-bit images with a non-zero alpha byte somewhere: per-pixel alpha, 0-255.
  std::unique_ptr<uint8_t[]> alpha;
  // Icon images only: the AND mask, one byte per pixel, 1 = transparent.
  std::unique_ptr<uint8_t[]> andMask;
};

// A whole .bmp file ("BM", file header, info header, palette, bits).
std::optional<DecodedImage> DecodeBmpFile(const uint8_t* data, std::size_t size);

// A packed DIB, as stored in a bitmap resource: info header, palette, bits, no file header.
std::optional<DecodedImage> DecodePackedDib(const uint8_t* data, std::size_t size);

// A DIB as stored in an icon: info header (height counts the colour image and the AND mask),
// palette, colour bits, AND mask bits.
std::optional<DecodedImage> DecodeIconDib(const uint8_t* data, std::size_t size);

// Widens an n-bit channel value to 8 bits as GDI converts colour spaces: the value's bits go
// to the top and are copied again below themselves until the byte is full (5-bit 7 becomes
// 0x39, 6-bit 51 becomes 0xCF), so 0 stays 0 and the largest value becomes 255. Wider
// channels keep their top 8 bits.
constexpr uint32_t ExpandChannel(uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return (value >> (bits - 8)) & 0xFFu;
  value &= (1u << bits) - 1;
  uint32_t out = 0;
  int shift = 8 - bits;
  for (; shift > 0; shift -= bits) out |= value << shift;
  return out | (value >> -shift);
}

}  // namespace tallix::win32
