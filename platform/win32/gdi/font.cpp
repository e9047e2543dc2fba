// Font objects: creation from a LOGFONTA. Resolution to a face happens when text is drawn.
#include "gdi/font.h"

#include <cstring>

namespace tallix::win32 {

// Copies the LOGFONTA, so the caller's structure is not needed afterwards. A stock font is marked
// as such in the object table, where DestroyGdiObject refuses it and it does not count as live.
HFONT NewFont(const LOGFONTA& log, bool stock) {
  auto font = std::make_unique<FontObject>();
  font->log = log;
  // A caller may fill the whole name array without a terminator; this cuts such a name to
  // LF_FACESIZE - 1 characters.
  font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(stock ? RegisterStockGdiObject(std::move(font))
                                  : RegisterGdiObject(std::move(font)));
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* log) { return log ? NewFont(*log, false) : nullptr; }

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR face) {
  // Zeroed first, so a null `face` leaves an empty name, and the copy below, which stops one byte
  // short, stays terminated.
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = static_cast<BYTE>(italic);
  log.lfUnderline = static_cast<BYTE>(underline);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (face) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return NewFont(log, false);
}

}  // extern "C"
