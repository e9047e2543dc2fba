// What the window layer asks of GDI: device contexts that draw into pixel memory owned by
// someone else (a top-level window's backing store), and a count of live objects for tests.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tallix::win32 {

// Colour pixels as the screen holds them: 32 bits each, 0x00RRGGBB, rows `stride` pixels apart.
struct PixelSurface {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// A DC over `surface`: its logical (0, 0) lies at `origin` in the surface, and nothing outside
// `clip` (surface coordinates) is ever touched. Deleted with DeleteDC or DeleteSurfaceDC.
HDC CreateSurfaceDC(const PixelSurface& surface, POINT origin, const RECT& clip);
// Points an existing surface DC elsewhere (the window moved, was resized or its store reallocated).
void RetargetSurfaceDC(HDC dc, const PixelSurface& surface, POINT origin, const RECT& clip);
void DeleteSurfaceDC(HDC dc);

// The screen's size in pixels, as GetDeviceCaps(HORZRES/VERTRES) reports it (1024 x 768 until
// the window layer says otherwise).
void SetGdiScreenSize(int width, int height);

// Live GDI objects (DCs, bitmaps, brushes, pens, fonts, icons) of this process; stock objects
// excluded. Tests compare it before and after to find leaks.
std::size_t LiveGdiObjectCount();

}  // namespace tallix::win32
