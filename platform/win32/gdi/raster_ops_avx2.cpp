// The row loops with eight pixels a vector, for processors with AVX2. This file alone is
// compiled for AVX2; raster_ops.cpp calls into it only after asking the processor.
#include "gdi/row_kernels.h"

namespace tallix::win32::avx2 {

TALLIX_WIDE_ROW_ENTRY_POINTS(Octet)

namespace {
constexpr MonoRowTable<Octet> kMonoRows;
}  // namespace
RopMonoRowFunction RopMonoRow(uint8_t rop) { return kMonoRows.rows[rop]; }
RopMonoRectFunction RopMonoRect(uint8_t rop) { return kMonoRows.rects[rop]; }

}  // namespace tallix::win32::avx2
