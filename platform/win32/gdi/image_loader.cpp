// LoadImageA: bitmaps and icons from files (Windows paths) or from the program's resources,
// turned into device-dependent bitmaps and icons.
#include "gdi/bitmap.h"
#include "gdi/dib_decoder.h"
#include "gdi/icon.h"
#include "gdi/picture_cache.h"

#include "kernel/path_mapping.h"
#include "kernel/regular_file.h"
#include "gdi/icon_resources.h"

#include <time.h>

#include <cstring>
#include <optional>
#include <string>

namespace tallix::win32 {
namespace {

// No picture this platform shows comes near this; anything larger is not read at all.
constexpr std::size_t kMaxImageFileBytes = std::size_t{512} << 20;

// The file's bytes and version; nullopt for anything but a regular file of a sensible size (a
// named pipe or a device is never opened, so it cannot make the caller wait).
std::optional<RegularFileContent> ReadImageFile(const std::string& nativePath) {
  std::optional<RegularFileContent> file = ReadRegularFile(nativePath, kMaxImageFileBytes);
  if (!file || file->bytes.empty()) return std::nullopt;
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

// The same picture is often loaded many times over (a disc may give every button the same
// pair): the copies share one set of pixels until one of them is drawn into. The bitmap's
// object; null for no bitmap.
BitmapObject* ShareLoaded(HBITMAP bitmap) {
  auto* object = LookupGdi<BitmapObject>(bitmap);
  if (object != nullptr) object->SharePixels();
  return object;
}

HBITMAP LoadBitmapFile(LPCSTR windowsPath, int cx, int cy, UINT flags) {
  if (!windowsPath) return nullptr;
  const std::string nativePath = MapWindowsPathToNative(windowsPath);
  const std::optional<FileVersion> version = RegularFileVersion(nativePath);
  if (!version) return nullptr;
  const PictureCache::Request request{cx, cy, (flags & LR_MONOCHROME) != 0};
  PictureCache& cache = SharedPictureCache();
  if (std::optional<PictureCache::Picture> kept = cache.Find(*version, request)) {
    return static_cast<HBITMAP>(RegisterGdiObject(
        std::make_unique<BitmapObject>(kept->width, kept->height, kept->bitsPerPixel, std::move(kept->pixels))));
  }

  timespec readStart{};
  clock_gettime(CLOCK_REALTIME, &readStart);
  std::optional<RegularFileContent> file = ReadImageFile(nativePath);
  if (!file) return nullptr;
  std::optional<DecodedImage> image =
      DecodeBmpFile(reinterpret_cast<const uint8_t*>(file->bytes.data()), file->bytes.size());
  if (!image) return nullptr;
  HBITMAP bitmap = MakeBitmap(*image, cx, cy, flags);
  if (const BitmapObject* object = ShareLoaded(bitmap)) {
    cache.Keep(file->version, readStart, request,
               {object->width(), object->height(), object->bitsPerPixel(), object->pixelStore()});
  }
  return bitmap;
}

HANDLE LoadBitmapImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags) {
  if (flags & LR_LOADFROMFILE) return LoadBitmapFile(name, cx, cy, flags);
  HRSRC info = FindResourceA(reinterpret_cast<HMODULE>(instance), name, RT_BITMAP);
  HGLOBAL data = info ? LoadResource(reinterpret_cast<HMODULE>(instance), info) : nullptr;
  auto* bytes = static_cast<const uint8_t*>(data ? LockResource(data) : nullptr);
  if (!bytes) return nullptr;
  std::optional<DecodedImage> image =
      DecodePackedDib(bytes, SizeofResource(reinterpret_cast<HMODULE>(instance), info));
  if (!image) return nullptr;
  HBITMAP bitmap = MakeBitmap(*image, cx, cy, flags);
  ShareLoaded(bitmap);
  return bitmap;
}

HANDLE LoadIconImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (flags & LR_DEFAULTSIZE) {
    if (cx == 0) cx = kDefaultIconSize;
    if (cy == 0) cy = kDefaultIconSize;
  }
  if (!(flags & LR_LOADFROMFILE))
    return CreateIconFromResources(reinterpret_cast<HMODULE>(instance), name, type == IMAGE_ICON, cx, cy);
  if (!name) return nullptr;
  auto file = ReadImageFile(MapWindowsPathToNative(name));
  if (!file) return nullptr;
  auto image = DecodeIcoFile(reinterpret_cast<const uint8_t*>(file->bytes.data()), file->bytes.size(), cx, cy);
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
