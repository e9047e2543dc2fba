// The row loops with eight pixels a vector, for processors with AVX2. This file alone is
// compiled for AVX2; raster_ops.cpp calls into it only after asking the processor.
#include "gdi/row_kernels.h"

namespace tallix::win32::avx2 {
namespace {

typedef uint32_t Octet __attribute__((vector_size(32)));

struct RowTable {
  RopRowFunction rows[256] = {};
  constexpr RowTable() {
#define TALLIX_WIDE_ROW(code) rows[code] = &RopRowImpl<code, Octet>;
    TALLIX_NAMED_ROP3_CODES(TALLIX_WIDE_ROW)
#undef TALLIX_WIDE_ROW
  }
};

constexpr RowTable kRows;
constexpr MonoRowTable<Octet> kMonoRows;

}  // namespace

RopRowFunction RopRow(uint8_t rop) { return kRows.rows[rop]; }
RopMonoRowFunction RopMonoRow(uint8_t rop) { return kMonoRows.rows[rop]; }
void CopyPixelRow(uint32_t* d, const uint32_t* s, int n) { CopyRowImpl<Octet>(d, s, n); }

}  // namespace tallix::win32::avx2
