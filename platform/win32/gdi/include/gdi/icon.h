// Icons: a colour image with an AND mask and, for 32-bit images, per-pixel alpha. Icons are
// USER objects on Windows; they are counted with the GDI objects here so that leak tests see them.
#pragma once

#include "gdi/dib_decoder.h"
#include "gdi/gdi_objects.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tallix::win32 {

class IconObject final : public GdiObject {
 public:
  static constexpr GdiKind kKind = GdiKind::Icon;
  IconObject() : GdiObject(GdiKind::Icon) {}
  int width = 0;
  int height = 0;
  bool isIcon = true;
  POINT hotspot{0, 0};
  std::vector<uint32_t> color;  // 0x00RRGGBB
  std::vector<uint8_t> mask;    // 1 = transparent (AND mask)
  std::vector<uint8_t> alpha;   // empty unless the image had alpha
};

// An icon from a decoded image, resampled to cx x cy when those are non-zero.
HICON NewIcon(const DecodedImage& image, int cx, int cy, bool isIcon, POINT hotspot);

// The size Windows uses for icons when none is asked (SM_CXICON, SM_CYICON).
inline constexpr int kDefaultIconSize = 32;

// Picks the entry of an icon directory closest to cx x cy (0 meaning the default size),
// preferring exact sizes, then the deepest colour; index into `entries` or -1.
struct IconDirectoryEntry {
  int width = 0;
  int height = 0;
  int bitCount = 0;
};
int PickIconEntry(const std::vector<IconDirectoryEntry>& entries, int cx, int cy);

// The best image of a whole .ico file for cx x cy.
std::optional<DecodedImage> DecodeIcoFile(const uint8_t* data, std::size_t size, int cx, int cy);

}  // namespace tallix::win32
