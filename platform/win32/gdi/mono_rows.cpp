#include "gdi/mono_rows.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tallix::win32 {
namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

// The eight values of every byte for one pair of colours. Blits expand with the same few
// pairs over and over (black and white for masks, the DC's text and background colours), so
// the last tables made on a thread are kept.
struct ExpansionTable {
  uint32_t zero = 0;
  uint32_t one = 0;
  bool made = false;
  alignas(32) uint32_t bytes[256][8];
};

// The table made or found last is never the one replaced: two expanders of one blit can hold
// tables of two different pairs at once.
const ExpansionTable& TableFor(uint32_t zero, uint32_t one) {
  thread_local ExpansionTable tables[2];
  thread_local unsigned next = 0;  // the slot used least recently
  for (unsigned i = 0; i < 2; ++i) {
    if (tables[i].made && tables[i].zero == zero && tables[i].one == one) {
      next = i ^ 1;
      return tables[i];
    }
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

const uint32_t (*MonoExpander::Table() const)[8] {
  if (table_ == nullptr) table_ = TableFor(pick_[0], pick_[1]).bytes;
  return table_;
}

void MonoExpander::Expand(const uint8_t* row, int x, int n, uint32_t* out) const {
  auto pixel = [&](int at) { return pick_[(row[at >> 3] >> (7 - (at & 7))) & 1]; };
  int i = 0;
  // Leading bits up to a byte boundary, then whole bytes of eight pixels.
  for (; i < n && ((x + i) & 7); ++i) out[i] = pixel(x + i);
  if (n - i >= 8) {
    const uint32_t(*table)[8] = Table();
    const uint8_t* bits = row + ((x + i) >> 3);
    for (; i + 8 <= n; i += 8) std::memcpy(out + i, table[*bits++], sizeof table[0]);
  }
  for (; i < n; ++i) out[i] = pixel(x + i);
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
  typedef uint32_t Quad __attribute__((vector_size(16)));
  key &= kRgbMask;
  const Quad mask = Quad{} + kRgbMask, keys = Quad{} + key;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Quad v;
    std::memcpy(&v, in + i, sizeof v);
    // A vector comparison answers all-ones or zero in each lane, as signed lanes.
    const Quad match = reinterpret_cast<Quad>((v & mask) == keys) & mask;
    std::memcpy(out + i, &match, sizeof match);
  }
  for (; i < n; ++i) out[i] = (in[i] & kRgbMask) == key ? kRgbMask : 0u;
}

}  // namespace tallix::win32
