// The shapes of buttons and symbols as coverage masks, drawn by FreeType's own rasteriser from
// outlines in 1/64 pixel: smooth edges from whole-number arithmetic only.
#pragma once

#include "raster.h"

namespace tallix::drawing {

enum class Shape { kRounded, kPill, kRectangle, kPlain };

// A mask of `width` x `height` holding `shape` inset by `inset` pixels on every side (an edge's
// inner face); kPlain covers nothing. `freetype` is FontLibrary::freetype().
Mask ShapeMask(void* freetype, Shape shape, int width, int height, int inset);

// A circle filling the square `size` x `size`, inset by `inset` pixels.
Mask CircleMask(void* freetype, int size, int inset);

// A cross of two bars from corner to corner of the middle of the square, `thickness` pixels
// wide, reaching `reach` pixels from the middle in each direction.
Mask CrossMask(void* freetype, int size, int reach, int thickness);

}  // namespace tallix::drawing
