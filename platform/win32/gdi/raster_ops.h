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
#include <vector>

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

// Copies n pixels; the rows must not overlap. Blits copy rows through this rather than
// memcpy (raster_ops.cpp says why).
void CopyPixelRow(uint32_t* d, const uint32_t* s, int n);

// Expands monochrome bits to two values, the eight values of a whole byte looked up in a
// table that the thread keeps for the pair. One expander serves one blit.
class MonoExpander {
 public:
  MonoExpander(uint32_t zero, uint32_t one) : pick_{zero, one} {}
  // n bits of a monochrome row starting at bit x, each expanded to `zero` or `one`.
  void Expand(const uint8_t* row, int x, int n, uint32_t* out) const;
  uint32_t Pixel(const uint8_t* row, int x) const { return pick_[(row[x >> 3] >> (7 - (x & 7))) & 1]; }
  // The eight values of each byte.
  const uint32_t (*Table() const)[8];

 private:
  uint32_t pick_[2];
  mutable const uint32_t (*table_)[8] = nullptr;  // looked up at the first whole byte
};

// d[i] = rop(p[i], s[i], d[i]) for n pixels whose source s is bit x onwards of a monochrome
// row, expanded by `source`, without expanding the row first. Null for codes that have no
// such form; blits then expand the source and use RopRow.
using RopMonoRowFunction = void (*)(uint32_t* d, const uint8_t* bits, int x, const MonoExpander& source,
                                    const uint32_t* p, int n);
RopMonoRowFunction RopMonoRow(uint8_t rop);

// Enlarging a row without mirroring: out[i] = row[first[i]] for n pixels, where first[]
// grows by zero or one a step. Each group of four destinations reads at most four neighbouring
// source pixels, one load and one shuffle; groups that shuffle and advance alike are run
// together. Made once for a blit's columns, used for every row; nothing at or past
// row[width] is read.
class EnlargedRowGather {
 public:
  EnlargedRowGather(const int* first, int n, int width);
  void Gather(const uint32_t* row, uint32_t* out) const;

 private:
  struct Run {
    uint8_t spread;   // bit k: destination k + 1 of a group takes the pixel after destination k's
    uint8_t advance;  // source pixels from one group to the next
    int groups;
  };
  const int* first_;
  int n_;
  int grouped_ = 0;  // destinations done by the runs; the rest one by one
  std::vector<Run> runs_;
};

// Stores the low bit of n values into a monochrome row starting at bit x.
void PackMonoRow(uint8_t* row, int x, int n, const uint32_t* values);
// The colour-to-monochrome copy in one pass: bit x+i of `row` = (in[i] == key).
void PackMatchingRow(uint8_t* row, int x, int n, const uint32_t* in, uint32_t key);
// out[i] = (in[i] == key) ? 0xFFFFFF : 0, the colour-to-monochrome rule.
void MatchColorRow(const uint32_t* in, int n, uint32_t key, uint32_t* out);

}  // namespace tallix::win32
