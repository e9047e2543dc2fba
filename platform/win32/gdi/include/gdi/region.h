// Region objects (HRGN): a geometry region behind a GDI handle.
#pragma once

#include "gdi/gdi_objects.h"
#include "geometry/region.h"

namespace tallix::win32 {

class RegionObject final : public GdiObject {
 public:
  static constexpr GdiKind kKind = GdiKind::Region;
  RegionObject() : GdiObject(GdiKind::Region) {}
  Region region;
};

// NULLREGION, SIMPLEREGION or COMPLEXREGION, as the region functions answer.
inline int RegionComplexity(const Region& region) {
  if (region.empty()) return NULLREGION;
  return region.IsRectangle() ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace tallix::win32
