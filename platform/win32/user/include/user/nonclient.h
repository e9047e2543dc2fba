// The platform's own window frame: how thick it is for a style, what each part answers to
// WM_NCHITTEST, and how it is drawn (frame, caption bar with title and close box).
#pragma once

#include <windows.h>

#include "user/window_registry.h"

namespace tallix::win32 {

struct FrameMetrics {
  int border = 0;   // on every side: the outer frame plus any edge inside it
  int caption = 0;  // height of the caption bar below the top border, 0 for none
};

FrameMetrics FrameMetricsFor(DWORD style, DWORD exStyle);
// The client rectangle for a window rectangle, both in the same coordinates.
RECT ClientRectFor(const RECT& windowRect, DWORD style, DWORD exStyle);

// DefWindowProc's work for these messages.
LRESULT DefaultNcHitTest(Window* w, POINT screen_point);
// `active` chooses the caption colours (WM_NCACTIVATE says which before activation changes).
void DefaultNcPaint(Window* w, bool active);
// The close box's rectangle in window coordinates, empty when there is none.
RECT CloseBoxRect(const Window* w);

}  // namespace tallix::win32
