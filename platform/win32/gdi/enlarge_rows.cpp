/*
 * Widens a row of 32-bit pixels by looking up one source index for each destination pixel. The
 * constructor turns the index table into runs of four-pixel groups that share a shuffle pattern
 * and source step, and Gather replays those runs for a row, then copies the remaining pixels
 * singly. The table is read again in Gather, so it must outlive the object, and grouped indices
 * must rise by 0 or 1.
 */
#include "gdi/enlarge_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tallix::win32 {

EnlargedRowGather::EnlargedRowGather(const int* first, int n, int width) : first_(first), n_(n) {
#if defined(__SSE2__)
  // Each group loads four source pixels, so trailing groups whose load would pass `width` go to
  // the single-pixel loop. With width 4 and indices 0,0,1,1,2,2,3,3 the second group would need 2
  // + 4 = 6 pixels and is dropped.
  int end = n & ~3;
  while (end > 0 && first[end - 4] + 4 > width) end -= 4;
  grouped_ = end;
  for (int i = 0; i < end; i += 4) {
    uint8_t spread = 0;
    // Bit k is set when the source moves on between destinations k and k + 1: indices 0,0,1,1 give
    // 2.
    for (int k = 0; k < 3; ++k) spread |= static_cast<uint8_t>((first[i + k + 1] - first[i + k]) << k);
    // The last group has no successor, so its advance is 0.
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

}  // namespace tallix::win32
