// Ternary raster operations on rows of pixels. The loops themselves are in row_kernels.h;
// processors with AVX2 run the common codes eight pixels at a time (raster_ops_avx2.cpp), and
// those with AVX-512 sixteen (raster_ops_avx512.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tallix::win32 {

// d[i] = rop(p[i], s[i], d[i]) for n pixels; `s` or `p` may be null when the code ignores them.
using RopRowFunction = void (*)(uint32_t* d, const uint32_t* s, const uint32_t* p, int n);

// The row function of ROP3 code `rop` (bits 16-23 of a Windows raster operation).
RopRowFunction RopRow(uint8_t rop);

// The same with a monochrome source: bit x onwards of `bits`, whose eight values for every
// byte are table[byte][0..7] (MonoExpander::Table), combined without expanding the row first.
// Null for codes that have no such form; blits then expand the source and use RopRow.
using RopMonoRowFunction = void (*)(uint32_t* d, const uint8_t* bits, int x, const uint32_t (*table)[8],
                                    const uint32_t* p, int n);
RopMonoRowFunction RopMonoRow(uint8_t rop);

// The same over `rows` rows, each `dStride` and `sStride` pixels after the one before (negative
// to go up), with no pattern: a blit's rows with no call between them. Null for the codes
// that use a pattern.
using RopRectFunction = void (*)(uint32_t* d, std::ptrdiff_t dStride, const uint32_t* s, std::ptrdiff_t sStride,
                                 int n, int rows);
RopRectFunction RopRect(uint8_t rop);
using RopMonoRectFunction = void (*)(uint32_t* d, std::ptrdiff_t dStride, const uint8_t* bits,
                                     std::ptrdiff_t bitsStride, int x, const uint32_t (*table)[8], int n, int rows);
RopMonoRectFunction RopMonoRect(uint8_t rop);

// Copies n pixels; the rows must not overlap. Blits copy rows through this rather than
// memcpy (row_kernels.h says why).
void CopyPixelRow(uint32_t* d, const uint32_t* s, int n);

// Evaluates ROP3 `rop` on one triple straight from its truth table; for tests and the
// rare single-pixel path, never inside a blit loop.
uint32_t EvaluateRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d);

constexpr bool RopUsesSource(uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }
constexpr bool RopUsesPattern(uint8_t rop) { return ((rop >> 4) ^ rop) & 0x0F; }
constexpr bool RopUsesDestination(uint8_t rop) { return ((rop >> 1) ^ rop) & 0x55; }

// The pixels a vector of the widest loops in use holds: 4, 8 (AVX2) or 16 (AVX-512). Tests
// can hold the loops to a narrower width, to check each width the processor has; 0 lifts the
// limit. Row functions already handed out stay as they are.
int RowLanes();
void LimitRowLanes(int lanes);

// What the wide compilations provide: null where they have no form of a code.
namespace avx2 {
RopRowFunction RopRow(uint8_t rop);
RopMonoRowFunction RopMonoRow(uint8_t rop);
RopRectFunction RopRect(uint8_t rop);
RopMonoRectFunction RopMonoRect(uint8_t rop);
void CopyPixelRow(uint32_t* d, const uint32_t* s, int n);
}  // namespace avx2
namespace avx512 {
RopRowFunction RopRow(uint8_t rop);
RopMonoRowFunction RopMonoRow(uint8_t rop);
RopRectFunction RopRect(uint8_t rop);
RopMonoRectFunction RopMonoRect(uint8_t rop);
void CopyPixelRow(uint32_t* d, const uint32_t* s, int n);
}  // namespace avx512

}  // namespace tallix::win32
