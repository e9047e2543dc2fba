// Ternary raster operations on rows of pixels, and the row conversions between monochrome
// bits and colour values that every blit goes through.
//
// Conversion rules, written once here and applied by the blits:
//  * monochrome source onto a colour destination: a 0 bit takes the destination DC's text
//    colour, a 1 bit its background colour;
//  * colour source onto a monochrome destination: a pixel equal to the source DC's background
//    colour becomes 1 (white), every other pixel 0 (black);
//  * on a monochrome destination the operation works on 0x000000 / 0xFFFFFF values and the
//    result's low bit is stored; brush colours land there as the nearer of black and white.
#pragma once

#include <cstdint>

namespace tallix::win32 {

// d[i] = rop(p[i], s[i], d[i]) for n pixels; `s` or `p` may be null when the code ignores them.
using RopRowFunction = void (*)(uint32_t* d, const uint32_t* s, const uint32_t* p, int n);

// The row function of ROP3 code `rop` (bits 16-23 of a Windows raster operation).
RopRowFunction RopRow(uint8_t rop);

// Evaluates ROP3 `rop` on one triple straight from its truth table; for tests and the
// rare single-pixel path, never inside a blit loop.
uint32_t EvaluateRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d);

constexpr bool RopUsesSource(uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }
constexpr bool RopUsesPattern(uint8_t rop) { return ((rop >> 4) ^ rop) & 0x0F; }
constexpr bool RopUsesDestination(uint8_t rop) { return ((rop >> 1) ^ rop) & 0x55; }

// n bits of a monochrome row starting at bit x, each expanded to `zero` or `one`.
void ExpandMonoRow(const uint8_t* row, int x, int n, uint32_t zero, uint32_t one, uint32_t* out);
// Stores the low bit of n values into a monochrome row starting at bit x.
void PackMonoRow(uint8_t* row, int x, int n, const uint32_t* values);
// The colour-to-monochrome copy in one pass: bit x+i of `row` = (in[i] == key).
void PackMatchingRow(uint8_t* row, int x, int n, const uint32_t* in, uint32_t key);
// out[i] = (in[i] == key) ? 0xFFFFFF : 0, the colour-to-monochrome rule.
void MatchColorRow(const uint32_t* in, int n, uint32_t key, uint32_t* out);

}  // namespace tallix::win32
