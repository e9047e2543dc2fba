// The pointer's shape. Cursors come from LoadCursorA (gdi's icons); a system cursor is shown by
// the display as the host's own pointer of that kind.
#include <optional>

#include "backend/backend.h"
#include "gdi/system_images.h"
#include "user/window_registry.h"

using namespace tallix::win32;

namespace {

HCURSOR g_current = nullptr;
int g_show_count = 0;

// What the display shows for a cursor: the host's own pointer of the same kind for a system
// cursor, the arrow for the kinds the host has none of and for the program's own cursors.
PointerShape ShapeOf(HCURSOR cursor) {
  const std::optional<SystemCursor> system = SystemCursorOf(cursor);
  if (!system) return PointerShape::kArrow;
  switch (*system) {
    case SystemCursor::kIBeam: return PointerShape::kIBeam;
    case SystemCursor::kWait: return PointerShape::kWait;
    case SystemCursor::kCross: return PointerShape::kCross;
    case SystemCursor::kSizeNWSE: return PointerShape::kSizeNWSE;
    case SystemCursor::kSizeNESW: return PointerShape::kSizeNESW;
    case SystemCursor::kSizeWE: return PointerShape::kSizeWE;
    case SystemCursor::kSizeNS: return PointerShape::kSizeNS;
    case SystemCursor::kSizeAll: return PointerShape::kSizeAll;
    case SystemCursor::kNo: return PointerShape::kNo;
    case SystemCursor::kHand: return PointerShape::kHand;
    case SystemCursor::kAppStarting: return PointerShape::kAppStarting;
    case SystemCursor::kArrow:
    case SystemCursor::kUpArrow:
    case SystemCursor::kHelp: return PointerShape::kArrow;
  }
  return PointerShape::kArrow;
}

}  // namespace

extern "C" {

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  HCURSOR old = g_current;
  if (cursor == g_current) return old;
  g_current = cursor;
  CurrentDisplay().SetPointerShape(cursor == nullptr ? PointerShape::kHidden : ShapeOf(cursor));
  return old;
}

HCURSOR WINAPI GetCursor(void) { return g_current; }

int WINAPI ShowCursor(BOOL show) { return show ? ++g_show_count : --g_show_count; }

}  // extern "C"
