// A Windows build made without libpng (the launcher's alone, for a disc): no PNG to write, so no
// preview (PreviewAvailable says so first).
#include "host.h"

namespace tallix::check::host {

bool EncodePng(int, int, const std::uint32_t*, PngEffort, std::string*, std::string* error) {
  *error = "no PNG encoder in this build";
  return false;
}

bool WritePng(const std::string&, int, int, const std::uint32_t*, std::string* error) {
  *error = "no PNG writer in this build";
  return false;
}

}  // namespace tallix::check::host
