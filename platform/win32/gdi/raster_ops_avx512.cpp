// The row loops with sixteen pixels a vector, for processors with AVX-512 (its foundation
// set). Where a processor has it, a row already in the caches moves at twice the speed of
// eight-pixel vectors, as fast as the C library's own copy, which uses these registers too.
// This file alone is compiled for AVX-512; raster_ops.cpp calls into it only after asking
// the processor.
#include "gdi/row_kernels.h"

#include <immintrin.h>

namespace tallix::win32::avx512 {

TALLIX_WIDE_ROW_ENTRY_POINTS(Sixteen)

namespace {

// A monochrome source two bytes at a time: the sixteen bits become a lane mask, and the mask
// picks each lane's value from the two the table holds (a 1 bit's and a 0 bit's), with no
// table reads in the loop. The leftmost pixel is a byte's high bit.
template <unsigned R>
void RopMonoRow16(uint32_t* __restrict d, const uint8_t* bits, int x, const uint32_t (*table)[8],
                  const uint32_t* __restrict p, int n) {
  constexpr bool usesP = ((R >> 4) ^ R) & 0x0F;
  int i = 0;
  // Up to the first whole byte, pixel by pixel, as the eight-pixel loop does.
  for (; i < n && ((x + i) & 7); ++i) {
    const int at = x + i;
    uint32_t pv = 0;
    if constexpr (usesP) pv = p[i];
    d[i] = Rop3<R>(pv, table[bits[at >> 3]][at & 7], d[i]) & kRowRgbMask;
  }
  const uint8_t* byte = bits + ((x + i) >> 3);
  const __m512i one = _mm512_set1_epi32(static_cast<int>(table[0xFF][0]));
  const __m512i zero = _mm512_set1_epi32(static_cast<int>(table[0][0]));
  const __m512i laneBit = _mm512_setr_epi32(0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01, 0x8000, 0x4000,
                                            0x2000, 0x1000, 0x0800, 0x0400, 0x0200, 0x0100);
  const Sixteen mask = Sixteen{} + kRowRgbMask;
  for (; i + 16 <= n; i += 16, byte += 2) {
    const int word = byte[0] | (byte[1] << 8);
    const __mmask16 set = _mm512_test_epi32_mask(_mm512_set1_epi32(word), laneBit);
    const Sixteen sv = reinterpret_cast<Sixteen>(_mm512_mask_blend_epi32(set, zero, one));
    Sixteen pv{};
    if constexpr (usesP) pv = LoadLanes<Sixteen>(p + i);
    StoreLanes(d + i, Rop3<R>(pv, sv, LoadLanes<Sixteen>(d + i)) & mask);
  }
  // The rest, from a byte boundary: the eight-pixel loop.
  if (i < n) RopMonoRowImpl<R, Octet>(d + i, byte, 0, table, usesP ? p + i : p, n - i);
}

struct MonoRows16 {
  RopMonoRowFunction rows[256] = {};
  RopMonoRectFunction rects[256] = {};
  constexpr MonoRows16() {
#define TALLIX_MONO_ROW16(code)          \
  rows[code] = &RopMonoRow16<code>; \
  rects[code] = MonoRectOrNull<code, &RopMonoRow16<code>>();
    TALLIX_MONO_SOURCE_ROP3_CODES(TALLIX_MONO_ROW16)
#undef TALLIX_MONO_ROW16
  }
};
constexpr MonoRows16 kMonoRows;

}  // namespace

RopMonoRowFunction RopMonoRow(uint8_t rop) { return kMonoRows.rows[rop]; }
RopMonoRectFunction RopMonoRect(uint8_t rop) { return kMonoRows.rects[rop]; }

}  // namespace tallix::win32::avx512
