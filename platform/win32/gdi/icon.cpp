// Icon files, icon resources and drawing icons.
#include "gdi/icon.h"

#include "gdi/bitmap.h"
#include "gdi/dc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tallix::win32 {
namespace {

// Both readers assemble little-endian values byte by byte, so `p` needs no alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned before the shift, because 0x80 or more moved up by 24 does
// not fit a signed int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

bool IsPng(const uint8_t* data, std::size_t size) {
  return size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
}

IconObject* LookupIcon(HICON h) { return LookupGdi<IconObject>(h); }

HICON Register(std::unique_ptr<IconObject> icon) {
  return static_cast<HICON>(RegisterGdiObject(std::move(icon)));
}

}  // namespace

// Scales by nearest neighbour while copying the image into a new registered icon. A size of zero
// or less takes the image's own, and a side above 1024 gives null.
HICON NewIcon(const DecodedImage& image, int cx, int cy, bool isIcon, POINT hotspot) {
  int w = cx > 0 ? cx : image.width, h = cy > 0 ? cy : image.height;
  if (w <= 0 || h <= 0 || w > 1024 || h > 1024 || !image.pixels) return nullptr;
  auto icon = std::make_unique<IconObject>();
  icon->width = w;
  icon->height = h;
  icon->isIcon = isIcon;
  icon->hotspot = hotspot;
  icon->color.resize(std::size_t(w) * h);
  icon->mask.resize(std::size_t(w) * h);
  // An empty alpha array is how DrawIconPixels knows to use the mask instead of blending.
  if (image.alpha) icon->alpha.resize(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    // Rounds down, so the source row stays inside the image: 16 rows drawn as 32 map y = 31 to 31
    // * 16 / 32 = 15.
    int sy = static_cast<int>(int64_t{y} * image.height / h);
    for (int x = 0; x < w; ++x) {
      int sx = static_cast<int>(int64_t{x} * image.width / w);
      std::size_t s = std::size_t(sy) * image.width + sx, d = std::size_t(y) * w + x;
      icon->color[d] = image.pixels[s] & 0xFFFFFF;
      // An image without an AND mask becomes opaque throughout, since mask 0 means the icon covers
      // the pixel.
      icon->mask[d] = image.andMask ? image.andMask[s] : 0;
      if (image.alpha) icon->alpha[d] = image.alpha[s];
    }
  }
  return Register(std::move(icon));
}

// Returns the index of the lowest score, or -1 for an empty list. On equal scores the earlier
// entry stays.
int PickIconEntry(const std::vector<IconDirectoryEntry>& entries, int cx, int cy) {
  if (cx <= 0) cx = kDefaultIconSize;
  if (cy <= 0) cy = kDefaultIconSize;
  int best = -1;
  long bestScore = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const IconDirectoryEntry& e = entries[i];
    // Distance in size first; a larger image scales down better than a smaller one scales up.
    long distance = std::labs(long(e.width) - cx) + std::labs(long(e.height) - cy);
    long penalty = (e.width < cx || e.height < cy) ? 1 : 0;
    // Colour depth takes off at most 32, less than one step of 64, so it only decides between
    // entries equal in distance and penalty. For a wanted 32x32 at 32 bits, 48x48 scores (32 * 2 +
    // 0) * 64 - 32 = 4064 and beats 16x16 with 4128.
    long score = (distance * 2 + penalty) * 64 - std::min(e.bitCount, 32);
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

// Expects a 6-byte header (zero, type 1 or 2, count) followed by 16-byte entries. Unusable entries
// are skipped one by one; the result is empty only when no entry decodes.
std::optional<DecodedImage> DecodeIcoFile(const uint8_t* data, std::size_t size, int cx, int cy) {
  if (!data || size < 6 || U16(data) != 0 || (U16(data + 2) != 1 && U16(data + 2) != 2)) return std::nullopt;
  std::size_t count = U16(data + 4);
  if (count == 0 || size < 6 + 16 * count) return std::nullopt;
  std::vector<IconDirectoryEntry> entries;
  std::vector<std::pair<uint32_t, uint32_t>> places;  // offset, size
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + 16 * i;
    uint32_t bytes = U32(e + 8), offset = U32(e + 12);
    // `offset` is tested first so that `size - offset` cannot wrap, and the sum of two file values
    // is never formed. With size 100 and offset 90, an entry of 20 bytes fails because only 10
    // remain.
    if (offset > size || bytes > size - offset || bytes < 40) continue;
    if (IsPng(data + offset, bytes)) continue;  // PNG-compressed images are not supported
    // The directory's bit count is often 0; the image header knows better.
    int bpp = U16(e + 6);
    if (bpp == 0 && bytes >= 16) bpp = U16(data + offset + 14);
    // Width and height are single bytes in the directory, where 0 stands for 256.
    entries.push_back(IconDirectoryEntry{e[0] ? e[0] : 256, e[1] ? e[1] : 256, bpp});
    // `places` runs parallel to `entries`, so a picked index fits both and every removal must be
    // made in both.
    places.emplace_back(offset, bytes);
  }
  // Try the best entry first, then the others, so that one broken image does not lose the file.
  while (!entries.empty()) {
    int pick = PickIconEntry(entries, cx, cy);
    auto image = DecodeIconDib(data + places[pick].first, places[pick].second);
    if (image) return image;
    entries.erase(entries.begin() + pick);
    places.erase(places.begin() + pick);
  }
  return std::nullopt;
}

}  // namespace tallix::win32

using namespace tallix::win32;

namespace {

// Draws `icon` scaled to w x h at canvas (x, y) of `dc`. DI_MASK ANDs the mask, DI_IMAGE
// XORs (or copies, without DI_MASK) the colour image; both together give the classic
// transparent icon; an image with alpha is blended instead.
void DrawIconPixels(DcObject& dc, const IconObject& icon, int x, int y, int w, int h, UINT flags) {
  Canvas canvas = dc.canvas();
  if (!canvas.bits) return;
  bool useMask = flags & DI_MASK, useImage = flags & DI_IMAGE;
  bool blend = useMask && useImage && !icon.alpha.empty();
  for (const RECT& clip : dc.ClipRects()) {
    // Clipping to the icon's rectangle keeps `px - x` below `w` and `py - y` below `h`, so the
    // source indices stay in range. An empty rectangle skips the divisions altogether.
    RECT r = IntersectRects(clip, RECT{x, y, SaturatingAdd(x, w), SaturatingAdd(y, h)});
    for (int py = r.top; py < r.bottom; ++py) {
      int sy = static_cast<int>(int64_t{py - y} * icon.height / h);
      for (int px = r.left; px < r.right; ++px) {
        int sx = static_cast<int>(int64_t{px - x} * icon.width / w);
        std::size_t s = std::size_t(sy) * icon.width + sx;
        uint32_t d = canvas.Get(px, py);
        uint32_t c = icon.color[s];
        uint32_t out = d;
        if (blend) {
          unsigned a = icon.alpha[s];
          out = 0;
          for (int shift = 0; shift <= 16; shift += 8) {
            unsigned dv = (d >> shift) & 0xFF, cv = (c >> shift) & 0xFF;
            // Adding 127 rounds to the nearest value: colour 255 over 0 at alpha 128 gives (32640
            // + 127) / 255 = 128. Alpha 0 leaves the destination and 255 gives the icon's colour.
            out |= ((cv * a + dv * (255 - a) + 127) / 255) << shift;
          }
        } else {
          // Mask 0 clears the destination, so the XOR below yields the icon's colour. Mask 1 keeps
          // it, so colour 0 is transparent and 0xFFFFFF inverts what is there.
          if (useMask) out = icon.mask[s] ? out : 0;
          if (useImage) out = useMask ? (out ^ c) : c;
        }
        canvas.Set(px, py, canvas.monochrome() ? PixelToMono(out) : out);
      }
    }
  }
}

// The new bitmap belongs to the caller. If its lookup fails, the handle is returned without any
// pixels copied.
HBITMAP BitmapFromPixels(int w, int h, const std::vector<uint32_t>& pixels) {
  HBITMAP b = NewBitmap(w, h, 32);
  if (auto* bm = LookupGdi<BitmapObject>(b))
    for (int y = 0; y < h; ++y) std::memcpy(bm->mutableRow32(y), pixels.data() + std::size_t(y) * w, 4 * std::size_t(w));
  return b;
}

}  // namespace

extern "C" {

// `dir` must hold 6 + 14 * count bytes; CreateIconFromResources checks that before calling. The
// answer is a resource id, with 0 for failure.
int WINAPI LookupIconIdFromDirectoryEx(PBYTE dir, BOOL isIcon, int cx, int cy, UINT flags) {
  // The directory's size is not passed in, as on Windows: callers hand over resource data.
  if (!dir || U16(dir) != 0 || (U16(dir + 2) != 1 && U16(dir + 2) != 2)) return 0;
  int count = U16(dir + 4);
  if (count == 0) return 0;
  // Only a zero size is replaced by the default; a given size stands even with LR_DEFAULTSIZE.
  if ((flags & LR_DEFAULTSIZE) || cx == 0) cx = cx ? cx : kDefaultIconSize;
  if ((flags & LR_DEFAULTSIZE) || cy == 0) cy = cy ? cy : kDefaultIconSize;
  std::vector<IconDirectoryEntry> entries;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = dir + 6 + 14 * i;
    if (isIcon) entries.push_back(IconDirectoryEntry{e[0] ? e[0] : 256, e[1] ? e[1] : 256, U16(e + 6)});
    else entries.push_back(IconDirectoryEntry{U16(e), U16(e + 2) / 2, U16(e + 6)});
  }
  int pick = PickIconEntry(entries, cx, cy);
  // No entry was skipped above, so the picked index also addresses the raw directory; the id is
  // the last word of its 14 bytes.
  return pick < 0 ? 0 : U16(dir + 6 + 14 * pick + 12);
}

int WINAPI LookupIconIdFromDirectory(PBYTE dir, BOOL isIcon) {
  return LookupIconIdFromDirectoryEx(dir, isIcon, 0, 0, LR_DEFAULTCOLOR);
}

HICON WINAPI CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL isIcon, DWORD /*version*/, int cx, int cy,
                                      UINT flags) {
  if (!bits) return nullptr;
  POINT hotspot{0, 0};
  if (!isIcon) {  // cursors start with their hot spot
    if (size < 4) return nullptr;
    hotspot = POINT{U16(bits), U16(bits + 2)};
    // Steps over the hot spot so that the decoder starts at the bitmap header.
    bits += 4;
    size -= 4;
  }
  if (IsPng(bits, size)) return nullptr;
  auto image = DecodeIconDib(bits, size);
  if (!image) return nullptr;
  // Without this flag a zero size reaches NewIcon as it is and means the image's own size.
  if (flags & LR_DEFAULTSIZE) {
    if (cx == 0) cx = kDefaultIconSize;
    if (cy == 0) cy = kDefaultIconSize;
  }
  return NewIcon(*image, cx, cy, isIcon, hotspot);
}

HICON WINAPI CreateIconFromResource(PBYTE bits, DWORD size, BOOL isIcon, DWORD version) {
  return CreateIconFromResourceEx(bits, size, isIcon, version, 0, 0, LR_DEFAULTSIZE);
}

// Copies the pixels, so the caller keeps both bitmaps. The icon gets no alpha and is drawn through
// its mask.
HICON WINAPI CreateIconIndirect(PICONINFO info) {
  if (!info) return nullptr;
  auto* maskBitmap = LookupGdi<BitmapObject>(info->hbmMask);
  if (!maskBitmap) return nullptr;
  auto* colorBitmap = LookupGdi<BitmapObject>(info->hbmColor);
  int w = maskBitmap->width();
  // Without a colour bitmap the mask is twice as tall: AND mask above, XOR image below.
  int h = colorBitmap ? maskBitmap->height() : maskBitmap->height() / 2;
  if (colorBitmap) {
    // Uses the area common to both bitmaps, so that reads below stay inside each.
    w = std::min(w, colorBitmap->width());
    h = std::min(h, colorBitmap->height());
  }
  if (w <= 0 || h <= 0) return nullptr;
  auto icon = std::make_unique<IconObject>();
  icon->width = w;
  icon->height = h;
  icon->isIcon = info->fIcon != 0;
  icon->hotspot = POINT{LONG(info->xHotspot), LONG(info->yHotspot)};
  icon->color.resize(std::size_t(w) * h);
  icon->mask.resize(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::size_t i = std::size_t(y) * w + x;
      icon->mask[i] = maskBitmap->Get(x, y) ? 1 : 0;
      icon->color[i] = colorBitmap ? colorBitmap->Get(x, y) : maskBitmap->Get(x, y + h);
    }
  return static_cast<HICON>(RegisterGdiObject(std::move(icon)));
}

// Each successful call makes new bitmaps, which the caller has to delete.
BOOL WINAPI GetIconInfo(HICON handle, PICONINFO info) {
  IconObject* icon = LookupIcon(handle);
  if (!icon || !info) return FALSE;
  HBITMAP mask = NewBitmap(icon->width, icon->height, 1);
  auto* m = LookupGdi<BitmapObject>(mask);
  if (!m) return FALSE;
  for (int y = 0; y < icon->height; ++y)
    for (int x = 0; x < icon->width; ++x) m->Set(x, y, icon->mask[std::size_t(y) * icon->width + x] ? 0xFFFFFF : 0);
  info->fIcon = icon->isIcon;
  // Icons report their centre, 16 for a width of 32, whatever hot spot is stored; cursors report
  // the stored one.
  info->xHotspot = icon->isIcon ? DWORD(icon->width / 2) : DWORD(icon->hotspot.x);
  info->yHotspot = icon->isIcon ? DWORD(icon->height / 2) : DWORD(icon->hotspot.y);
  info->hbmMask = mask;
  info->hbmColor = BitmapFromPixels(icon->width, icon->height, icon->color);
  return TRUE;
}

// The copy has its own pixels and handle, so destroying either leaves the other intact.
HICON WINAPI CopyIcon(HICON handle) {
  IconObject* icon = LookupIcon(handle);
  if (!icon) return nullptr;
  auto copy = std::make_unique<IconObject>();
  copy->width = icon->width;
  copy->height = icon->height;
  copy->isIcon = icon->isIcon;
  copy->hotspot = icon->hotspot;
  copy->color = icon->color;
  copy->mask = icon->mask;
  copy->alpha = icon->alpha;
  return static_cast<HICON>(RegisterGdiObject(std::move(copy)));
}

BOOL WINAPI DestroyIcon(HICON handle) { return LookupIcon(handle) && DestroyGdiObject(handle); }

BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT /*step*/, HBRUSH background,
                       UINT flags) {
  DcObject* dc = LookupDc(hdc);
  IconObject* icon = LookupIcon(handle);
  if (!dc || !icon) return FALSE;
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? kDefaultIconSize : icon->width;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? kDefaultIconSize : icon->height;
  if (cx < 0 || cy < 0) return FALSE;
  // With neither mask nor image asked for, both are drawn.
  if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;
  // The background must be filled before the icon, because masking and blending read the pixels
  // already there.
  if (background) {
    RECT r{x, y, SaturatingAdd(x, cx), SaturatingAdd(y, cy)};
    FillRect(hdc, &r, background);
  }
  // Only the origin is converted to canvas coordinates; FillRect above took the unconverted one.
  DrawIconPixels(*dc, *icon, dc->ToCanvasX(x), dc->ToCanvasY(y), cx, cy, flags);
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}

}  // extern "C"
