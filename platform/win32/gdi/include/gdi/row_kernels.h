// The loops that every blit spends its time in, written once over a vector of pixels V and
// compiled three times: with four pixels (SSE2, which every x86-64 has; NEON elsewhere) in
// raster_ops.cpp, with eight (AVX2) in raster_ops_avx2.cpp and with sixteen (AVX-512) in
// raster_ops_avx512.cpp; a processor uses the widest it has for the codes that width
// provides. Everything here has internal linkage, so that the compilations never stand in
// for each other at link time; that is also why this file uses no library templates.
#pragma once

#include "gdi/raster_ops.h"

#include <cstdint>
#include <cstring>

// The codes whose expression Rop3 spells out, and of those the ones a monochrome source (a
// mask) is used with: copies, the masking pair, inversions and the two brush-through-mask
// codes.
#define TALLIX_NAMED_ROP3_CODES(X)                                                              \
  X(0x00) X(0xFF) X(0xCC) X(0x88) X(0xEE) X(0x66) X(0x44) X(0x33) X(0x11) X(0xBB) X(0xC0)       \
  X(0xF0) X(0x5A) X(0x55) X(0xAA) X(0xFB) X(0xB8) X(0xE2)
#define TALLIX_MONO_SOURCE_ROP3_CODES(X) \
  X(0xCC) X(0x88) X(0xEE) X(0x66) X(0x44) X(0x33) X(0x11) X(0xBB) X(0xC0) X(0xB8) X(0xE2)

namespace tallix::win32 {
namespace {

constexpr uint32_t kRowRgbMask = 0x00FFFFFF;

// Four, eight and sixteen pixels as one value. gcc and clang put these types in the
// processor's vector registers (SSE2, which every x86-64 has, or NEON; AVX2; AVX-512) and
// apply & | ^ ~ to all lanes at once, so the row loops are vectorised at any optimisation
// level, not only when the auto-vectoriser happens to agree. Each compilation uses only the
// ones its processor option allows.
typedef uint32_t Quad __attribute__((vector_size(16)));
typedef uint32_t Octet __attribute__((vector_size(32)));
typedef uint32_t Sixteen __attribute__((vector_size(64)));

// The vector of half as many lanes, for the end of a row; none below four.
template <typename V>
struct HalfVector;
template <>
struct HalfVector<Sixteen> {
  using type = Octet;
};
template <>
struct HalfVector<Octet> {
  using type = Quad;
};

template <typename V>
constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(uint32_t));

template <typename V>
inline V LoadLanes(const uint32_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename V>
inline void StoreLanes(uint32_t* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// An empty statement that the compiler must assume changes v: a loop that only moves
// values is then no longer one it may replace with a call to memcpy.
template <typename V>
inline void Opaque(V& v) {
#if defined(__x86_64__) || defined(__i386__)
  __asm__("" : "+x"(v));
#else
  (void)v;
#endif
}

// The truth table of a ROP3 code indexes minterms by (P << 2) | (S << 1) | D. Each
// instantiation folds to the plain expression of its code, with no per-pixel decisions; the
// named codes are spelled out so that the compiler does not have to discover them. T is a
// pixel or a vector of them.
template <unsigned R, typename T>
inline T Rop3(T p, T s, T d) {
  if constexpr (R == 0x00) return T{};
  else if constexpr (R == 0xFF) return ~T{};
  else if constexpr (R == 0xCC) return s;
  else if constexpr (R == 0x88) return s & d;
  else if constexpr (R == 0xEE) return s | d;
  else if constexpr (R == 0x66) return s ^ d;
  else if constexpr (R == 0x44) return s & ~d;
  else if constexpr (R == 0x33) return ~s;
  else if constexpr (R == 0x11) return ~(s | d);
  else if constexpr (R == 0xBB) return ~s | d;
  else if constexpr (R == 0xC0) return p & s;
  else if constexpr (R == 0xF0) return p;
  else if constexpr (R == 0x5A) return p ^ d;
  else if constexpr (R == 0x55) return ~d;
  else if constexpr (R == 0xAA) return d;
  else if constexpr (R == 0xFB) return p | ~s | d;
  else if constexpr (R == 0xB8) return ((d ^ p) & s) ^ p;
  else if constexpr (R == 0xE2) return ((d ^ p) & s) ^ d;
  else {
    T r{};
    if constexpr (R & 0x01) r |= ~p & ~s & ~d;
    if constexpr (R & 0x02) r |= ~p & ~s & d;
    if constexpr (R & 0x04) r |= ~p & s & ~d;
    if constexpr (R & 0x08) r |= ~p & s & d;
    if constexpr (R & 0x10) r |= p & ~s & ~d;
    if constexpr (R & 0x20) r |= p & ~s & d;
    if constexpr (R & 0x40) r |= p & s & ~d;
    if constexpr (R & 0x80) r |= p & s & d;
    return r;
  }
}

// Copies n pixels with plain vector moves. glibc's memcpy copies a few kilobytes (a row) with
// `rep movsb` on processors that announce fast string moves, and on some of them that runs
// many times slower than vector moves when source and destination are aligned differently or
// lie 4K apart, as bitmap rows often do; plain moves keep to the memory's speed everywhere.
template <typename V>
void CopyRowImpl(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
  constexpr int k = kLanes<V>;
  int i = 0;
  for (; i + 4 * k <= n; i += 4 * k) {
    V a = LoadLanes<V>(s + i), b = LoadLanes<V>(s + i + k);
    V c = LoadLanes<V>(s + i + 2 * k), e = LoadLanes<V>(s + i + 3 * k);
    Opaque(a);
    Opaque(b);
    Opaque(c);
    Opaque(e);
    StoreLanes(d + i, a);
    StoreLanes(d + i + k, b);
    StoreLanes(d + i + 2 * k, c);
    StoreLanes(d + i + 3 * k, e);
  }
  for (; i + k <= n; i += k) {
    V a = LoadLanes<V>(s + i);
    Opaque(a);
    StoreLanes(d + i, a);
  }
  if (i < n && n >= k) {
    // The last vector again, overlapping what was copied: no pixel-by-pixel tail.
    V a = LoadLanes<V>(s + n - k);
    Opaque(a);
    StoreLanes(d + n - k, a);
    return;
  }
  for (; i < n; ++i) d[i] = s[i];
}

// d[i] = rop(p[i], s[i], d[i]) for n pixels, four vectors a pass.
template <unsigned R, typename V>
void RopRowImpl(uint32_t* __restrict d, const uint32_t* __restrict s, const uint32_t* __restrict p,
                int n) {
  if constexpr (R == 0xCC) {
    CopyRowImpl<V>(d, s, n);
  } else {
    constexpr bool usesS = ((R >> 2) ^ R) & 0x33;
    constexpr bool usesP = ((R >> 4) ^ R) & 0x0F;
    constexpr int k = kLanes<V>;
    const V mask = V{} + kRowRgbMask;
    int i = 0;
    for (; i + 4 * k <= n; i += 4 * k) {
      V sv[4] = {}, pv[4] = {}, dv[4];
      for (int j = 0; j < 4; ++j) {
        if constexpr (usesS) sv[j] = LoadLanes<V>(s + i + j * k);
        if constexpr (usesP) pv[j] = LoadLanes<V>(p + i + j * k);
        dv[j] = LoadLanes<V>(d + i + j * k);
      }
      for (int j = 0; j < 4; ++j) StoreLanes(d + i + j * k, Rop3<R>(pv[j], sv[j], dv[j]) & mask);
    }
    for (; i + k <= n; i += k) {
      V sv{}, pv{};
      if constexpr (usesS) sv = LoadLanes<V>(s + i);
      if constexpr (usesP) pv = LoadLanes<V>(p + i);
      StoreLanes(d + i, Rop3<R>(pv, sv, LoadLanes<V>(d + i)) & mask);
    }
    // What is left of a wide vector's row goes in narrower ones: a button's row of 200 pixels
    // leaves eight after sixteen-pixel vectors, which one by one would cost as much as the rest.
    if constexpr (k > 4) {
      using Half = typename HalfVector<V>::type;
      if (i < n) RopRowImpl<R, Half>(d + i, usesS ? s + i : s, usesP ? p + i : p, n - i);
      return;
    }
    for (; i < n; ++i) {
      uint32_t sv = 0, pv = 0;
      if constexpr (usesS) sv = s[i];
      if constexpr (usesP) pv = p[i];
      d[i] = Rop3<R>(pv, sv, d[i]) & kRowRgbMask;
    }
  }
}

// The same with a monochrome source: bit x + i of `bits`, whose eight values for every byte
// are table[byte][0..7] (so one bit's value is table[byte][bit position]). A byte's eight
// values make one vector of up to eight pixels: wider ones, put together from two table
// rows, cost more than they gain.
template <unsigned R, typename V>
void RopMonoRowImpl(uint32_t* __restrict d, const uint8_t* bits, int x, const uint32_t (*table)[8],
                    const uint32_t* __restrict p, int n) {
  constexpr bool usesP = ((R >> 4) ^ R) & 0x0F;
  constexpr int k = kLanes<V>;
  static_assert(k <= 8, "a vector of the source holds one byte's pixels at most");
  auto single = [&](int i) {
    const int at = x + i;
    uint32_t pv = 0;
    if constexpr (usesP) pv = p[i];
    d[i] = Rop3<R>(pv, table[bits[at >> 3]][at & 7], d[i]) & kRowRgbMask;
  };
  int i = 0;
  for (; i < n && ((x + i) & 7); ++i) single(i);
  const uint8_t* byte = bits + ((x + i) >> 3);
  const V mask = V{} + kRowRgbMask;
  for (; i + 8 <= n; i += 8) {
    const uint32_t* sv = table[*byte++];
    for (int j = 0; j < 8; j += k) {
      V pv{};
      if constexpr (usesP) pv = LoadLanes<V>(p + i + j);
      StoreLanes(d + i + j, Rop3<R>(pv, LoadLanes<V>(sv + j), LoadLanes<V>(d + i + j)) & mask);
    }
  }
  for (; i < n; ++i) single(i);
}

// A blit's rows one after another, the row's loop compiled into the loop over the rows, so
// that nothing is reloaded or called between them (the rows of a button are short enough for
// that to matter). Only for codes without a pattern, whose rows need nothing else.
template <unsigned R, typename V>
void RopRectImpl(uint32_t* d, std::ptrdiff_t dStride, const uint32_t* s, std::ptrdiff_t sStride, int n, int rows) {
  for (; rows > 0; --rows, d += dStride, s += sStride) RopRowImpl<R, V>(d, s, nullptr, n);
}
template <RopMonoRowFunction Row>
void RopMonoRectImpl(uint32_t* d, std::ptrdiff_t dStride, const uint8_t* bits, std::ptrdiff_t bitsStride, int x,
                     const uint32_t (*table)[8], int n, int rows) {
  for (; rows > 0; --rows, d += dStride, bits += bitsStride) Row(d, bits, x, table, nullptr, n);
}

template <unsigned R, typename V>
constexpr RopRectFunction RectOrNull() {
  if constexpr (RopUsesPattern(R)) {
    return nullptr;
  } else {
    return &RopRectImpl<R, V>;
  }
}
template <unsigned R, RopMonoRowFunction Row>
constexpr RopMonoRectFunction MonoRectOrNull() {
  if constexpr (RopUsesPattern(R)) {
    return nullptr;
  } else {
    return &RopMonoRectImpl<Row>;
  }
}

// The monochrome-source rows of one vector width, and their rectangles; null for the other
// codes.
template <typename V>
struct MonoRowTable {
  RopMonoRowFunction rows[256] = {};
  RopMonoRectFunction rects[256] = {};
  constexpr MonoRowTable() {
#define TALLIX_MONO_ROW(code)                  \
  rows[code] = &RopMonoRowImpl<code, V>; \
  rects[code] = MonoRectOrNull<code, &RopMonoRowImpl<code, V>>();
    TALLIX_MONO_SOURCE_ROP3_CODES(TALLIX_MONO_ROW)
#undef TALLIX_MONO_ROW
  }
};

// The named codes' rows and rectangles of one vector width; null for the others, which the
// narrower widths provide.
template <typename V>
struct NamedRowTable {
  RopRowFunction rows[256] = {};
  RopRectFunction rects[256] = {};
  constexpr NamedRowTable() {
#define TALLIX_NAMED_ROW(code)             \
  rows[code] = &RopRowImpl<code, V>; \
  rects[code] = RectOrNull<code, V>();
    TALLIX_NAMED_ROP3_CODES(TALLIX_NAMED_ROW)
#undef TALLIX_NAMED_ROW
  }
};

}  // namespace
}  // namespace tallix::win32

// The entry points of a wide compilation (raster_ops_avx2.cpp, raster_ops_avx512.cpp) for rows
// over the vector type V, in the namespace it is opened in; each defines its RopMonoRow.
#define TALLIX_WIDE_ROW_ENTRY_POINTS(V)                                                     \
  namespace {                                                                               \
  constexpr NamedRowTable<V> kRows;                                                         \
  }                                                                                         \
  RopRowFunction RopRow(uint8_t rop) { return kRows.rows[rop]; }                            \
  RopRectFunction RopRect(uint8_t rop) { return kRows.rects[rop]; }                         \
  void CopyPixelRow(uint32_t* d, const uint32_t* s, int n) { CopyRowImpl<V>(d, s, n); }
