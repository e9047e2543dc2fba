// Brushes, pens, stock objects and the system colours.
#include "gdi/drawing_objects.h"

#include "gdi/bitmap.h"
#include "gdi/font.h"

#include <cstring>

namespace tallix::win32 {

// Makes GDI brushes and pens, and hands out shared stock objects and system colours. The Create
// functions check their arguments, fill a BrushObject or PenObject and register it to get a
// handle; arguments they refuse give null. Stock objects go through RegisterStockGdiObject or
// NewFont instead, and are built together the first time Stock() runs, then kept for the rest of
// the process. GetSysColor reads its constant table directly and needs none of that set-up.
const std::array<std::array<uint8_t, 8>, 6> kHatchPatterns = {{
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL (top left to bottom right)
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
}};

namespace {

// Windows 10's default scheme, which is what today's users see as "Windows colours"; the
// classic grey face (0xC0C0C0) would make our dialogs look older than the platform they copy.
constexpr COLORREF kSysColors[31] = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25, unused by Windows
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(51, 153, 255),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

// Both arrays start as nulls, so a slot that Stock() does not fill reads as a null handle. DC_PEN
// is the highest stock number, hence the + 1.
struct StockObjects {
  HGDIOBJ objects[DC_PEN + 1] = {};
  HBRUSH sysColorBrushes[31] = {};
};

HGDIOBJ StockBrush(COLORREF color, UINT style = BS_SOLID) {
  auto brush = std::make_unique<BrushObject>();
  brush->log = LOGBRUSH{style, color, 0};
  return RegisterStockGdiObject(std::move(brush));
}

HGDIOBJ StockPen(COLORREF color, UINT style = PS_SOLID) {
  auto pen = std::make_unique<PenObject>();
  pen->log = LOGPEN{style, {1, 0}, color};
  return RegisterStockGdiObject(std::move(pen));
}

// A positive height asks for the whole character cell, a negative one for the glyph height without
// internal leading: 16 and -12 below are different kinds of measure.
HGDIOBJ StockFont(LONG height, LONG weight, BYTE pitch, const char* face) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWeight = weight;
  log.lfCharSet = GB2312_CHARSET;
  log.lfPitchAndFamily = pitch;
  // Copies at most LF_FACESIZE - 1 bytes into a zeroed structure, so the name stays terminated
  // even when it is cut.
  std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return NewFont(log, true);
}

// The static's initialiser runs once, even if several threads arrive together. Nothing called from
// inside it may come back to Stock(), because re-entering a static that is still being initialised
// is undefined.
StockObjects& Stock() {
  static StockObjects* stock = [] {
    auto* s = new StockObjects();
    s->objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
    s->objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
    s->objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
    s->objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
    s->objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
    s->objects[NULL_BRUSH] = StockBrush(0, BS_NULL);
    s->objects[WHITE_PEN] = StockPen(RGB(255, 255, 255));
    s->objects[BLACK_PEN] = StockPen(RGB(0, 0, 0));
    s->objects[NULL_PEN] = StockPen(0, PS_NULL);
    // "宋体" in code page 936: the face every Chinese Windows dialog uses.
    const char* song = "\xCB\xCE\xCC\xE5";
    s->objects[OEM_FIXED_FONT] = StockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, song);
    s->objects[ANSI_FIXED_FONT] = StockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, song);
    s->objects[ANSI_VAR_FONT] = StockFont(-12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, song);
    s->objects[SYSTEM_FONT] = StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    s->objects[DEVICE_DEFAULT_FONT] = StockFont(16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, song);
    s->objects[SYSTEM_FIXED_FONT] = StockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, song);
    s->objects[DEFAULT_GUI_FONT] = StockFont(-12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, song);
    auto dcBrush = std::make_unique<BrushObject>();
    // The colour is left out of the log here; the flag marks the object as taking it from the
    // device context.
    dcBrush->followsDcColor = true;
    s->objects[DC_BRUSH] = RegisterStockGdiObject(std::move(dcBrush));
    auto dcPen = std::make_unique<PenObject>();
    dcPen->followsDcColor = true;
    s->objects[DC_PEN] = RegisterStockGdiObject(std::move(dcPen));
    // Brush i is made from colour i, so GetSysColorBrush and GetSysColor agree for every index
    // from 0 to 30.
    for (int i = 0; i < 31; ++i) s->sysColorBrushes[i] = static_cast<HBRUSH>(StockBrush(kSysColors[i]));
    return s;
  }();
  return *stock;
}

HBRUSH NewBrush(std::unique_ptr<BrushObject> brush) {
  return static_cast<HBRUSH>(RegisterGdiObject(std::move(brush)));
}

}  // namespace

// Forces the set-up now rather than at the first lookup; repeated calls do nothing more.
void EnsureStockObjects() { (void)Stock(); }

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int i) {
  // The number 9 is a gap in the Windows list of stock objects.
  if (i < 0 || i > DC_PEN || i == 9) return nullptr;
  return Stock().objects[i];
}

DWORD WINAPI GetSysColor(int index) {
  // An index out of range gives 0, which is also black, so the result alone cannot show the
  // failure; GetSysColorBrush returns null instead.
  return index >= 0 && index < 31 ? kSysColors[index] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  return index >= 0 && index < 31 ? Stock().sysColorBrushes[index] : nullptr;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<BrushObject>();
  // The mask keeps the red, green and blue bytes and drops the top one: 0x02FF8040 is stored as
  // 0xFF8040.
  brush->log = LOGBRUSH{BS_SOLID, color & 0xFFFFFF, 0};
  return NewBrush(std::move(brush));
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
  // Keeps the stored hatch within the six rows of kHatchPatterns.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto brush = std::make_unique<BrushObject>();
  brush->log = LOGBRUSH{BS_HATCHED, color & 0xFFFFFF, static_cast<ULONG_PTR>(hatch)};
  return NewBrush(std::move(brush));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP handle) {
  auto* bitmap = LookupGdi<BitmapObject>(handle);
  if (!bitmap) return nullptr;
  auto brush = std::make_unique<BrushObject>();
  brush->log = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(handle)};
  brush->patternWidth = bitmap->width();
  brush->patternHeight = bitmap->height();
  brush->patternMonochrome = bitmap->monochrome();
  // The pixels are copied, so later drawing on the bitmap does not change this pattern. Rows lie
  // end to end from y = 0: with a width of 8, pixel (3, 2) lands at 2 * 8 + 3 = 19.
  brush->pattern.resize(std::size_t(bitmap->width()) * bitmap->height());
  for (int y = 0; y < bitmap->height(); ++y)
    for (int x = 0; x < bitmap->width(); ++x)
      brush->pattern[std::size_t(y) * bitmap->width() + x] = bitmap->Get(x, y);
  return NewBrush(std::move(brush));
}

// Delegates so that the range checks and colour masking also apply here. The meaning of lbHatch
// depends on the style: a hatch number for BS_HATCHED, a bitmap handle for BS_PATTERN.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* log) {
  if (!log) return nullptr;
  switch (log->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(log->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(log->lbHatch), log->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(log->lbHatch));
    case BS_NULL: {
      auto brush = std::make_unique<BrushObject>();
      brush->log = LOGBRUSH{BS_NULL, 0, 0};
      return NewBrush(std::move(brush));
    }
    default: return nullptr;
  }
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  auto pen = std::make_unique<PenObject>();
  // Widths below 1 become 1, so 0 and -3 both give a one-pixel pen. The width is a POINT of which
  // only x is used.
  pen->log = LOGPEN{static_cast<UINT>(style), {width < 1 ? 1 : width, 0}, color & 0xFFFFFF};
  return static_cast<HPEN>(RegisterGdiObject(std::move(pen)));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* log) {
  return log ? CreatePen(static_cast<int>(log->lopnStyle), log->lopnWidth.x, log->lopnColor) : nullptr;
}

}  // extern "C"
