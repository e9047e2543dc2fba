// Brushes and pens: what a DC paints with.
#pragma once

#include "gdi/gdi_objects.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tallix::win32 {

class BrushObject final : public GdiObject {
 public:
  static constexpr GdiKind kKind = GdiKind::Brush;
  BrushObject() : GdiObject(GdiKind::Brush) {}
  LOGBRUSH log{BS_SOLID, 0, 0};
  // BS_PATTERN: a copy of the bitmap's pixels taken at creation (Windows copies too, so the
  // bitmap may be deleted afterwards). Monochrome patterns keep 0/0xFFFFFF and take the DC's
  // text and background colours when used.
  int patternWidth = 0;
  int patternHeight = 0;
  bool patternMonochrome = false;
  std::vector<uint32_t> pattern;
  // The stock DC_BRUSH paints with the DC's brush colour instead of its own.
  bool followsDcColor = false;
};

class PenObject final : public GdiObject {
 public:
  static constexpr GdiKind kKind = GdiKind::Pen;
  PenObject() : GdiObject(GdiKind::Pen) {}
  LOGPEN log{PS_SOLID, {1, 0}, 0};
  bool followsDcColor = false;
};

// The 8x8 hatch patterns, one byte per row, most significant bit leftmost; 1 = hatch colour.
extern const std::array<std::array<uint8_t, 8>, 6> kHatchPatterns;

// Registers the stock objects on first use (idempotent).
void EnsureStockObjects();

}  // namespace tallix::win32
