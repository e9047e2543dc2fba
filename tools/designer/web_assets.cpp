/*
 * Finds a built-in page file by exact path, walking the table in order; the result points into
 * that table, so callers must not free it.
 */
#include "web_assets.h"

namespace tallix::designer {

// Defined in the generated web_assets_data.cpp.
extern const WebAsset kWebAssets[];
extern const std::size_t kWebAssetCount;

const WebAsset* FindWebAsset(std::string_view path) {
  if (path == "/") path = "/index.html";
  for (std::size_t i = 0; i < kWebAssetCount; ++i) {
    if (path == kWebAssets[i].path) return &kWebAssets[i];
  }
  return nullptr;
}

}  // namespace tallix::designer
