// BitBlt, StretchBlt and PatBlt. Every transfer runs row by row: the source row is brought
// into the destination's value space (mono_rows.h gives the conversion rules), the brush row
// is built, and the ROP3's row function combines them with the destination row in place.
#include "gdi/blit.h"

#include "gdi/bitmap.h"
#include "gdi/drawing_objects.h"
#include "gdi/enlarge_rows.h"
#include "gdi/mono_rows.h"
#include "gdi/raster_ops.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace tallix::win32 {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Pixels converted at a time (see Blit).
constexpr int kConvertedStretch = 128;

struct Pattern {
  enum Kind { None, Solid, Tiled } kind = None;
  uint32_t solid = 0;
  // Tiled: a width x height tile of values already in the destination's value space.
  int width = 0;
  int height = 0;
  std::vector<uint32_t> tile;
  int originX = 0;  // canvas position where the tile's (0, 0) falls
  int originY = 0;

  void Row(int canvasX, int canvasY, int n, uint32_t* out) const {
    if (kind == Solid) {
      std::fill(out, out + n, solid);
      return;
    }
    int ty = static_cast<int>(((int64_t{canvasY} - originY) % height + height) % height);
    const uint32_t* row = tile.data() + std::size_t(ty) * width;
    int tx = static_cast<int>(((int64_t{canvasX} - originX) % width + width) % width);
    for (int i = 0; i < n; ++i) {
      out[i] = row[tx];
      if (++tx == width) tx = 0;
    }
  }
};

Pattern MakePattern(const DcObject& dc, HBRUSH handle, bool monoDest) {
  Pattern pattern;
  auto* brush = LookupGdi<BrushObject>(handle);
  if (!brush) return pattern;
  auto onDest = [&](COLORREF c) {
    uint32_t px = ColorRefToPixel(c);
    return monoDest ? PixelToMono(px) : px;
  };
  if (brush->followsDcColor) {
    pattern.kind = Pattern::Solid;
    pattern.solid = onDest(dc.state.dcBrushColor);
    return pattern;
  }
  switch (brush->log.lbStyle) {
    case BS_SOLID:
      pattern.kind = Pattern::Solid;
      pattern.solid = onDest(brush->log.lbColor);
      return pattern;
    case BS_HATCHED: {
      pattern.kind = Pattern::Tiled;
      pattern.width = pattern.height = 8;
      pattern.tile.resize(64);
      const auto& bits = kHatchPatterns[brush->log.lbHatch % kHatchPatterns.size()];
      uint32_t fg = onDest(brush->log.lbColor), bg = onDest(dc.state.bkColor);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pattern.tile[y * 8 + x] = (bits[y] & (0x80 >> x)) ? fg : bg;
      break;
    }
    case BS_PATTERN: {
      if (brush->pattern.empty()) return pattern;
      pattern.kind = Pattern::Tiled;
      pattern.width = brush->patternWidth;
      pattern.height = brush->patternHeight;
      pattern.tile = brush->pattern;
      if (brush->patternMonochrome && !monoDest) {
        // A monochrome pattern paints in the DC's colours, like a monochrome source.
        uint32_t text = ColorRefToPixel(dc.state.textColor), bk = ColorRefToPixel(dc.state.bkColor);
        for (uint32_t& v : pattern.tile) v = v ? bk : text;
      } else if (!brush->patternMonochrome && monoDest) {
        for (uint32_t& v : pattern.tile) v = PixelToMono(v);
      }
      break;
    }
    default:
      return pattern;  // BS_NULL paints nothing
  }
  int dx = dc.isSurface ? dc.surfaceOrigin.x : 0;
  int dy = dc.isSurface ? dc.surfaceOrigin.y : 0;
  pattern.originX = SaturatingAdd(dc.state.brushOrg.x, dx);
  pattern.originY = SaturatingAdd(dc.state.brushOrg.y, dy);
  return pattern;
}

// One transfer's fixed inputs.
struct Transfer {
  Canvas dst;
  Canvas src;  // bits null when the code uses no source
  bool usesSource = false;
  bool usesPattern = false;
  uint8_t rop = 0;
  RopRowFunction row = nullptr;
  RopRectFunction rect = nullptr;  // null for codes with a pattern
  RopMonoRowFunction monoRow = nullptr;  // set when it can take a monochrome source as it is
  RopMonoRectFunction monoRect = nullptr;  // the same without a pattern
  Pattern pattern;
  uint32_t textPixel = 0;   // destination DC's text colour
  uint32_t bkPixel = kWhite;  // destination DC's background colour
  uint32_t srcBkPixel = kWhite;  // source DC's background colour
  // Monochrome source bits in the destination's space, and monochrome destination bits.
  MonoExpander sourceBits{0, kWhite};
  MonoExpander destinationBits{0, kWhite};

  // Scratch rows. They live as long as the thread and only ever grow, so a paint that blits
  // the same sizes again allocates nothing; one transfer runs at a time on a thread.
  struct ScratchRows {
    std::vector<uint32_t> s, p, d, native;
  };
  static ScratchRows& Scratch() {
    thread_local ScratchRows rows;
    return rows;
  }
  std::vector<uint32_t>& sBuf = Scratch().s;
  std::vector<uint32_t>& pBuf = Scratch().p;
  std::vector<uint32_t>& dBuf = Scratch().d;
  std::vector<uint32_t>& nativeBuf = Scratch().native;

  // Room for n pixels, and for a few more, so that whole groups of four can be stored past
  // the end of a row. No row drawn is wider than the destination, whatever the area asked for.
  void Reserve(int n) {
    n = std::clamp(n, 0, dst.width) + 4;
    if (sBuf.size() >= std::size_t(n)) return;
    sBuf.resize(n);
    pBuf.resize(n);
    dBuf.resize(n);
    nativeBuf.resize(n);
  }

  // Source values already sampled in the source's own space (pixels, or 0/white for a
  // monochrome source), converted to the destination's space.
  const uint32_t* FromNative(const uint32_t* native, int n) {
    if (!src.monochrome() && !dst.monochrome()) return native;
    if (src.monochrome() && dst.monochrome()) return native;
    if (src.monochrome()) {
      for (int i = 0; i < n; ++i) sBuf[i] = native[i] ? bkPixel : textPixel;
    } else {
      MatchColorRow(native, n, srcBkPixel, sBuf.data());
    }
    return sBuf.data();
  }

  // n source pixels from (x, y) of the source canvas, in the destination's space.
  const uint32_t* SourceRow(int x, int y, int n) {
    if (!src.monochrome()) {
      const uint32_t* in = src.row32(y) + x;
      if (!dst.monochrome()) return in;
      MatchColorRow(in, n, srcBkPixel, sBuf.data());
    } else {
      sourceBits.Expand(src.row8(y), x, n, sBuf.data());
    }
    return sBuf.data();
  }

  // Combines n monochrome source pixels from (sx, sy) into the colour destination at (x, y).
  void ApplyMono(int x, int y, int sx, int sy, int n) {
    const uint32_t* p = nullptr;
    if (usesPattern) {
      pattern.Row(x, y, n, pBuf.data());
      p = pBuf.data();
    }
    monoRow(dst.row32(y) + x, src.row8(sy), sx, sourceBits.Table(), p, n);
  }

  // Combines `s` (destination space) into n pixels of the destination at (x, y).
  void Apply(int x, int y, int n, const uint32_t* s) {
    const uint32_t* p = nullptr;
    if (usesPattern) {
      pattern.Row(x, y, n, pBuf.data());
      p = pBuf.data();
    }
    if (!dst.monochrome()) {
      row(dst.row32(y) + x, s, p, n);
      return;
    }
    if (rop == 0xCC) {
      PackMonoRow(dst.row8(y), x, n, s);
      return;
    }
    destinationBits.Expand(dst.row8(y), x, n, dBuf.data());
    row(dBuf.data(), s, p, n);
    PackMonoRow(dst.row8(y), x, n, dBuf.data());
  }
};

// Fills the transfer's fixed inputs from the two DCs; false when there is nothing to draw
// with (a null brush under a code that needs one) or nothing to draw on.
bool Prepare(Transfer& t, DcObject& dst, DcObject* src, DWORD rop, HBRUSH brush,
             const COLORREF* solid = nullptr) {
  t.rop = static_cast<uint8_t>(rop >> 16);
  t.row = RopRow(t.rop);
  t.rect = RopRect(t.rop);
  t.usesSource = RopUsesSource(t.rop);
  t.usesPattern = RopUsesPattern(t.rop);
  t.dst = dst.canvas();
  if (!t.dst.bits) return false;
  t.textPixel = ColorRefToPixel(dst.state.textColor);
  t.bkPixel = ColorRefToPixel(dst.state.bkColor);
  if (t.usesPattern && solid) {
    uint32_t px = ColorRefToPixel(*solid);
    t.pattern.kind = Pattern::Solid;
    t.pattern.solid = t.dst.monochrome() ? PixelToMono(px) : px;
  } else if (t.usesPattern) {
    t.pattern = MakePattern(dst, brush, t.dst.monochrome());
    if (t.pattern.kind == Pattern::None) return false;
  }
  if (t.usesSource) {
    t.src = src->sourceCanvas();
    if (!t.src.bits) return false;
    t.srcBkPixel = ColorRefToPixel(src->state.bkColor);
    if (t.src.monochrome() && !t.dst.monochrome()) {
      t.sourceBits = MonoExpander(t.textPixel, t.bkPixel);
      t.monoRow = RopMonoRow(t.rop);
      t.monoRect = RopMonoRect(t.rop);
    }
  }
  return true;
}

// When source and destination share pixels, the rows the source needs are copied first, so
// that an overlapping transfer reads what was there before it started.
struct SourceSnapshot {
  std::vector<uint32_t> storage;
  void Take(Canvas& src, int top, int bottom) {
    std::size_t rowWords = (std::size_t(src.strideBytes) + 3) / 4;
    storage.assign(rowWords * (bottom - top), 0);
    std::memcpy(storage.data(), src.row8(top), std::size_t(src.strideBytes) * (bottom - top));
    src.bits = reinterpret_cast<uint8_t*>(storage.data()) - std::size_t(src.strideBytes) * top;
  }
};

// The pixels the thread's last transfer drew into, and which way it went.
struct RowOrder {
  const uint8_t* bits = nullptr;
  bool upward = false;
};
RowOrder& LastRowOrder() {
  thread_local RowOrder order;
  return order;
}

// The bitmap `dc` draws into when nothing has been drawn into it since it was made.
BitmapObject* UntouchedBitmap(const DcObject& dc) {
  if (dc.isSurface) return nullptr;
  BitmapObject* bitmap = LookupGdi<BitmapObject>(dc.state.bitmap);
  return bitmap != nullptr && bitmap->untouched() ? bitmap : nullptr;
}

bool Covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

void NormalizeExtent(int& origin, int& extent) {
  if (extent < 0) {
    origin = SaturatingAdd(origin, SaturatingAdd(extent, 1));
    extent = SaturatingNeg(extent);
  }
}

bool Blit(DcObject& dst, int x, int y, int cx, int cy, DcObject* src, int sx, int sy, DWORD rop) {
  // Before Prepare, which takes the destination's pixels for writing.
  BitmapObject* untouched = static_cast<uint8_t>(rop >> 16) == 0xCC ? UntouchedBitmap(dst) : nullptr;
  Transfer t;
  if (!Prepare(t, dst, src, rop, dst.state.brush)) return true;
  if (cx < 0) { x = SaturatingAdd(x, cx); sx = SaturatingAdd(sx, cx); cx = SaturatingNeg(cx); }
  if (cy < 0) { y = SaturatingAdd(y, cy); sy = SaturatingAdd(sy, cy); cy = SaturatingNeg(cy); }
  if (cx == 0 || cy == 0) return true;
  int dx0 = dst.ToCanvasX(x), dy0 = dst.ToCanvasY(y);
  int offX = 0, offY = 0;  // source canvas = destination canvas + offset
  RECT area{dx0, dy0, SaturatingAdd(dx0, cx), SaturatingAdd(dy0, cy)};
  const RECT asked = area;  // before the source's edges cut it
  if (t.usesSource) {
    offX = SaturatingSub(src->ToCanvasX(sx), dx0);
    offY = SaturatingSub(src->ToCanvasY(sy), dy0);
    // Only what the source holds is transferred; the rest of the destination is left alone.
    // (Where the offset saturated, source and destination lie too far apart to meet.)
    area = IntersectRects(area, RECT{SaturatingNeg(offX), SaturatingNeg(offY), SaturatingSub(t.src.width, offX),
                                     SaturatingSub(t.src.height, offY)});
    if (RectEmpty(area)) return true;
  }
  SourceSnapshot snapshot;
  if (t.usesSource && t.src.bits == t.dst.bits)
    snapshot.Take(t.src, area.top + offY, area.bottom + offY);
  t.Reserve(SaturatingSub(area.right, area.left));
  // The mask-making copy (colour to monochrome) compares and packs in one pass.
  const bool matchAndPack = t.rop == 0xCC && t.dst.monochrome() && !t.src.monochrome();
  // A source in the destination's own format is combined straight from its rows; any other
  // is converted a short stretch at a time, so that the converted pixels are still in the
  // nearest cache when the raster operation reads them.
  const bool direct = !t.usesSource || (!t.src.monochrome() && !t.dst.monochrome());
  const int stretch = direct ? std::max(SaturatingSub(area.right, area.left), 1) : kConvertedStretch;
  // Rows go in the opposite direction from the last transfer into the same pixels, so that
  // they start where that one ended, among rows still in the cache: a button's face is three
  // transfers onto the same rows, each larger than the nearest cache. The order is never seen:
  // a source sharing the destination's pixels was copied above.
  RowOrder& order = LastRowOrder();
  const bool upward = order.bits == t.dst.bits && !order.upward;
  order = {t.dst.bits, upward};
  const Region clipRects = dst.ClipRects();
  for (const RECT& clip : clipRects) {
    RECT r = IntersectRects(area, clip);
    if (RectEmpty(r)) continue;
    int n = r.right - r.left;
    const int first = upward ? r.bottom - 1 : r.top, step = upward ? -1 : 1;
    const int rows = r.bottom - r.top;
    if (direct && !t.dst.monochrome() && !t.usesPattern && t.rect != nullptr) {
      // Colour rows straight into colour rows, the common case: one call for all of them.
      const std::ptrdiff_t sStride = t.usesSource ? std::ptrdiff_t{t.src.strideBytes / 4} * step : 0;
      const uint32_t* s = t.usesSource ? t.src.row32(first + offY) + r.left + offX : nullptr;
      t.rect(t.dst.row32(first) + r.left, std::ptrdiff_t{t.dst.strideBytes / 4} * step, s, sStride, n, rows);
      continue;
    }
    if (t.monoRect != nullptr) {
      // A monochrome source into colour rows (a mask), likewise.
      t.monoRect(t.dst.row32(first) + r.left, std::ptrdiff_t{t.dst.strideBytes / 4} * step, t.src.row8(first + offY),
                 std::ptrdiff_t{t.src.strideBytes} * step, r.left + offX, t.sourceBits.Table(), n, rows);
      continue;
    }
    for (int row = first, left = rows; left > 0; row += step, --left) {
      if (matchAndPack) {
        PackMatchingRow(t.dst.row8(row), r.left, n, t.src.row32(row + offY) + r.left + offX, t.srcBkPixel);
        continue;
      }
      if (t.monoRow != nullptr) {
        t.ApplyMono(r.left, row, r.left + offX, row + offY, n);
        continue;
      }
      for (int x = r.left; x < r.right; x += stretch) {
        const int m = std::min(stretch, r.right - x);
        const uint32_t* s = t.usesSource ? t.SourceRow(x + offX, row + offY, m) : nullptr;
        t.Apply(x, row, m, s);
      }
    }
  }
  // A new bitmap filled whole by one copy holds a picture of something else, most often of a
  // window's face under a control that keeps it to paint itself with; controls standing on
  // the same spot keep equal copies, and keep them unchanged. Shared at once, as a loaded
  // picture is: held once, however many keep it, and copied again only by one drawn into.
  // A copy of a spot that reaches past the source's edge (a control larger than the window,
  // or partly outside it) fills the rest with nothing, the same in every such copy: it too
  // is all there will be, and shared alike.
  if (untouched != nullptr) {
    const RECT whole{0, 0, t.dst.width, t.dst.height};
    if (Covers(asked, whole) && clipRects.size() == 1 && Covers(*clipRects.begin(), whole)) {
      untouched->SharePixels();
    }
  }
  return true;
}

// Which source pixels feed each destination pixel along one axis: destination i (of n)
// takes `count[i]` pixels from `first[i]` (absolute source coordinates).
struct AxisMap {
  std::vector<int> first;
  std::vector<int> count;
  int validLo = 0;  // destination indices [validLo, validHi) read only inside the source
  int validHi = 0;
  bool allSingle = true;  // every destination pixel reads exactly one source pixel
  bool enlarging = false;  // without mirroring: first[] grows by zero or one a step
};

AxisMap MapAxis(int n, int srcOrigin, int srcExtent, bool mirror, bool combine, int srcLimit) {
  AxisMap m;
  m.first.resize(n);
  m.count.resize(n);
  m.validLo = n;
  m.validHi = 0;
  // Destination j (before mirroring) covers source [j * srcExtent / n, (j + 1) * srcExtent / n),
  // stepped without a division per pixel: q + r / n is the exact quotient.
  const int whole = srcExtent / n, part = srcExtent % n;
  int q = 0;
  int64_t r = 0;
  for (int j = 0; j < n; ++j) {
    const int s0 = q;
    q += whole;
    r += part;
    if (r >= n) {
      r -= n;
      ++q;
    }
    int s1 = q;
    if (s1 <= s0 || !combine) s1 = s0 + 1;
    const int i = mirror ? n - 1 - j : j;
    m.first[i] = SaturatingAdd(srcOrigin, s0);
    m.count[i] = s1 - s0;
  }
  for (int i = 0; i < n; ++i) {
    if (m.count[i] != 1) m.allSingle = false;
    if (m.first[i] >= 0 && int64_t{m.first[i]} + m.count[i] <= srcLimit) {
      m.validLo = std::min(m.validLo, i);
      m.validHi = std::max(m.validHi, i + 1);
    }
  }
  m.enlarging = !mirror && srcExtent < n;
  return m;
}

bool Stretch(DcObject& dst, int x, int y, int w, int h, DcObject* src, int sx, int sy, int sw,
             int sh, DWORD rop) {
  uint8_t code = static_cast<uint8_t>(rop >> 16);
  if (!RopUsesSource(code)) return Blit(dst, x, y, w, h, nullptr, 0, 0, rop);
  if (w == sw && h == sh && w > 0 && h > 0) return Blit(dst, x, y, w, h, src, sx, sy, rop);
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
  NormalizeExtent(x, w);
  NormalizeExtent(y, h);
  NormalizeExtent(sx, sw);
  NormalizeExtent(sy, sh);
  Transfer t;
  if (!Prepare(t, dst, src, rop, dst.state.brush)) return true;
  // Shrinking drops pixels; BLACKONWHITE keeps black ones by ANDing what is dropped,
  // WHITEONBLACK keeps white ones by ORing, the other modes just drop.
  int mode = dst.state.stretchMode;
  bool combineAnd = mode == BLACKONWHITE, combineOr = mode == WHITEONBLACK;
  bool combine = combineAnd || combineOr;
  int dx0 = dst.ToCanvasX(x), dy0 = dst.ToCanvasY(y);
  AxisMap cols = MapAxis(w, src->ToCanvasX(sx), sw, mirrorX, combine, t.src.width);
  AxisMap rows = MapAxis(h, src->ToCanvasY(sy), sh, mirrorY, combine, t.src.height);
  RECT area{SaturatingAdd(dx0, cols.validLo), SaturatingAdd(dy0, rows.validLo), SaturatingAdd(dx0, cols.validHi),
            SaturatingAdd(dy0, rows.validHi)};
  if (RectEmpty(area)) return true;
  SourceSnapshot snapshot;
  if (t.src.bits == t.dst.bits) {
    int top = rows.first[rows.validLo], bottom = top;
    for (int i = rows.validLo; i < rows.validHi; ++i) {
      top = std::min(top, rows.first[i]);
      bottom = std::max(bottom, rows.first[i] + rows.count[i]);
    }
    snapshot.Take(t.src, top, bottom);
  }
  t.Reserve(w);
  std::vector<uint32_t> accumulator(std::min(w, t.dst.width));
  std::optional<EnlargedRowGather> enlarged;  // for the clip rectangle at hand
  auto sampleRow = [&](int srcY, int i0, int n, uint32_t* out) {
    if (t.src.monochrome()) {
      const uint8_t* bits = t.src.row8(srcY);
      for (int i = 0; i < n; ++i) {
        int c = i0 + i;
        uint32_t v = (bits[cols.first[c] >> 3] >> (7 - (cols.first[c] & 7))) & 1 ? kWhite : 0;
        for (int k = 1; k < cols.count[c]; ++k) {
          int sxk = cols.first[c] + k;
          uint32_t vk = (bits[sxk >> 3] >> (7 - (sxk & 7))) & 1 ? kWhite : 0;
          v = combineAnd ? (v & vk) : (v | vk);
        }
        out[i] = v;
      }
    } else if (enlarged) {
      enlarged->Gather(t.src.row32(srcY), out);
    } else if (cols.allSingle) {
      const uint32_t* px = t.src.row32(srcY);
      const int* first = cols.first.data() + i0;
      for (int i = 0; i < n; ++i) out[i] = px[first[i]];
    } else {
      const uint32_t* px = t.src.row32(srcY);
      for (int i = 0; i < n; ++i) {
        int c = i0 + i;
        uint32_t v = px[cols.first[c]] & kWhite;
        for (int k = 1; k < cols.count[c]; ++k) {
          uint32_t vk = px[cols.first[c] + k] & kWhite;
          v = combineAnd ? (v & vk) : (v | vk);
        }
        out[i] = v;
      }
    }
  };
  for (const RECT& clip : dst.ClipRects()) {
    RECT r = IntersectRects(area, clip);
    if (RectEmpty(r)) continue;
    int n = r.right - r.left;
    int i0 = r.left - dx0;
    int sampled = -1;  // source row already in nativeBuf (enlarging repeats rows)
    if (cols.enlarging && !t.src.monochrome()) enlarged.emplace(cols.first.data() + i0, n, t.src.width);
    for (int row = r.top; row < r.bottom; ++row) {
      int ri = row - dy0;
      if (rows.count[ri] == 1 && rows.first[ri] == sampled) {
        t.Apply(r.left, row, n, t.FromNative(t.nativeBuf.data(), n));
        continue;
      }
      sampled = rows.count[ri] == 1 ? rows.first[ri] : -1;
      sampleRow(rows.first[ri], i0, n, t.nativeBuf.data());
      for (int k = 1; k < rows.count[ri]; ++k) {
        sampleRow(rows.first[ri] + k, i0, n, accumulator.data());
        for (int i = 0; i < n; ++i)
          t.nativeBuf[i] = combineAnd ? (t.nativeBuf[i] & accumulator[i]) : (t.nativeBuf[i] | accumulator[i]);
      }
      t.Apply(r.left, row, n, t.FromNative(t.nativeBuf.data(), n));
    }
  }
  return true;
}

}  // namespace

static bool FillArea(DcObject& dc, HBRUSH brush, const COLORREF* color, const RECT& area,
                     uint8_t rop) {
  Transfer t;
  if (!Prepare(t, dc, nullptr, DWORD{rop} << 16, brush, color)) return true;
  if (RectEmpty(area)) return true;
  t.Reserve(SaturatingSub(area.right, area.left));
  for (const RECT& clip : dc.ClipRects()) {
    RECT r = IntersectRects(area, clip);
    if (RectEmpty(r)) continue;
    for (int row = r.top; row < r.bottom; ++row) t.Apply(r.left, row, r.right - r.left, nullptr);
  }
  return true;
}

bool FillCanvasRect(DcObject& dc, HBRUSH brush, const RECT& area, uint8_t rop) {
  return FillArea(dc, brush, nullptr, area, rop);
}

bool FillCanvasRectColor(DcObject& dc, COLORREF color, const RECT& area, uint8_t rop) {
  return FillArea(dc, nullptr, &color, area, rop);
}

bool FillWithBrush(DcObject& dc, HBRUSH brush, const RECT& logical, uint8_t rop) {
  if (RopUsesSource(rop)) return false;
  return FillCanvasRect(dc, brush, dc.ToCanvasRect(logical.left, logical.top, logical.right, logical.bottom), rop);
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  DcObject* dst = LookupDc(hdc);
  if (!dst) return FALSE;
  DcObject* src = nullptr;
  if (RopUsesSource(static_cast<uint8_t>(rop >> 16))) {
    src = LookupDc(hdcSrc);
    if (!src) return FALSE;
  }
  return Blit(*dst, x, y, cx, cy, src, x1, y1, rop);
}

BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                       int ySrc, int wSrc, int hSrc, DWORD rop) {
  DcObject* dst = LookupDc(hdcDest);
  if (!dst) return FALSE;
  DcObject* src = nullptr;
  if (RopUsesSource(static_cast<uint8_t>(rop >> 16))) {
    src = LookupDc(hdcSrc);
    if (!src) return FALSE;
  }
  return Stretch(*dst, xDest, yDest, wDest, hDest, src, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DcObject* dc = LookupDc(hdc);
  uint8_t code = static_cast<uint8_t>(rop >> 16);
  if (!dc || RopUsesSource(code)) return FALSE;
  return Blit(*dc, x, y, w, h, nullptr, 0, 0, rop);
}

}  // extern "C"
