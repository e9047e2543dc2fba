// System metrics and parameters: the classic Windows values for the frame, caption and
// controls, and the screen from the display (the work area is the whole screen: there is no
// task bar here).
#include "backend/backend.h"
#include "user/window_registry.h"

using namespace tallix::win32;

namespace {

// Answers queries for system metrics, a few system parameters and the double-click time.
// GetSystemMetrics first handles the values that depend on the screen, reading its size from the
// current display on each call, and then searches a constant table of index and value pairs.
// Nothing here is stored or changed at run time, so the calls need no particular order. Window
// creation takes its default tracking limits from these metrics.
struct Metric {
  int index;
  int value;
};

// Values of the Windows classic look at 96 dots per inch.
constexpr Metric kFixedMetrics[] = {
    {SM_CXVSCROLL, 16},   {SM_CYHSCROLL, 16},    {SM_CYCAPTION, 19},   {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},     {SM_CXDLGFRAME, 3},    {SM_CYDLGFRAME, 3},   {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},    {SM_CXICON, 32},       {SM_CYICON, 32},      {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},    {SM_CYMENU, 19},       {SM_MOUSEPRESENT, 1}, {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},   {SM_CXMIN, 112},       {SM_CYMIN, 27},       {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},      {SM_CXFRAME, 4},       {SM_CYFRAME, 4},      {SM_CXMINTRACK, 112},
    {SM_CYMINTRACK, 27},  {SM_CXDOUBLECLK, 4},   {SM_CYDOUBLECLK, 4},  {SM_CXICONSPACING, 75},
    {SM_CYICONSPACING, 75}, {SM_DBCSENABLED, 1}, {SM_CMOUSEBUTTONS, 3}, {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},       {SM_CXSMICON, 16},     {SM_CYSMICON, 16},    {SM_CYSMCAPTION, 15},
    {SM_CXSMSIZE, 12},    {SM_CYSMSIZE, 14},     {SM_CXMENUSIZE, 18},  {SM_CYMENUSIZE, 18},
    {SM_CXMINIMIZED, 160}, {SM_CYMINIMIZED, 24}, {SM_CXDRAG, 4},       {SM_CYDRAG, 4},
    {SM_CXMENUCHECK, 13}, {SM_CYMENUCHECK, 13},  {SM_MOUSEWHEELPRESENT, 1}, {SM_CMONITORS, 1},
    {SM_XVIRTUALSCREEN, 0}, {SM_YVIRTUALSCREEN, 0},
};

constexpr UINT kDoubleClickTimeMs = 500;

}  // namespace

extern "C" {

int WINAPI GetSystemMetrics(int index) {
  SIZE screen = CurrentDisplay().ScreenSize();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXIMIZED:
      return screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXIMIZED:
      return screen.cy;
    case SM_CXFULLSCREEN:
      return screen.cx;
    case SM_CYFULLSCREEN:
      // A screen 600 high gives 581.
      return screen.cy - 19;  // the screen less a caption
    case SM_CXMAXTRACK:
      // The tracking limit is larger than the screen: a width of 800 gives 812.
      return screen.cx + 12;
    case SM_CYMAXTRACK:
      return screen.cy + 12;
    default:
      break;
  }
  for (const Metric& m : kFixedMetrics) {
    if (m.index == index) return m.value;
  }
  // An unknown index gives 0 without setting an error, so a caller can't tell it from a metric
  // whose value is 0, such as SM_XVIRTUALSCREEN.
  return 0;
}

// Answers only the few queries listed. The two unnamed arguments are ignored, so the caller must
// supply a `param` large enough for the result: a RECT for the work area, a UINT for the hover
// values.
BOOL WINAPI SystemParametersInfoA(UINT action, UINT, PVOID param, UINT) {
  switch (action) {
    case SPI_GETWORKAREA: {
      if (param == nullptr) return FALSE;
      SIZE s = CurrentDisplay().ScreenSize();
      *static_cast<RECT*>(param) = RECT{0, 0, s.cx, s.cy};
      return TRUE;
    }
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      if (param == nullptr) return FALSE;
      *static_cast<UINT*>(param) = 4;
      return TRUE;
    case SPI_GETMOUSEHOVERTIME:
      if (param == nullptr) return FALSE;
      *static_cast<UINT*>(param) = 400;
      return TRUE;
    // Other actions, including those that would set something, fail and leave `param` untouched.
    default:
      return FALSE;
  }
}

UINT WINAPI GetDoubleClickTime(void) { return kDoubleClickTimeMs; }

}  // extern "C"
