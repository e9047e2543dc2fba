// Which display the window layer talks to.
#include "backend/backend.h"
#include "backend/headless/headless_display.h"

namespace tallix::win32 {
namespace {
DisplayBackend* g_display = nullptr;
}

DisplayBackend& CurrentDisplay() {
  return g_display != nullptr ? *g_display : HeadlessDisplay::Instance();
}

void SetCurrentDisplay(DisplayBackend* display) { g_display = display; }

}  // namespace tallix::win32
