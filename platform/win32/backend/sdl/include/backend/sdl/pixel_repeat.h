// Enlarging a window's pixels for the screen by a whole factor, each pixel repeated in a
// square (nearest neighbour): sharp edges, exact colours, and a pointer position maps back to
// exactly one picture pixel by division.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gdi/surface_dc.h"

namespace tallix::win32 {

// Target memory of 32-bit pixels, rows `stride` pixels apart.
struct RepeatTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Writes `rect` (source coordinates) of `source` into `target` at `scale` times its size:
// target pixel (x, y) takes source pixel (x / scale, y / scale). The rectangle is first cut to
// what both hold; returns the target rectangle written (empty when nothing was).
RECT RepeatPixels(const PixelSurface& source, const RECT& rect, int scale, const RepeatTarget& target);

}  // namespace tallix::win32
