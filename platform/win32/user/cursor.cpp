// The pointer's shape. Cursors come from the resources area (LoadCursorA); a system cursor is
// shown by the display as the host's own pointer of that kind.
#include "backend/backend.h"
#include "gdi/system_images.h"
#include "user/window_registry.h"

using namespace tallix::win32;

namespace {

HCURSOR g_current = nullptr;
int g_show_count = 0;

}  // namespace

extern "C" {

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  HCURSOR old = g_current;
  if (cursor == g_current) return old;
  g_current = cursor;
  if (cursor == nullptr) {
    CurrentDisplay().SetCursorShape(nullptr);
  } else if (auto ordinal = SystemCursorOrdinal(cursor)) {
    CurrentDisplay().SetCursorShape(MAKEINTRESOURCEA(*ordinal));
  } else {
    CurrentDisplay().SetCursorShape(IDC_ARROW);  // application cursors show as the arrow
  }
  return old;
}

HCURSOR WINAPI GetCursor(void) { return g_current; }

int WINAPI ShowCursor(BOOL show) { return show ? ++g_show_count : --g_show_count; }

}  // extern "C"
