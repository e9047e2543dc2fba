// Feeds arbitrary bytes to the icon file parser and to CreateIconFromResourceEx, drawing
// whatever icon comes out.
#include "gdi/icon.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix::win32;
  if (auto image = DecodeIcoFile(data, size, 0, 0)) {
    HICON icon = NewIcon(*image, 0, 0, true, POINT{0, 0});
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateBitmap(8, 8, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    DrawIconEx(dc, -2, -2, icon, 0, 0, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    DestroyIcon(icon);
  }
  std::vector<uint8_t> copy(data, data + size);  // the API takes a non-const pointer
  if (HICON icon = CreateIconFromResourceEx(copy.data(), DWORD(copy.size()), TRUE, 0x00030000, 0, 0, 0))
    DestroyIcon(icon);
  return 0;
}
