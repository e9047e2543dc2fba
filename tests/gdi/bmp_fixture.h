// Builds small .bmp files byte by byte, so that each test shows the exact layout it feeds the
// loader, including broken ones.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tallix::test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

struct BmpSpec {
  int headerSize = 40;  // 12 (OS/2 core), 40, 56, 108 or 124
  int width = 1;
  int height = 1;  // negative: top-down
  int bpp = 24;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint32_t> masks;    // red, green, blue[, alpha] for bit fields
  Bytes bits;                     // the pixel data exactly as stored
  uint32_t colorsUsed = 0;
};

inline Bytes BuildBmp(const BmpSpec& s) {
  Bytes info;
  if (s.headerSize == 12) {
    Put32(info, 12);
    Put16(info, s.width);
    Put16(info, s.height);
    Put16(info, 1);
    Put16(info, s.bpp);
  } else {
    Put32(info, s.headerSize);
    Put32(info, uint32_t(s.width));
    Put32(info, uint32_t(s.height));
    Put16(info, 1);
    Put16(info, s.bpp);
    Put32(info, s.compression);
    Put32(info, uint32_t(s.bits.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, s.colorsUsed);
    Put32(info, 0);
    bool masksInHeader = s.headerSize >= 52;
    for (std::size_t i = 0; masksInHeader && i < 4; ++i) Put32(info, i < s.masks.size() ? s.masks[i] : 0);
    while (int(info.size()) < s.headerSize) info.push_back(0);
    if (!masksInHeader)
      for (uint32_t m : s.masks) Put32(info, m);
  }
  for (uint32_t c : s.palette) {
    info.push_back(uint8_t(c));
    info.push_back(uint8_t(c >> 8));
    info.push_back(uint8_t(c >> 16));
    if (s.headerSize != 12) info.push_back(0);
  }
  Bytes file = {'B', 'M'};
  Put32(file, uint32_t(14 + info.size() + s.bits.size()));
  Put32(file, 0);
  Put32(file, uint32_t(14 + info.size()));
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), s.bits.begin(), s.bits.end());
  return file;
}

}  // namespace tallix::test
