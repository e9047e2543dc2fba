#include "gdi/raster_ops.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tallix::win32 {
namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

// Four pixels as one value. gcc and clang put this type in the processor's vector registers
// (SSE2, which every x86-64 has, or NEON) and apply & | ^ ~ == to all four lanes at once, so
// the row loops below are vectorised at any optimisation level, not only when the
// auto-vectoriser happens to agree.
typedef uint32_t Quad __attribute__((vector_size(16)));

inline Quad LoadQuad(const uint32_t* p) {
  Quad q;
  std::memcpy(&q, p, sizeof q);
  return q;
}
inline void StoreQuad(uint32_t* p, Quad q) { std::memcpy(p, &q, sizeof q); }
inline Quad Broadcast(uint32_t v) { return Quad{v, v, v, v}; }
// All ones in the lanes where the comparison holds (a vector comparison answers signed lanes).
inline Quad LanesEqual(Quad a, Quad b) { return reinterpret_cast<Quad>(a == b); }

// The truth table of a ROP3 code indexes minterms by (P << 2) | (S << 1) | D. Each
// instantiation folds to the plain expression of its code, with no per-pixel decisions; the
// named codes are spelled out so that the compiler does not have to discover them. T is a
// pixel or a Quad of them.
template <unsigned R, typename T>
inline T Rop3(T p, T s, T d) {
  if constexpr (R == 0x00) return T{};
  else if constexpr (R == 0xFF) return ~T{};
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
    T r{};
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
  if constexpr (R == 0xCC) {
    CopyPixelRow(d, s, n);
  } else {
    constexpr bool usesS = RopUsesSource(R);
    constexpr bool usesP = RopUsesPattern(R);
    const Quad mask = Broadcast(kRgbMask);
    int i = 0;
    // Sixteen pixels a pass, every load before the first store: the stores of a pass cannot
    // delay its loads, even where source and destination rows lie 4K apart.
    for (; i + 16 <= n; i += 16) {
      Quad sv[4] = {}, pv[4] = {}, dv[4];
      for (int k = 0; k < 4; ++k) {
        if constexpr (usesS) sv[k] = LoadQuad(s + i + 4 * k);
        if constexpr (usesP) pv[k] = LoadQuad(p + i + 4 * k);
        dv[k] = LoadQuad(d + i + 4 * k);
      }
      for (int k = 0; k < 4; ++k) dv[k] = Rop3<R>(pv[k], sv[k], dv[k]) & mask;
      for (int k = 0; k < 4; ++k) StoreQuad(d + i + 4 * k, dv[k]);
    }
    for (; i + 4 <= n; i += 4) {
      Quad sv{}, pv{};
      if constexpr (usesS) sv = LoadQuad(s + i);
      if constexpr (usesP) pv = LoadQuad(p + i);
      StoreQuad(d + i, Rop3<R>(pv, sv, LoadQuad(d + i)) & mask);
    }
    for (; i < n; ++i) {
      uint32_t sv = 0, pv = 0;
      if constexpr (usesS) sv = s[i];
      if constexpr (usesP) pv = p[i];
      d[i] = Rop3<R>(pv, sv, d[i]) & kRgbMask;
    }
  }
}

#define ROP3_ROW(code) &RopRowImpl<code>
constexpr std::array<RopRowFunction, 256> kRop3Rows = {
#include "gdi/rop3_table.inc"
};
#undef ROP3_ROW

#if defined(__SSE2__)
// Bit k of a lane mask is pixel k; a monochrome byte holds its leftmost pixel in bit 7.
constexpr std::array<uint8_t, 256> kReversedBits = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned r = 0;
    for (int b = 0; b < 8; ++b) r |= ((v >> b) & 1u) << (7 - b);
    table[v] = static_cast<uint8_t>(r);
  }
  return table;
}();

// One monochrome byte from eight lanes of all-ones or zero (the sign bit of each decides).
inline uint8_t PackSigns(__m128i left, __m128i right) {
  const int bits = _mm_movemask_ps(_mm_castsi128_ps(left)) | (_mm_movemask_ps(_mm_castsi128_ps(right)) << 4);
  return kReversedBits[static_cast<unsigned>(bits)];
}
#endif

void SetBit(uint8_t* row, int at, bool on) {
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (at & 7));
  if (on) row[at >> 3] |= bit; else row[at >> 3] &= static_cast<uint8_t>(~bit);
}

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

void CopyPixelRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
#if defined(__SSE2__)
  // glibc's memcpy copies a few kilobytes (a row) with `rep movsb` on processors that
  // announce fast string moves, and that instruction runs many times slower than plain
  // vector moves on some of them when source and destination are aligned differently or 4K
  // apart, which is how bitmap rows lie. Plain moves run at the memory's speed everywhere.
  // The empty asm statements keep the compiler from recognising the loop as a copy and
  // calling memcpy after all.
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
    __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 12));
    __asm__("" : "+x"(a), "+x"(b), "+x"(c), "+x"(e));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 12), e);
  }
  for (; i + 4 <= n; i += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __asm__("" : "+x"(a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), a);
  }
  if (i < n && n >= 4) {
    // The last four pixels again, overlapping what was copied: no pixel-by-pixel tail.
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), a);
    return;
  }
  for (; i < n; ++i) d[i] = s[i];
#else
  if (n > 0) std::memcpy(d, s, sizeof(uint32_t) * static_cast<std::size_t>(n));
#endif
}

namespace {

// The eight values of every byte for one pair of colours. Blits expand with the same few
// pairs over and over (black and white for masks, the DC's text and background colours), so
// the last tables made on a thread are kept.
struct ExpansionTable {
  uint32_t zero = 0;
  uint32_t one = 0;
  bool made = false;
  alignas(32) uint32_t bytes[256][8];
};

const ExpansionTable& TableFor(uint32_t zero, uint32_t one) {
  thread_local ExpansionTable tables[2];
  thread_local unsigned next = 0;
  for (const ExpansionTable& t : tables) {
    if (t.made && t.zero == zero && t.one == one) return t;
  }
  ExpansionTable& t = tables[next];
  next ^= 1;
  t.zero = zero;
  t.one = one;
  t.made = true;
  const uint32_t pick[2] = {zero, one};
  for (unsigned v = 0; v < 256; ++v) {
    for (int b = 0; b < 8; ++b) t.bytes[v][b] = pick[(v >> (7 - b)) & 1];
  }
  return t;
}

}  // namespace

const uint32_t (*MonoExpander::Table() const)[8] {
  if (table_ == nullptr) table_ = TableFor(pick_[0], pick_[1]).bytes;
  return table_;
}

void MonoExpander::Expand(const uint8_t* row, int x, int n, uint32_t* out) const {
  int i = 0;
  // Leading bits up to a byte boundary, then whole bytes of eight pixels.
  for (; i < n && ((x + i) & 7); ++i) out[i] = Pixel(row, x + i);
  if (n - i >= 8) {
    const uint32_t(*table)[8] = Table();
    const uint8_t* bits = row + ((x + i) >> 3);
    for (; i + 8 <= n; i += 8) std::memcpy(out + i, table[*bits++], sizeof table[0]);
  }
  for (; i < n; ++i) out[i] = Pixel(row, x + i);
}

namespace {

template <unsigned R>
void RopMonoRowImpl(uint32_t* __restrict d, const uint8_t* bits, int x, const MonoExpander& source,
                    const uint32_t* __restrict p, int n) {
  constexpr bool usesP = RopUsesPattern(R);
  auto single = [&](int i) {
    uint32_t pv = 0;
    if constexpr (usesP) pv = p[i];
    d[i] = Rop3<R>(pv, source.Pixel(bits, x + i), d[i]) & kRgbMask;
  };
  int i = 0;
  for (; i < n && ((x + i) & 7); ++i) single(i);
  if (n - i >= 8) {
    const uint32_t(*table)[8] = source.Table();
    const uint8_t* byte = bits + ((x + i) >> 3);
    const Quad mask = Broadcast(kRgbMask);
    for (; i + 8 <= n; i += 8) {
      const uint32_t* sv = table[*byte++];
      Quad p0{}, p1{};
      if constexpr (usesP) {
        p0 = LoadQuad(p + i);
        p1 = LoadQuad(p + i + 4);
      }
      const Quad r0 = Rop3<R>(p0, LoadQuad(sv), LoadQuad(d + i)) & mask;
      const Quad r1 = Rop3<R>(p1, LoadQuad(sv + 4), LoadQuad(d + i + 4)) & mask;
      StoreQuad(d + i, r0);
      StoreQuad(d + i + 4, r1);
    }
  }
  for (; i < n; ++i) single(i);
}

// The codes a monochrome source (a mask) is used with: copies, the masking pair, inversions,
// and the two brush-through-mask codes.
constexpr std::array<RopMonoRowFunction, 256> kRop3MonoRows = [] {
  std::array<RopMonoRowFunction, 256> rows{};
  rows[0xCC] = &RopMonoRowImpl<0xCC>;
  rows[0x88] = &RopMonoRowImpl<0x88>;
  rows[0xEE] = &RopMonoRowImpl<0xEE>;
  rows[0x66] = &RopMonoRowImpl<0x66>;
  rows[0x44] = &RopMonoRowImpl<0x44>;
  rows[0x33] = &RopMonoRowImpl<0x33>;
  rows[0x11] = &RopMonoRowImpl<0x11>;
  rows[0xBB] = &RopMonoRowImpl<0xBB>;
  rows[0xC0] = &RopMonoRowImpl<0xC0>;
  rows[0xB8] = &RopMonoRowImpl<0xB8>;
  rows[0xE2] = &RopMonoRowImpl<0xE2>;
  return rows;
}();

}  // namespace

RopMonoRowFunction RopMonoRow(uint8_t rop) { return kRop3MonoRows[rop]; }

EnlargedRowGather::EnlargedRowGather(const int* first, int n, int width) : first_(first), n_(n) {
#if defined(__SSE2__)
  int end = n & ~3;
  while (end > 0 && first[end - 4] + 4 > width) end -= 4;
  grouped_ = end;
  for (int i = 0; i < end; i += 4) {
    uint8_t spread = 0;
    for (int k = 0; k < 3; ++k) spread |= static_cast<uint8_t>((first[i + k + 1] - first[i + k]) << k);
    const uint8_t advance = static_cast<uint8_t>(i + 4 < end ? first[i + 4] - first[i] : 0);
    if (!runs_.empty() && runs_.back().spread == spread && runs_.back().advance == advance) {
      ++runs_.back().groups;
    } else {
      runs_.push_back(Run{spread, advance, 1});
    }
  }
#else
  (void)width;
#endif
}

#if defined(__SSE2__)
namespace {

// `groups` groups of four destinations, each spread from four source pixels as pattern P
// says, the source moving on by `advance` pixels from one group to the next.
template <int P>
void SpreadGroups(const uint32_t*& src, uint32_t*& out, int groups, int advance) {
  constexpr int o1 = P & 1, o2 = o1 + ((P >> 1) & 1), o3 = o2 + ((P >> 2) & 1);
  for (int g = 0; g < groups; ++g) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi32(v, (o1 << 2) | (o2 << 4) | (o3 << 6)));
    src += advance;
    out += 4;
  }
}

}  // namespace
#endif

void EnlargedRowGather::Gather(const uint32_t* row, uint32_t* out) const {
#if defined(__SSE2__)
  const uint32_t* src = row + (grouped_ > 0 ? first_[0] : 0);
  uint32_t* at = out;
  for (const Run& run : runs_) {
    switch (run.spread) {
      case 0: SpreadGroups<0>(src, at, run.groups, run.advance); break;
      case 1: SpreadGroups<1>(src, at, run.groups, run.advance); break;
      case 2: SpreadGroups<2>(src, at, run.groups, run.advance); break;
      case 3: SpreadGroups<3>(src, at, run.groups, run.advance); break;
      case 4: SpreadGroups<4>(src, at, run.groups, run.advance); break;
      case 5: SpreadGroups<5>(src, at, run.groups, run.advance); break;
      case 6: SpreadGroups<6>(src, at, run.groups, run.advance); break;
      default: SpreadGroups<7>(src, at, run.groups, run.advance); break;
    }
  }
#endif
  for (int i = grouped_; i < n_; ++i) out[i] = row[first_[i]];
}

void PackMonoRow(uint8_t* row, int x, int n, const uint32_t* values) {
  int i = 0;
  for (; i < n && ((x + i) & 7); ++i) SetBit(row, x + i, values[i] & 1);
#if defined(__SSE2__)
  for (; i + 8 <= n; i += 8) {
    // The low bit moved into the sign bit of each lane.
    const __m128i left = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i)), 31);
    const __m128i right = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i + 4)), 31);
    row[(x + i) >> 3] = PackSigns(left, right);
  }
#endif
  for (; i + 8 <= n; i += 8) {
    unsigned byte = 0;
    for (int b = 0; b < 8; ++b) byte = (byte << 1) | (values[i + b] & 1);
    row[(x + i) >> 3] = static_cast<uint8_t>(byte);
  }
  for (; i < n; ++i) SetBit(row, x + i, values[i] & 1);
}

void PackMatchingRow(uint8_t* row, int x, int n, const uint32_t* in, uint32_t key) {
  key &= kRgbMask;
  int i = 0;
  for (; i < n && ((x + i) & 7); ++i) SetBit(row, x + i, (in[i] & kRgbMask) == key);
#if defined(__SSE2__)
  const __m128i mask = _mm_set1_epi32(static_cast<int>(kRgbMask));
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
  auto matches = [&](const uint32_t* at) {
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), mask);
    return _mm_cmpeq_epi32(v, keys);
  };
  for (; i + 8 <= n; i += 8) row[(x + i) >> 3] = PackSigns(matches(in + i), matches(in + i + 4));
#endif
  for (; i + 8 <= n; i += 8) {
    unsigned byte = 0;
    for (int b = 0; b < 8; ++b) byte |= unsigned((in[i + b] & kRgbMask) == key) << (7 - b);
    row[(x + i) >> 3] = static_cast<uint8_t>(byte);
  }
  for (; i < n; ++i) SetBit(row, x + i, (in[i] & kRgbMask) == key);
}

void MatchColorRow(const uint32_t* in, int n, uint32_t key, uint32_t* out) {
  key &= kRgbMask;
  const Quad mask = Broadcast(kRgbMask), keys = Broadcast(key);
  int i = 0;
  for (; i + 4 <= n; i += 4) StoreQuad(out + i, LanesEqual(LoadQuad(in + i) & mask, keys) & mask);
  for (; i < n; ++i) out[i] = (in[i] & kRgbMask) == key ? kRgbMask : 0u;
}

}  // namespace tallix::win32
