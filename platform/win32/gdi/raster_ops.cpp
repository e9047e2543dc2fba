#include "gdi/raster_ops.h"

#include "gdi/row_kernels.h"

#include <array>

namespace tallix::win32 {
namespace {

// Four pixels as one value. gcc and clang put this type in the processor's vector registers
// (SSE2, which every x86-64 has, or NEON) and apply & | ^ ~ to all four lanes at once, so the
// row loops are vectorised at any optimisation level, not only when the auto-vectoriser
// happens to agree.
typedef uint32_t Quad __attribute__((vector_size(16)));

#define ROP3_ROW(code) &RopRowImpl<code, Quad>
constexpr std::array<RopRowFunction, 256> kRop3Rows = {
#include "rop3_table.inc"
};
#undef ROP3_ROW

constexpr MonoRowTable<Quad> kRop3MonoRows;

bool g_baselineOnly = false;

// Eight pixels at a time pay off when the rows are already in the caches (a button's face,
// say), where four-pixel moves take twice the instructions that the memory could keep up
// with. The choice is the processor's feature, asked once.
bool UseAvx2() {
#if defined(TALLIX_GDI_AVX2)
  static const bool has = __builtin_cpu_supports("avx2");
  return has && !g_baselineOnly;
#else
  return false;
#endif
}

}  // namespace

#if !defined(TALLIX_GDI_AVX2)
// Without the eight-pixel compilation there is nothing to pick.
namespace avx2 {
RopRowFunction RopRow(uint8_t) { return nullptr; }
RopMonoRowFunction RopMonoRow(uint8_t) { return nullptr; }
void CopyPixelRow(uint32_t*, const uint32_t*, int) {}
}  // namespace avx2
#endif

bool HasWideRows() { return UseAvx2(); }
void UseBaselineRowsOnly(bool baselineOnly) { g_baselineOnly = baselineOnly; }

RopRowFunction RopRow(uint8_t rop) {
  if (UseAvx2()) {
    if (RopRowFunction wide = avx2::RopRow(rop)) return wide;
  }
  return kRop3Rows[rop];
}

RopMonoRowFunction RopMonoRow(uint8_t rop) {
  if (UseAvx2()) {
    if (RopMonoRowFunction wide = avx2::RopMonoRow(rop)) return wide;
  }
  return kRop3MonoRows.rows[rop];
}

void CopyPixelRow(uint32_t* d, const uint32_t* s, int n) {
  if (UseAvx2()) {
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
