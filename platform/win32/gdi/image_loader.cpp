// LoadImageA: bitmaps and icons from files (Windows paths) or from the program's resources,
// turned into device-dependent bitmaps and icons.
#include "gdi/bitmap.h"
#include "gdi/dib_decoder.h"
#include "gdi/icon.h"

#include "kernel/path_mapping.h"
#include "resources/icon_resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace tallix::win32 {
namespace {

// No picture this platform shows comes near this; anything larger is not read at all.
constexpr std::size_t kMaxImageFileBytes = std::size_t{512} << 20;

struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  std::size_t size = 0;
};

std::optional<FileBytes> ReadWholeFile(const char* windowsPath) {
  if (!windowsPath) return std::nullopt;
  std::string native = MapWindowsPathToNative(windowsPath);
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      static_cast<uint64_t>(st.st_size) > kMaxImageFileBytes) {
    ::close(fd);
    return std::nullopt;
  }
  FileBytes file;
  file.size = static_cast<std::size_t>(st.st_size);
  file.data.reset(new (std::nothrow) uint8_t[file.size]);
  std::size_t got = 0;
  while (file.data && got < file.size) {
    ssize_t n = ::read(fd, file.data.get() + got, file.size - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!file.data || got != file.size) return std::nullopt;  // shrank while we read: unreadable
  return file;
}

// A device-dependent bitmap from decoded pixels: monochrome for a black-and-white file or when
// asked, the screen's format otherwise; resampled to cx x cy when those are given.
HBITMAP MakeBitmap(DecodedImage& image, int cx, int cy, UINT flags) {
  int w = cx > 0 ? cx : image.width, h = cy > 0 ? cy : image.height;
  if (!BitmapObject::SizeAcceptable(w, h)) return nullptr;
  bool mono = image.blackAndWhite || (flags & LR_MONOCHROME);
  if (!mono && w == image.width && h == image.height) {
    // The decoder's rows are already the bitmap's rows: adopt them without a copy.
    return static_cast<HBITMAP>(RegisterGdiObject(
        std::make_unique<BitmapObject>(w, h, 32, std::move(image.pixels))));
  }
  HBITMAP handle = NewBitmap(w, h, mono ? 1 : 32);
  auto* bitmap = LookupGdi<BitmapObject>(handle);
  if (!bitmap) return nullptr;
  for (int y = 0; y < h; ++y) {
    int sy = static_cast<int>(int64_t{y} * image.height / h);
    const uint32_t* src = image.pixels.get() + std::size_t(sy) * image.width;
    for (int x = 0; x < w; ++x) {
      uint32_t p = src[static_cast<int>(int64_t{x} * image.width / w)];
      bitmap->Set(x, y, mono ? PixelToMono(p) : p);
    }
  }
  return handle;
}

HANDLE LoadBitmapImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags) {
  std::optional<DecodedImage> image;
  if (flags & LR_LOADFROMFILE) {
    auto file = ReadWholeFile(name);
    if (!file) return nullptr;
    image = DecodeBmpFile(file->data.get(), file->size);
  } else {
    HRSRC info = FindResourceA(reinterpret_cast<HMODULE>(instance), name, RT_BITMAP);
    HGLOBAL data = info ? LoadResource(reinterpret_cast<HMODULE>(instance), info) : nullptr;
    auto* bytes = static_cast<const uint8_t*>(data ? LockResource(data) : nullptr);
    if (!bytes) return nullptr;
    image = DecodePackedDib(bytes, SizeofResource(reinterpret_cast<HMODULE>(instance), info));
  }
  if (!image) return nullptr;
  HBITMAP bitmap = MakeBitmap(*image, cx, cy, flags);
  // The same picture is often loaded many times over (a disc may give every button the same
  // pair): the copies share one set of pixels until one of them is drawn into.
  if (auto* object = LookupGdi<BitmapObject>(bitmap)) object->SharePixels();
  return bitmap;
}

HANDLE LoadIconImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (flags & LR_DEFAULTSIZE) {
    if (cx == 0) cx = kDefaultIconSize;
    if (cy == 0) cy = kDefaultIconSize;
  }
  if (!(flags & LR_LOADFROMFILE))
    return CreateIconFromResources(reinterpret_cast<HMODULE>(instance), name, type == IMAGE_ICON, cx, cy);
  auto file = ReadWholeFile(name);
  if (!file) return nullptr;
  auto image = DecodeIcoFile(file->data.get(), file->size, cx, cy);
  if (!image) return nullptr;
  return NewIcon(*image, cx, cy, type == IMAGE_ICON, POINT{0, 0});
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name || cx < 0 || cy < 0) return nullptr;
  if ((flags & LR_LOADFROMFILE) && IS_INTRESOURCE(name)) return nullptr;
  switch (type) {
    case IMAGE_BITMAP: return LoadBitmapImage(instance, name, cx, cy, flags);
    case IMAGE_ICON:
    case IMAGE_CURSOR: return LoadIconImage(instance, name, type, cx, cy, flags);
    default: return nullptr;
  }
}
