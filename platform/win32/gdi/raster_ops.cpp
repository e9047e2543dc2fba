#include "gdi/raster_ops.h"

#include <array>
#include <cstring>

namespace tallix::win32 {
namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

// The truth table of a ROP3 code indexes minterms by (P << 2) | (S << 1) | D. Each
// instantiation folds to the plain expression of its code, with no per-pixel decisions; the
// named codes are spelled out so that the compiler does not have to discover them.
template <unsigned R>
inline uint32_t Rop3(uint32_t p, uint32_t s, uint32_t d) {
  if constexpr (R == 0x00) return 0;
  else if constexpr (R == 0xFF) return ~0u;
  else if constexpr (R == 0xCC) return s;
  else if constexpr (R == 0x88) return s & d;
  else if constexpr (R == 0xEE) return s | d;
  else if constexpr (R == 0x66) return s ^ d;
  else if constexpr (R == 0x44) return s & ~d;
  else if constexpr (R == 0x33) return ~s;
  else if constexpr (R == 0x11) return ~(s | d);
  else if constexpr (R == 0xBB) return ~s | d;
  else if constexpr (R == 0xC0) return p & s;
  else if constexpr (R == 0xF0) return p;
  else if constexpr (R == 0x5A) return p ^ d;
  else if constexpr (R == 0x55) return ~d;
  else if constexpr (R == 0xAA) return d;
  else if constexpr (R == 0xFB) return p | ~s | d;
  else if constexpr (R == 0xB8) return ((d ^ p) & s) ^ p;
  else if constexpr (R == 0xE2) return ((d ^ p) & s) ^ d;
  else {
    uint32_t r = 0;
    if constexpr (R & 0x01) r |= ~p & ~s & ~d;
    if constexpr (R & 0x02) r |= ~p & ~s & d;
    if constexpr (R & 0x04) r |= ~p & s & ~d;
    if constexpr (R & 0x08) r |= ~p & s & d;
    if constexpr (R & 0x10) r |= p & ~s & ~d;
    if constexpr (R & 0x20) r |= p & ~s & d;
    if constexpr (R & 0x40) r |= p & s & ~d;
    if constexpr (R & 0x80) r |= p & s & d;
    return r;
  }
}

template <unsigned R>
void RopRowImpl(uint32_t* __restrict d, const uint32_t* __restrict s, const uint32_t* __restrict p,
                int n) {
  constexpr bool usesS = RopUsesSource(R);
  constexpr bool usesP = RopUsesPattern(R);
  if constexpr (R == 0xCC) {
    std::memcpy(d, s, sizeof(uint32_t) * n);
  } else {
    for (int i = 0; i < n; ++i) {
      uint32_t sv = 0, pv = 0;
      if constexpr (usesS) sv = s[i];
      if constexpr (usesP) pv = p[i];
      d[i] = Rop3<R>(pv, sv, d[i]) & kRgbMask;
    }
  }
}

#define ROP3_ROW(code) &RopRowImpl<code>
constexpr std::array<RopRowFunction, 256> kRop3Rows = {
#include "rop3_table.inc"
};
#undef ROP3_ROW

}  // namespace

RopRowFunction RopRow(uint8_t rop) { return kRop3Rows[rop]; }

uint32_t EvaluateRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    unsigned index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
    r |= static_cast<uint32_t>((rop >> index) & 1) << bit;
  }
  return r;
}

void ExpandMonoRow(const uint8_t* row, int x, int n, uint32_t zero, uint32_t one, uint32_t* out) {
  const uint32_t pick[2] = {zero, one};
  int i = 0;
  // Leading bits up to a byte boundary, then whole bytes.
  for (; i < n && ((x + i) & 7); ++i) out[i] = pick[(row[(x + i) >> 3] >> (7 - ((x + i) & 7))) & 1];
  if (n - i >= 64) {
    // Long rows: four pixels per table entry, one entry per nibble.
    uint32_t nibbles[16][4];
    for (int v = 0; v < 16; ++v)
      for (int b = 0; b < 4; ++b) nibbles[v][b] = pick[(v >> (3 - b)) & 1];
    for (; i + 8 <= n; i += 8) {
      unsigned byte = row[(x + i) >> 3];
      std::memcpy(out + i, nibbles[byte >> 4], sizeof nibbles[0]);
      std::memcpy(out + i + 4, nibbles[byte & 0xF], sizeof nibbles[0]);
    }
  }
  const uint32_t diff = zero ^ one;
  for (; i + 8 <= n; i += 8) {
    unsigned byte = row[(x + i) >> 3];
    for (int b = 0; b < 8; ++b) out[i + b] = zero ^ (diff & (0u - ((byte >> (7 - b)) & 1u)));
  }
  for (; i < n; ++i) out[i] = pick[(row[(x + i) >> 3] >> (7 - ((x + i) & 7))) & 1];
}

void PackMonoRow(uint8_t* row, int x, int n, const uint32_t* values) {
  int i = 0;
  auto setBit = [&](int at, uint32_t v) {
    uint8_t bit = static_cast<uint8_t>(0x80 >> (at & 7));
    if (v & 1) row[at >> 3] |= bit; else row[at >> 3] &= static_cast<uint8_t>(~bit);
  };
  for (; i < n && ((x + i) & 7); ++i) setBit(x + i, values[i]);
  for (; i + 8 <= n; i += 8) {
    unsigned byte = 0;
    for (int b = 0; b < 8; ++b) byte = (byte << 1) | (values[i + b] & 1);
    row[(x + i) >> 3] = static_cast<uint8_t>(byte);
  }
  for (; i < n; ++i) setBit(x + i, values[i]);
}

void PackMatchingRow(uint8_t* row, int x, int n, const uint32_t* in, uint32_t key) {
  key &= kRgbMask;
  int i = 0;
  auto setBit = [&](int at, bool on) {
    uint8_t bit = static_cast<uint8_t>(0x80 >> (at & 7));
    if (on) row[at >> 3] |= bit; else row[at >> 3] &= static_cast<uint8_t>(~bit);
  };
  for (; i < n && ((x + i) & 7); ++i) setBit(x + i, (in[i] & kRgbMask) == key);
  for (; i + 8 <= n; i += 8) {
    unsigned byte = 0;
    for (int b = 0; b < 8; ++b) byte |= unsigned((in[i + b] & kRgbMask) == key) << (7 - b);
    row[(x + i) >> 3] = static_cast<uint8_t>(byte);
  }
  for (; i < n; ++i) setBit(x + i, (in[i] & kRgbMask) == key);
}

void MatchColorRow(const uint32_t* in, int n, uint32_t key, uint32_t* out) {
  key &= kRgbMask;
  for (int i = 0; i < n; ++i) out[i] = (in[i] & kRgbMask) == key ? kRgbMask : 0u;
}

}  // namespace tallix::win32
