// Dialog base units: the average width of the font's Latin letters and the font's height,
// measured the way Windows measures them, so that templates lay out as designed.
#include "dialog/dialog_manager.h"

namespace tallix::win32 {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}  // namespace
// The base units of the system font on the platform the templates were designed for.
constexpr int kFallbackBaseX = 8;
constexpr int kFallbackBaseY = 16;

bool MeasureBaseUnits(HFONT font, int* baseX, int* baseY) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  TEXTMETRICA metrics{};
  const bool ok = GetTextExtentPoint32A(dc, kAlphabet, 52, &extent) && GetTextMetricsA(dc, &metrics) &&
                  extent.cx > 0 && metrics.tmHeight > 0;
  SelectObject(dc, old);
  DeleteDC(dc);
  if (!ok) return false;
  // Half the width of two letters, rounded: the average over 52 letters, to the nearest pixel.
  *baseX = static_cast<int>((extent.cx / 26 + 1) / 2);
  *baseY = static_cast<int>(metrics.tmHeight);
  return true;
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" LONG WINAPI GetDialogBaseUnits(void) {
  static LONG units = 0;
  if (units == 0) {
    int x = 0, y = 0;
    if (!MeasureBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &x, &y)) {
      x = kFallbackBaseX;
      y = kFallbackBaseY;
    }
    units = MAKELONG(x, y);
  }
  return units;
}

extern "C" BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  DialogInfo* info = FindDialog(hDlg);
  if (info == nullptr || lpRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  lpRect->left = MulDiv(lpRect->left, info->baseX, 4);
  lpRect->right = MulDiv(lpRect->right, info->baseX, 4);
  lpRect->top = MulDiv(lpRect->top, info->baseY, 8);
  lpRect->bottom = MulDiv(lpRect->bottom, info->baseY, 8);
  return TRUE;
}
