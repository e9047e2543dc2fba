// Enlarging a row for StretchBlt without one load per destination pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace tallix::win32 {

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

}  // namespace tallix::win32
