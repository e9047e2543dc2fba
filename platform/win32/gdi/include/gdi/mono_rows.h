// The row conversions between monochrome bits and colour values that blits go through.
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

// Expands monochrome bits to two values, the eight values of a whole byte looked up in a
// table that the thread keeps for the pair. One expander serves one blit.
class MonoExpander {
 public:
  MonoExpander(uint32_t zero, uint32_t one) : pick_{zero, one} {}
  // n bits of a monochrome row starting at bit x, each expanded to `zero` or `one`.
  void Expand(const uint8_t* row, int x, int n, uint32_t* out) const;
  // The eight values of each byte: table[byte][b] is the value of bit b from the left.
  const uint32_t (*Table() const)[8];

 private:
  uint32_t pick_[2];
  mutable const uint32_t (*table_)[8] = nullptr;  // looked up at the first whole byte
};

// Stores the low bit of n values into a monochrome row starting at bit x.
void PackMonoRow(uint8_t* row, int x, int n, const uint32_t* values);
// The colour-to-monochrome copy in one pass: bit x+i of `row` = (in[i] == key).
void PackMatchingRow(uint8_t* row, int x, int n, const uint32_t* in, uint32_t key);
// out[i] = (in[i] == key) ? 0xFFFFFF : 0, the colour-to-monochrome rule.
void MatchColorRow(const uint32_t* in, int n, uint32_t key, uint32_t* out);

}  // namespace tallix::win32
