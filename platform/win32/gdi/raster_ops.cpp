#include "gdi/raster_ops.h"

#include "gdi/row_kernels.h"

#include <array>

namespace tallix::win32 {
namespace {

#define ROP3_ROW(code) &RopRowImpl<code, Quad>
constexpr std::array<RopRowFunction, 256> kRop3Rows = {
#include "rop3_table.inc"
};
#undef ROP3_ROW
#define ROP3_ROW(code) RectOrNull<code, Quad>()
constexpr std::array<RopRectFunction, 256> kRop3Rects = {
#include "rop3_table.inc"
};
#undef ROP3_ROW

constexpr MonoRowTable<Quad> kRop3MonoRows;

int g_laneLimit = 0;  // 0: none

// Wider vectors pay off when the rows are already in the caches (a button's face, say), where
// narrower moves take more instructions than the memory could keep up with. The choice is the
// processor's features, asked once.
int OfferedLanes() {
#if defined(TALLIX_GDI_WIDE_ROWS)
  static const int lanes = __builtin_cpu_supports("avx512f") ? 16 : __builtin_cpu_supports("avx2") ? 8 : 4;
  return lanes;
#else
  return 4;
#endif
}

}  // namespace

#if !defined(TALLIX_GDI_WIDE_ROWS)
// Without the wide compilations there is nothing to pick.
namespace avx2 {
RopRowFunction RopRow(uint8_t) { return nullptr; }
RopMonoRowFunction RopMonoRow(uint8_t) { return nullptr; }
RopRectFunction RopRect(uint8_t) { return nullptr; }
RopMonoRectFunction RopMonoRect(uint8_t) { return nullptr; }
void CopyPixelRow(uint32_t*, const uint32_t*, int) {}
}  // namespace avx2
namespace avx512 {
RopRowFunction RopRow(uint8_t) { return nullptr; }
RopMonoRowFunction RopMonoRow(uint8_t) { return nullptr; }
RopRectFunction RopRect(uint8_t) { return nullptr; }
RopMonoRectFunction RopMonoRect(uint8_t) { return nullptr; }
void CopyPixelRow(uint32_t*, const uint32_t*, int) {}
}  // namespace avx512
#endif

int RowLanes() {
  const int offered = OfferedLanes();
  return g_laneLimit > 0 && g_laneLimit < offered ? g_laneLimit : offered;
}
void LimitRowLanes(int lanes) { g_laneLimit = lanes; }

// The widest form of a code that the processor runs; a width without one falls to the next.
RopRowFunction RopRow(uint8_t rop) {
  const int lanes = RowLanes();
  if (lanes >= 16) {
    if (RopRowFunction wide = avx512::RopRow(rop)) return wide;
  }
  if (lanes >= 8) {
    if (RopRowFunction wide = avx2::RopRow(rop)) return wide;
  }
  return kRop3Rows[rop];
}

RopMonoRowFunction RopMonoRow(uint8_t rop) {
  const int lanes = RowLanes();
  if (lanes >= 16) {
    if (RopMonoRowFunction wide = avx512::RopMonoRow(rop)) return wide;
  }
  if (lanes >= 8) {
    if (RopMonoRowFunction wide = avx2::RopMonoRow(rop)) return wide;
  }
  return kRop3MonoRows.rows[rop];
}

// The rectangle forms, chosen as the rows are (a width without a form falls to the next).
RopRectFunction RopRect(uint8_t rop) {
  const int lanes = RowLanes();
  if (lanes >= 16) {
    if (RopRectFunction wide = avx512::RopRect(rop)) return wide;
  }
  if (lanes >= 8) {
    if (RopRectFunction wide = avx2::RopRect(rop)) return wide;
  }
  return kRop3Rects[rop];
}

RopMonoRectFunction RopMonoRect(uint8_t rop) {
  const int lanes = RowLanes();
  if (lanes >= 16) {
    if (RopMonoRectFunction wide = avx512::RopMonoRect(rop)) return wide;
  }
  if (lanes >= 8) {
    if (RopMonoRectFunction wide = avx2::RopMonoRect(rop)) return wide;
  }
  return kRop3MonoRows.rects[rop];
}

void CopyPixelRow(uint32_t* d, const uint32_t* s, int n) {
  const int lanes = RowLanes();
  if (lanes >= 16) {
    avx512::CopyPixelRow(d, s, n);
  } else if (lanes >= 8) {
    avx2::CopyPixelRow(d, s, n);
  } else {
    CopyRowImpl<Quad>(d, s, n);
  }
}

uint32_t EvaluateRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int bit = 0; bit < 24; ++bit) {
    unsigned index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
    r |= static_cast<uint32_t>((rop >> index) & 1) << bit;
  }
  return r;
}

}  // namespace tallix::win32
