// Every layout Windows reads from a file: 1, 4, 8, 16, 24 and 32 bits per pixel; RLE4 and
// RLE8; bit-field masks; bottom-up and top-down rows; the OS/2 core header. Anything that does
// not add up (sizes, offsets, palette, RLE runs) is refused as a whole: a half-decoded picture
// is never returned.
#include "gdi/dib_decoder.h"
#include "kernel/fresh_pages.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tallix::win32 {
namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

struct Header {
  int width = 0;
  int height = 0;  // rows of the colour image
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = kRgb;
  uint32_t imageSize = 0;
  uint32_t colorsUsed = 0;
  uint32_t headerSize = 0;
  bool core = false;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool masksInHeader = false;
};

// One channel of a bit-field mask: where it sits and how wide it is.
struct Channel {
  int shift = 0;
  int bits = 0;
  bool Set(uint32_t mask) {
    if (mask == 0) return true;
    shift = std::countr_zero(mask);
    bits = std::popcount(mask);
    return (mask >> shift) == ((bits == 32) ? 0xFFFFFFFFu : ((1u << bits) - 1));  // contiguous
  }
  uint32_t Get(uint32_t v) const { return bits ? ExpandChannel((v >> shift) & ((bits == 32) ? ~0u : ((1u << bits) - 1)), bits) : 0; }
};

// The information headers Windows reads from a file: BITMAPINFOHEADER and its later versions
// (V2 and V3 add the masks, V4 colour spaces, V5 profiles). Any other size is refused, OS/2
// 2.x's 16 and 64 bytes among them: Windows documents no such header, and a picture the
// Windows launcher would show as nothing must not show here.
bool IsWindowsInfoHeaderSize(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

std::optional<Header> ReadHeader(const uint8_t* data, std::size_t size, bool icon) {
  if (size < 4) return std::nullopt;
  Header h;
  h.headerSize = U32(data);
  if (h.headerSize > size) return std::nullopt;
  int64_t height64 = 0;
  if (h.headerSize == 12) {
    h.core = true;
    h.width = U16(data + 4);
    height64 = U16(data + 6);
    if (U16(data + 8) != 1) return std::nullopt;
    h.bpp = U16(data + 10);
    if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 24) return std::nullopt;
  } else if (IsWindowsInfoHeaderSize(h.headerSize)) {
    int32_t w = static_cast<int32_t>(U32(data + 4));
    int32_t hh = static_cast<int32_t>(U32(data + 8));
    if (U16(data + 12) != 1) return std::nullopt;
    h.bpp = U16(data + 14);
    if (h.headerSize >= 20) h.compression = U32(data + 16);
    if (h.headerSize >= 24) h.imageSize = U32(data + 20);
    if (h.headerSize >= 36) h.colorsUsed = U32(data + 32);
    if (h.headerSize >= 52) {
      h.masks[0] = U32(data + 40);
      h.masks[1] = U32(data + 44);
      h.masks[2] = U32(data + 48);
      h.masksInHeader = true;
    }
    if (h.headerSize >= 56) h.masks[3] = U32(data + 52);
    if (w <= 0 || hh == 0 || hh == INT32_MIN) return std::nullopt;
    h.width = w;
    if (hh < 0) {
      h.topDown = true;
      height64 = -int64_t{hh};
    } else {
      height64 = hh;
    }
  } else {
    return std::nullopt;
  }
  if (icon) {
    if (h.topDown || height64 % 2 != 0) return std::nullopt;
    height64 /= 2;
  }
  if (h.width <= 0 || height64 <= 0 || h.width > 32767 || height64 > 32767) return std::nullopt;
  if (int64_t{h.width} * height64 > kMaxDecodedPixels) return std::nullopt;
  h.height = static_cast<int>(height64);
  switch (h.compression) {
    case kRgb:
      if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32) return std::nullopt;
      break;
    case kRle8:
      if (h.bpp != 8 || h.topDown || icon) return std::nullopt;
      break;
    case kRle4:
      if (h.bpp != 4 || h.topDown || icon) return std::nullopt;
      break;
    case kBitfields:
    case kAlphaBitfields:
      if (h.bpp != 16 && h.bpp != 32) return std::nullopt;
      break;
    default:
      return std::nullopt;  // JPEG, PNG and OS/2 Huffman are not bitmaps Windows turns into DDBs
  }
  return h;
}

struct Decoder {
  const uint8_t* data;
  std::size_t size;  // of the DIB (header onwards)
  Header h;
  std::vector<uint32_t> palette;
  Channel channels[4];
  DecodedImage out;
  // Palette entries that fit before the pixel data, when the file header says where that is.
  std::size_t paletteRoom = SIZE_MAX;

  uint32_t* Row(int fileRow) {
    int y = h.topDown ? fileRow : h.height - 1 - fileRow;
    return out.pixels.get() + std::size_t(y) * h.width;
  }
  uint32_t PaletteColor(unsigned index) const { return index < palette.size() ? palette[index] : 0; }

  // Reads the palette (and bit-field masks of a 40-byte header) after the header; returns the
  // offset just past them.
  std::optional<std::size_t> ReadTables() {
    std::size_t at = h.headerSize;
    if ((h.compression == kBitfields || h.compression == kAlphaBitfields) && !h.masksInHeader) {
      std::size_t count = h.compression == kAlphaBitfields ? 4 : 3;
      if (size < at + 4 * count) return std::nullopt;
      for (std::size_t i = 0; i < count; ++i) h.masks[i] = U32(data + at + 4 * i);
      at += 4 * count;
    }
    if (h.bpp <= 8) {
      std::size_t maximum = std::size_t{1} << h.bpp;
      std::size_t count = h.colorsUsed == 0 || h.colorsUsed > maximum ? maximum : h.colorsUsed;
      std::size_t entry = h.core ? 3 : 4;
      if (paletteRoom != SIZE_MAX) count = std::min(count, paletteRoom / entry);
      if (size < at + entry * count) return std::nullopt;
      palette.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* e = data + at + entry * i;
        palette[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
      }
      at += entry * count;
    } else if (!h.core && h.colorsUsed > 0 && h.colorsUsed <= 65536) {
      // A palette may follow even true-colour headers (for palette devices); skip it if there.
      std::size_t skip = std::size_t(h.colorsUsed) * 4;
      if (size >= at + skip) at += skip;
    }
    return at;
  }

  bool SetUpChannels() {
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
      for (int i = 0; i < 4; ++i)
        if (!channels[i].Set(h.masks[i])) return false;
      return true;
    }
    if (h.bpp == 16) {  // 5-5-5
      channels[0].Set(0x7C00);
      channels[1].Set(0x03E0);
      channels[2].Set(0x001F);
    }
    return true;
  }

  bool Allocate() {
    out.width = h.width;
    out.height = h.height;
    const std::size_t count = std::size_t(h.width) * h.height;
    out.pixels.reset(new (std::nothrow) uint32_t[count]);
    // Every pixel is written: the pages are taken at once rather than faulted in one by one.
    TakeFreshPages(out.pixels.get(), count * sizeof(uint32_t));
    return out.pixels != nullptr;
  }

  bool DecodeUncompressed(std::size_t bitsAt) {
    std::size_t stride = ((std::size_t(h.width) * h.bpp + 31) / 32) * 4;
    if (bitsAt > size || (size - bitsAt) / stride < std::size_t(h.height)) return false;
    if (!Allocate()) return false;
    bool anyAlpha = false;
    std::unique_ptr<uint8_t[]> alpha;
    if (h.bpp == 32 && h.compression == kRgb) alpha.reset(new uint8_t[std::size_t(h.width) * h.height]);
    for (int r = 0; r < h.height; ++r) {
      const uint8_t* src = data + bitsAt + stride * r;
      uint32_t* dst = Row(r);
      switch (h.bpp) {
        case 1:
          for (int x = 0; x < h.width; ++x) dst[x] = PaletteColor((src[x >> 3] >> (7 - (x & 7))) & 1);
          break;
        case 4:
          for (int x = 0; x < h.width; ++x) dst[x] = PaletteColor((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
          break;
        case 8:
          for (int x = 0; x < h.width; ++x) dst[x] = PaletteColor(src[x]);
          break;
        case 16:
          for (int x = 0; x < h.width; ++x) {
            uint32_t v = U16(src + 2 * x);
            dst[x] = (channels[0].Get(v) << 16) | (channels[1].Get(v) << 8) | channels[2].Get(v);
          }
          break;
        case 24: {
          // Blue, green, red in that order are the low three bytes of a little-endian word.
          // Four pixels are three whole words, taken apart with shifts; then one load and a
          // mask a pixel. The last pixel of a row is read byte by byte, so that nothing past
          // the row (the end of the file, for the last) is touched.
          int x = 0;
          for (; x + 4 <= h.width; x += 4) {
            const uint32_t a = U32(src + 3 * x), b = U32(src + 3 * x + 4), c = U32(src + 3 * x + 8);
            dst[x] = a & 0xFFFFFF;
            dst[x + 1] = (a >> 24) | ((b & 0xFFFF) << 8);
            dst[x + 2] = (b >> 16) | ((c & 0xFF) << 16);
            dst[x + 3] = c >> 8;
          }
          for (; x + 1 < h.width; ++x) dst[x] = U32(src + 3 * x) & 0xFFFFFF;
          for (; x < h.width; ++x)
            dst[x] = (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
          break;
        }
        case 32:
          if (h.compression == kRgb) {
            int y = h.topDown ? r : h.height - 1 - r;
            uint8_t* a = alpha.get() + std::size_t(y) * h.width;
            for (int x = 0; x < h.width; ++x) {
              uint32_t v = U32(src + 4 * x);
              dst[x] = v & 0xFFFFFF;
              a[x] = static_cast<uint8_t>(v >> 24);
              anyAlpha |= a[x] != 0;
            }
          } else {
            for (int x = 0; x < h.width; ++x) {
              uint32_t v = U32(src + 4 * x);
              dst[x] = (channels[0].Get(v) << 16) | (channels[1].Get(v) << 8) | channels[2].Get(v);
            }
          }
          break;
      }
    }
    if (anyAlpha) out.alpha = std::move(alpha);
    return true;
  }

  // RLE8 / RLE4: runs and literal groups, escapes for end of line, end of bitmap and deltas.
  // A run, literal or delta that would leave the bitmap refuses the file, as does data that
  // ends before the end-of-bitmap escape.
  bool DecodeRle(std::size_t bitsAt) {
    if (bitsAt > size) return false;
    if (!Allocate()) return false;
    std::size_t end = size;
    if (h.imageSize != 0 && h.imageSize < size - bitsAt) end = bitsAt + h.imageSize;
    uint32_t fill = PaletteColor(0);
    std::fill(out.pixels.get(), out.pixels.get() + std::size_t(h.width) * h.height, fill);
    const bool four = h.compression == kRle4;
    int x = 0, row = 0;
    std::size_t at = bitsAt;
    while (true) {
      if (at + 2 > end) return false;
      unsigned count = data[at], value = data[at + 1];
      at += 2;
      if (count > 0) {
        if (row >= h.height || x + int(count) > h.width) return false;
        uint32_t* dst = Row(row);
        for (unsigned i = 0; i < count; ++i)
          dst[x + i] = PaletteColor(four ? ((i & 1) ? (value & 0xF) : (value >> 4)) : value);
        x += count;
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++row;
        continue;
      }
      if (value == 1) return true;  // end of bitmap
      if (value == 2) {             // delta
        if (at + 2 > end) return false;
        x += data[at];
        row += data[at + 1];
        at += 2;
        if (x > h.width || row > h.height || (row == h.height && x > 0)) return false;
        continue;
      }
      // Literal group of `value` pixels, padded to a 16-bit boundary.
      unsigned n = value;
      std::size_t bytes = four ? (n + 1) / 2 : n;
      if (at + bytes > end || row >= h.height || x + int(n) > h.width) return false;
      uint32_t* dst = Row(row);
      for (unsigned i = 0; i < n; ++i) {
        unsigned index = four ? ((i & 1) ? (data[at + i / 2] & 0xF) : (data[at + i / 2] >> 4)) : data[at + i];
        dst[x + i] = PaletteColor(index);
      }
      x += n;
      at += (bytes + 1) & ~std::size_t{1};
    }
  }

  bool DecodeAndMask(std::size_t at) {
    std::size_t stride = ((std::size_t(h.width) + 31) / 32) * 4;
    out.andMask.reset(new uint8_t[std::size_t(h.width) * h.height]);
    if (at > size || (size - at) / stride < std::size_t(h.height)) {
      // Icons with an alpha channel sometimes omit the mask: everything opaque, alpha decides.
      std::memset(out.andMask.get(), 0, std::size_t(h.width) * h.height);
      return h.bpp == 32;
    }
    for (int r = 0; r < h.height; ++r) {
      const uint8_t* src = data + at + stride * r;
      uint8_t* dst = out.andMask.get() + std::size_t(h.height - 1 - r) * h.width;
      for (int x = 0; x < h.width; ++x) dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return true;
  }
};

bool IsBlackAndWhite(const std::vector<uint32_t>& palette) {
  return palette.size() == 2 && ((palette[0] == 0 && palette[1] == 0xFFFFFF) || (palette[0] == 0xFFFFFF && palette[1] == 0));
}

}  // namespace

std::optional<DecodedImage> DecodeBmpFile(const uint8_t* data, std::size_t size) {
  constexpr std::size_t kFileHeader = 14;
  if (!data || size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  uint32_t bitsOffset = U32(data + 10);
  auto header = ReadHeader(data + kFileHeader, size - kFileHeader, false);
  if (!header) return std::nullopt;
  Decoder d{data + kFileHeader, size - kFileHeader, *header, {}, {}, {}};
  // Writers that store fewer palette entries than the bit depth allows (without saying so in
  // the header) still put the pixels where the file header says; the palette ends there.
  std::size_t tablesStart = kFileHeader + d.h.headerSize;
  if ((d.h.compression == kBitfields || d.h.compression == kAlphaBitfields) && !d.h.masksInHeader)
    tablesStart += d.h.compression == kAlphaBitfields ? 16 : 12;
  if (bitsOffset > tablesStart) d.paletteRoom = bitsOffset - tablesStart;
  auto tablesEnd = d.ReadTables();
  if (!tablesEnd || !d.SetUpChannels()) return std::nullopt;
  // The offset in the file header is authoritative, but must not point into the headers.
  std::size_t bitsAt = bitsOffset >= kFileHeader + *tablesEnd ? bitsOffset - kFileHeader : *tablesEnd;
  if (bitsOffset != 0 && bitsOffset < kFileHeader + d.h.headerSize) return std::nullopt;
  bool ok = (d.h.compression == kRle8 || d.h.compression == kRle4) ? d.DecodeRle(bitsAt)
                                                                   : d.DecodeUncompressed(bitsAt);
  if (!ok) return std::nullopt;
  d.out.blackAndWhite = d.h.bpp == 1 && IsBlackAndWhite(d.palette);
  return std::move(d.out);
}

std::optional<DecodedImage> DecodePackedDib(const uint8_t* data, std::size_t size) {
  if (!data) return std::nullopt;
  auto header = ReadHeader(data, size, false);
  if (!header) return std::nullopt;
  Decoder d{data, size, *header, {}, {}, {}};
  auto tablesEnd = d.ReadTables();
  if (!tablesEnd || !d.SetUpChannels()) return std::nullopt;
  bool ok = (d.h.compression == kRle8 || d.h.compression == kRle4) ? d.DecodeRle(*tablesEnd)
                                                                   : d.DecodeUncompressed(*tablesEnd);
  if (!ok) return std::nullopt;
  d.out.blackAndWhite = d.h.bpp == 1 && IsBlackAndWhite(d.palette);
  return std::move(d.out);
}

std::optional<DecodedImage> DecodeIconDib(const uint8_t* data, std::size_t size) {
  if (!data) return std::nullopt;
  auto header = ReadHeader(data, size, true);
  if (!header || header->core) return std::nullopt;
  Decoder d{data, size, *header, {}, {}, {}};
  auto tablesEnd = d.ReadTables();
  if (!tablesEnd || !d.SetUpChannels() || !d.DecodeUncompressed(*tablesEnd)) return std::nullopt;
  std::size_t stride = ((std::size_t(d.h.width) * d.h.bpp + 31) / 32) * 4;
  if (!d.DecodeAndMask(*tablesEnd + stride * d.h.height)) return std::nullopt;
  d.out.blackAndWhite = d.h.bpp == 1 && IsBlackAndWhite(d.palette);
  return std::move(d.out);
}

}  // namespace tallix::win32
