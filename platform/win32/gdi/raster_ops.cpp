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

namespace {

// The widest form of a code that the processor runs; a width without one falls to the next.
template <typename Form>
Form Widest(uint8_t rop, Form (*avx512Form)(uint8_t), Form (*avx2Form)(uint8_t), Form baseline) {
  const int lanes = RowLanes();
  if (lanes >= 16) {
    if (Form wide = avx512Form(rop)) return wide;
  }
  if (lanes >= 8) {
    if (Form wide = avx2Form(rop)) return wide;
  }
  return baseline;
}

}  // namespace

RopRowFunction RopRow(uint8_t rop) { return Widest(rop, avx512::RopRow, avx2::RopRow, kRop3Rows[rop]); }
RopMonoRowFunction RopMonoRow(uint8_t rop) {
  return Widest(rop, avx512::RopMonoRow, avx2::RopMonoRow, kRop3MonoRows.rows[rop]);
}
RopRectFunction RopRect(uint8_t rop) { return Widest(rop, avx512::RopRect, avx2::RopRect, kRop3Rects[rop]); }
RopMonoRectFunction RopMonoRect(uint8_t rop) {
  return Widest(rop, avx512::RopMonoRect, avx2::RopMonoRect, kRop3MonoRows.rects[rop]);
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
