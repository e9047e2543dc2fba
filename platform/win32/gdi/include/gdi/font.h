// Font objects: the LOGFONTA as asked, and the rasteriser face it resolved to (found through
// fontconfig, loaded once per face and pixel height and shared by every font that asks the same).
#pragma once

#include "gdi/gdi_objects.h"

#include <memory>

namespace tallix::win32 {

class FontFace;  // font_face.h

class FontObject final : public GdiObject {
 public:
  static constexpr GdiKind kKind = GdiKind::Font;
  FontObject() : GdiObject(GdiKind::Font) {}
  LOGFONTA log{};
  std::shared_ptr<FontFace> face;  // resolved on first use
};

HFONT NewFont(const LOGFONTA& log, bool stock);

}  // namespace tallix::win32
