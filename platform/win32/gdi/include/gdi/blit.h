// The block transfer engine behind BitBlt, StretchBlt, PatBlt and every brush fill.
#pragma once

#include "gdi/dc.h"

namespace tallix::win32 {

// Paints `logical` (DC coordinates, any corner order) with `brush` through ROP3 code `rop`,
// which must not use a source. Clipped like every other drawing call.
bool FillWithBrush(DcObject& dc, HBRUSH brush, const RECT& logical, uint8_t rop);

// Same on a rectangle already in canvas pixels (lines and frames compute their own).
bool FillCanvasRect(DcObject& dc, HBRUSH brush, const RECT& canvasRect, uint8_t rop);

// Same with a solid colour instead of a brush (pens).
bool FillCanvasRectColor(DcObject& dc, COLORREF color, const RECT& canvasRect, uint8_t rop);

}  // namespace tallix::win32
