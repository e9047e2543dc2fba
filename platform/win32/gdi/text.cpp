// Text: metrics, extents, TextOutA, ExtTextOutA and DrawTextA. Strings arrive in code page 936
// and become Unicode only here, where glyphs are looked up.
#include "gdi/blit.h"
#include "gdi/font.h"
#include "gdi/font_face.h"

#include "kernel/codepage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tallix::win32 {
namespace {

// Turns code page 936 strings into glyph runs on a device context's canvas and measures them by
// the same rules. Text is first decoded into a vector of characters; measuring, line breaking and
// drawing then work on index ranges of that vector and share one rule for advances, so measured
// and drawn widths agree. The exported functions check their arguments and look up the DC; the two
// output paths behind them place the text, fill its background and leave clipped blending to one
// drawing routine. Font, colours, alignment and pen position come from the DC's state.
struct TextChar {
  char32_t code = 0;
  int byte = 0;       // offset in the caller's string
  bool underline = false;  // a '&' prefix marked it
};

// Joins a surrogate pair into one code point: D840 DC00 gives 0x10000 + (0x40 << 10) + 0 =
// 0x20000. A conversion that yields nothing becomes '?', so the character still takes a place in
// the line.
char32_t DecodeOne(std::string_view piece) {
  std::u16string u = Cp936ToUtf16(piece);
  if (u.empty()) return U'?';
  char32_t c = u[0];
  if (c >= 0xD800 && c < 0xDC00 && u.size() > 1) c = 0x10000 + ((c - 0xD800) << 10) + (u[1] - 0xDC00);
  return c;
}

// A negative length means the text runs to its zero byte. Indices into the result count
// characters, not bytes: after a two-byte character the two part ways, which is why each entry
// keeps its byte offset.
std::vector<TextChar> Decode(const char* text, int length) {
  std::vector<TextChar> out;
  if (!text) return out;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  for (int i = 0; i < length;) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(TextChar{b, i, false});
      ++i;
    } else if (IsCp936LeadByte(b) && i + 1 < length) {
      out.push_back(TextChar{DecodeOne(std::string_view(text + i, 2)), i, false});
      i += 2;
    } else {
      // A lead byte with nothing after it, or a byte that opens no character, uses up one byte
      // only, so decoding resumes at the very next one.
      out.push_back(TextChar{0xFFFD, i, false});
      ++i;
    }
  }
  return out;
}

// The ranges take in CJK punctuation and full-width forms, so LayOut may also break before a
// full-width comma (U+FF0C).
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Falls back to the system font when the DC's font handle does not resolve. The result can still
// be null, so callers test it.
FontObject* CurrentFont(const DcObject& dc) {
  auto* font = LookupGdi<FontObject>(dc.state.font);
  if (!font) font = LookupGdi<FontObject>(GetStockObject(SYSTEM_FONT));
  return font;
}

// The face is resolved on first use and kept in the font object, which holds it; the pointer
// returned is only borrowed. A failed resolve is not remembered, so the next call tries again.
FontFace* FaceOf(const DcObject& dc) {
  FontObject* font = CurrentFont(dc);
  if (!font) return nullptr;
  if (!font->face) font->face = ResolveFontFace(font->log);
  return font->face.get();
}

// Unexpanded tabs, carriage returns and line feeds take the width of a space. DrawRun moves its
// pen by this same value, though it draws no glyph for them.
int Advance(FontFace& face, const TextChar& c, int tabWidth) {
  if (c.code == '\t' && tabWidth > 0) return tabWidth;
  if (c.code == '\t' || c.code == '\r' || c.code == '\n') return face.GlyphFor(U' ').advance;
  return face.GlyphFor(c.code).advance;
}

// Measures the half-open range [from, to). Pass the same tabWidth here as to DrawRun, or
// backgrounds and alignment will not match the drawn text.
int Width(FontFace& face, const std::vector<TextChar>& chars, std::size_t from, std::size_t to,
          int tabWidth = 0) {
  int w = 0;
  for (std::size_t i = from; i < to; ++i) w += Advance(face, chars[i], tabWidth);
  return w;
}

// Blends the glyphs of chars[from, to) with the pen at canvas (x, baseline), inside the DC's
// clip and `limit` (canvas pixels).
void DrawRun(DcObject& dc, FontFace& face, const std::vector<TextChar>& chars, std::size_t from,
             std::size_t to, int x, int baseline, const RECT& limit, bool underlineAll,
             int tabWidth = 0) {
  Canvas canvas = dc.canvas();
  if (!canvas.bits) return;
  std::vector<RECT> clips;
  // The clip rectangles are cut to `limit` once, before any pixel is plotted; if nothing is left,
  // no glyph is looked up.
  for (const RECT& r : dc.ClipRects()) {
    RECT c = IntersectRects(r, limit);
    if (!RectEmpty(c)) clips.push_back(c);
  }
  if (clips.empty()) return;
  uint32_t ink = ColorRefToPixel(dc.state.textColor);
  if (canvas.monochrome()) ink = PixelToMono(ink);
  auto plot = [&](int px, int py, unsigned alpha) {
    if (alpha == 0) return;
    // A flag rather than a write per rectangle: a pixel must be blended once, even if two clip
    // rectangles both held it.
    bool inside = false;
    for (const RECT& c : clips)
      if (px >= c.left && px < c.right && py >= c.top && py < c.bottom) inside = true;
    if (!inside) return;
    if (canvas.monochrome()) {
      // One bit cannot hold a blend, so coverage of at least half sets the pixel and anything less
      // leaves it alone.
      if (alpha >= 128) canvas.Set(px, py, ink);
      return;
    }
    uint32_t d = canvas.row32(py)[px];
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      unsigned dc8 = (d >> shift) & 0xFF, ic = (ink >> shift) & 0xFF;
      // Adding 127 rounds the division to nearest. White ink over black at alpha 128 gives (0 *
      // 127 + 255 * 128 + 127) / 255 = 128.
      unsigned v = (dc8 * (255 - alpha) + ic * alpha + 127) / 255;
      out |= v << shift;
    }
    canvas.row32(py)[px] = out;
  };
  // At least one pixel below the baseline, so a shallow face does not get its underline on the
  // baseline itself: descent 6 gives 3, descent 1 gives 1.
  int underlineY = baseline + std::max(1, face.descent() / 2);
  for (std::size_t i = from; i < to; ++i) {
    const TextChar& c = chars[i];
    int advance = Advance(face, c, tabWidth);
    if (c.code != '\t' && c.code != '\r' && c.code != '\n') {
      const Glyph& g = face.GlyphFor(c.code);
      // `top` counts upwards from the baseline while canvas rows count down: with baseline 20 and
      // top 12 the first glyph row lands on row 8.
      for (int gy = 0; gy < g.height; ++gy)
        for (int gx = 0; gx < g.width; ++gx)
          plot(x + g.left + gx, baseline - g.top + gy, g.coverage[std::size_t(gy) * g.width + gx]);
    }
    if (underlineAll || c.underline)
      for (int ux = 0; ux < advance; ++ux) plot(x + ux, underlineY, 255);
    x += advance;
  }
}

// Takes canvas pixels, so callers convert logical coordinates first.
void FillBackground(DcObject& dc, const RECT& canvasRect) {
  FillCanvasRectColor(dc, dc.state.bkColor, canvasRect, 0xF0);
}

// Wide enough to cut nothing in practice, yet its width of 2^30 still fits in an int, so
// differences of its edges do not overflow.
constexpr RECT kNoLimit{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};

bool TextOutImpl(DcObject& dc, int x, int y, UINT options, const RECT* rect, const char* text, int length) {
  FontFace* face = FaceOf(dc);
  std::vector<TextChar> chars = Decode(text, length);
  RECT limit = kNoLimit;
  if (rect) {
    RECT r = dc.ToCanvasRect(rect->left, rect->top, rect->right, rect->bottom);
    // Done before the test for empty text below, so a call with no characters can still fill a
    // rectangle.
    if (options & ETO_OPAQUE) FillBackground(dc, r);
    if (options & ETO_CLIPPED) limit = r;
  }
  if (!face || chars.empty()) return true;
  int width = Width(*face, chars, 0, chars.size());
  UINT align = dc.state.textAlign;
  // With TA_UPDATECP the caller's x and y are ignored and the text starts at the DC's current
  // position.
  int px = (align & TA_UPDATECP) ? dc.state.position.x : x;
  int py = (align & TA_UPDATECP) ? dc.state.position.y : y;
  int cx = dc.ToCanvasX(px), cy = dc.ToCanvasY(py);
  // TA_CENTER (6) contains the TA_RIGHT bit (2), so it is compared whole and tested first;
  // otherwise centred text would be taken for right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) cx -= width / 2;
  else if (align & TA_RIGHT) cx -= width;
  // TA_BASELINE (24) likewise contains TA_BOTTOM (8). With cy 100, ascent 12 and descent 4, the
  // baseline is 100 for TA_BASELINE, 96 for TA_BOTTOM and 112 for top alignment.
  int baseline = (align & TA_BASELINE) == TA_BASELINE ? cy
                 : (align & TA_BOTTOM) ? cy - face->descent()
                                       : cy + face->ascent();
  if (dc.state.bkMode == OPAQUE)
    FillBackground(dc, IntersectRects(RECT{cx, baseline - face->ascent(), cx + width, baseline + face->descent()}, limit));
  FontObject* font = CurrentFont(dc);
  DrawRun(dc, *face, chars, 0, chars.size(), cx, baseline, limit, font && font->log.lfUnderline);
  if (align & TA_UPDATECP) {
    // The next call continues where this text ended: from x 100 a width of 40 leaves 140, or 60
    // when right-aligned. Centred text leaves the position as it was.
    if ((align & TA_CENTER) != TA_CENTER) dc.state.position.x += (align & TA_RIGHT) ? -width : width;
  }
  return true;
}

// A range of character indices. The width covers just that range, so trimmed spaces do not shift
// centred or right-aligned lines.
struct Line {
  std::size_t from = 0;
  std::size_t to = 0;  // exclusive, trailing break characters excluded
  int width = 0;
};

// Cuts `chars` into lines: at line feeds (unless single-line), and, with word breaking, before
// a word that would run past `maxWidth`. A break may fall after a space or between any two
// characters one of which is CJK; a Latin word longer than the line stays whole.
std::vector<Line> LayOut(FontFace& face, const std::vector<TextChar>& chars, UINT format, int maxWidth,
                         int tabWidth) {
  // With 10-pixel characters and maxWidth 50, "the cat sat" overflows at index 5; the last break
  // is 4, so the first line is [0, 4), trimmed to [0, 3) with width 30. The next two are [4, 7)
  // and [8, 11).
  std::vector<Line> lines;
  bool single = format & DT_SINGLELINE;
  bool wrap = (format & DT_WORDBREAK) && !single;
  std::size_t start = 0;
  auto pushLine = [&](std::size_t from, std::size_t to) {
    // A carriage return before the line feed is dropped in every mode, trailing spaces only when
    // wrapping.
    std::size_t end = to;
    while (end > from && (chars[end - 1].code == '\r' || (wrap && chars[end - 1].code == ' '))) --end;
    lines.push_back(Line{from, end, Width(face, chars, from, end, tabWidth)});
  };
  while (start <= chars.size()) {
    // In single-line mode line feeds do not end the paragraph; they stay in the line as blank
    // space.
    std::size_t end = start;
    while (end < chars.size() && (single || chars[end].code != '\n')) ++end;
    // chars[start, end) is one paragraph.
    if (!wrap) {
      pushLine(start, end);
    } else {
      std::size_t lineStart = start;
      while (true) {
        int width = 0;
        std::size_t lastBreak = lineStart;  // a position where a new line may begin
        std::size_t i = lineStart;
        for (; i < end; ++i) {
          if (i > lineStart && (chars[i - 1].code == ' ' || IsCjk(chars[i].code) || IsCjk(chars[i - 1].code)))
            lastBreak = i;
          int a = Advance(face, chars[i], tabWidth);
          // A space may run past the edge because pushLine trims it. Requiring i > lineStart puts
          // at least one character on each line, without which a very narrow width would loop
          // forever.
          if (width + a > maxWidth && chars[i].code != ' ' && i > lineStart) break;
          width += a;
        }
        if (i >= end) {
          pushLine(lineStart, end);
          break;
        }
        std::size_t cut = lastBreak > lineStart ? lastBreak : i;
        if (lastBreak == lineStart) {
          // One word wider than the line: keep it whole, break after it.
          cut = i;
          while (cut < end && chars[cut].code != ' ' && !IsCjk(chars[cut].code)) ++cut;
        }
        pushLine(lineStart, cut);
        lineStart = cut;
        while (lineStart < end && chars[lineStart].code == ' ') ++lineStart;
        // Only spaces were left after the cut, so they do not make a line of their own.
        if (lineStart >= end) break;
      }
    }
    if (end >= chars.size()) break;
    start = end + 1;
    // Text ending in a line feed gets a last empty line: "ab" plus a line feed gives [0, 2) and
    // [3, 3).
    if (start == chars.size()) {
      lines.push_back(Line{start, start, 0});
      break;
    }
  }
  return lines;
}

// '&x' underlines x, '&&' is one '&'; the prefix characters themselves disappear.
std::vector<TextChar> ApplyPrefixes(std::vector<TextChar> chars, UINT format) {
  if (format & DT_NOPREFIX) return chars;
  std::vector<TextChar> out;
  out.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].code == '&' && i + 1 < chars.size()) {
      ++i;
      TextChar c = chars[i];
      // "&File" underlines F, while "&&" leaves a plain '&'. DT_HIDEPREFIX still removes the
      // prefix but leaves the mark off.
      c.underline = c.code != '&' && !(format & DT_HIDEPREFIX);
      out.push_back(c);
      continue;
    }
    if (chars[i].code == '&') continue;  // a lone trailing '&'
    out.push_back(chars[i]);
  }
  return out;
}

// Measures or draws, and returns the height in pixels. All lines are laid out before anything is
// painted, so DT_CALCRECT sees the same breaks as a drawing call.
int DrawTextImpl(DcObject& dc, const char* text, int length, RECT* rect, UINT format, int tabChars) {
  FontFace* face = FaceOf(dc);
  if (!face || !rect) return 0;
  std::vector<TextChar> chars = ApplyPrefixes(Decode(text, length), format);
  // A zero width makes Advance treat tabs as spaces. With an average width of 7 and no tab length
  // given, a tab is 7 * 8 = 56 pixels.
  int tabWidth = (format & DT_EXPANDTABS) ? face->averageWidth() * (tabChars > 0 ? tabChars : 8) : 0;
  int lineHeight = face->height();
  int maxWidth = rect->right - rect->left;
  std::vector<Line> lines = LayOut(*face, chars, format, maxWidth, tabWidth);
  // LayOut returns one empty line even for no characters; dropping it makes empty text zero high.
  if (chars.empty()) lines.clear();
  int widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  int total = static_cast<int>(lines.size()) * lineHeight;
  if (format & DT_CALCRECT) {
    if (lines.empty()) {
      rect->right = rect->left;
      rect->bottom = rect->top;
      return 0;
    }
    if (!(format & DT_WORDBREAK) || widest > maxWidth || (format & DT_SINGLELINE)) rect->right = rect->left + widest;
    else rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    // Rectangle 10 to 40 with a line height of 16 gives 10 + (30 - 16) / 2 = 17. Text taller than
    // the rectangle starts above it.
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  RECT canvasRect = dc.ToCanvasRect(rect->left, rect->top, rect->right, rect->bottom);
  RECT limit = (format & DT_NOCLIP) ? kNoLimit : canvasRect;
  FontObject* font = CurrentFont(dc);
  bool underlineAll = font && font->log.lfUnderline;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // A copy, because the ellipsis case below replaces its range and width for this line only.
    Line line = lines[n];
    std::vector<TextChar> shown;
    const std::vector<TextChar>* source = &chars;
    if ((format & DT_END_ELLIPSIS) && line.width > maxWidth) {
      // Cut the line to what fits with "..." after it.
      int dots = face->GlyphFor(U'.').advance * 3;
      std::size_t end = line.from;
      int w = 0;
      while (end < line.to && w + Advance(*face, chars[end], tabWidth) + dots <= maxWidth)
        w += Advance(*face, chars[end++], tabWidth);
      shown.assign(chars.begin() + line.from, chars.begin() + end);
      for (int k = 0; k < 3; ++k) shown.push_back(TextChar{U'.', 0, false});
      source = &shown;
      // The range now indexes `shown`, which starts at 0, so `source` and `line` must change
      // together.
      line = Line{0, shown.size(), w + dots};
    }
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (maxWidth - line.width) / 2;
    else if (format & DT_RIGHT) x = rect->right - line.width;
    int y = top + static_cast<int>(n) * lineHeight;
    int cx = dc.ToCanvasX(x), cy = dc.ToCanvasY(y);
    if (dc.state.bkMode == OPAQUE)
      FillBackground(dc, IntersectRects(RECT{cx, cy, cx + line.width, cy + lineHeight}, limit));
    DrawRun(dc, *face, *source, line.from, line.to, cx, cy + face->ascent(), limit, underlineAll, tabWidth);
  }
  // Measured from the rectangle's top to the bottom of the text: in the example above, 17 - 10 +
  // 16 = 23.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect->top + lineHeight;
  return total;
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !tm) return FALSE;
  FontFace* face = FaceOf(*dc);
  FontObject* font = CurrentFont(*dc);
  if (!face || !font) return FALSE;
  *tm = TEXTMETRICA{};
  tm->tmHeight = face->height();
  tm->tmAscent = face->ascent();
  tm->tmDescent = face->descent();
  // The part of the line height beyond the em square: height 19 with an em of 16 gives 3.
  tm->tmInternalLeading = std::max(0, face->height() - face->emPixels());
  tm->tmExternalLeading = 0;
  tm->tmAveCharWidth = face->averageWidth();
  tm->tmMaxCharWidth = std::max(face->maxWidth(), face->averageWidth());
  tm->tmWeight = face->bold() ? FW_BOLD : FW_NORMAL;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = face->italic() ? 1 : 0;
  // Underline and strike-out come from the requested font, whereas weight and italic above
  // describe the face that was resolved.
  tm->tmUnderlined = font->log.lfUnderline;
  tm->tmStruckOut = font->log.lfStrikeOut;
  // TMPF_FIXED_PITCH set means *variable* pitch; TrueType vector font.
  tm->tmPitchAndFamily = 0x01 | 0x02 | 0x04 | (font->log.lfPitchAndFamily & 0xF0);
  tm->tmCharSet = GB2312_CHARSET;
  return TRUE;
}

// Decode would read a negative length as "up to the zero byte", so it is refused here first. Null
// text is accepted with length 0 and measures 0 wide, one line high.
BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !size || length < 0 || (!text && length > 0)) return FALSE;
  FontFace* face = FaceOf(*dc);
  if (!face) return FALSE;
  std::vector<TextChar> chars = Decode(text, length);
  size->cx = Width(*face, chars, 0, chars.size());
  size->cy = face->height();
  return TRUE;
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  return GetTextExtentPoint32A(hdc, text, length, size);
}

// Without a buffer the result counts the terminator, with one it does not: "Arial" gives 6 for
// null, and size 4 stores "Ari" and returns 3.
int WINAPI GetTextFaceA(HDC hdc, int size, LPSTR out) {
  DcObject* dc = LookupDc(hdc);
  if (!dc) return 0;
  FontObject* font = CurrentFont(*dc);
  if (!font) return 0;
  // Bounded, since a name that fills the whole array has no terminator.
  int n = static_cast<int>(strnlen(font->log.lfFaceName, LF_FACESIZE));
  if (!out) return n + 1;
  if (size <= 0) return 0;
  int copied = std::min(n, size - 1);
  std::memcpy(out, font->log.lfFaceName, copied);
  out[copied] = '\0';
  return copied;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || length < 0 || (!text && length > 0)) return FALSE;
  return TextOutImpl(*dc, x, y, 0, nullptr, text, length);
}

// Null text with length 0 is valid: TextOutImpl then just handles the rectangle.
BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                        const INT* /*dx: the font's own advances are used*/) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || (!text && length > 0)) return FALSE;
  return TextOutImpl(*dc, x, y, options, rect, text, static_cast<int>(length));
}

// Unlike TextOutA, a negative length is allowed and means zero-terminated text.
int WINAPI DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !rect || (!text && length != 0)) return 0;
  return DrawTextImpl(*dc, text, length, rect, format, 0);
}

int WINAPI DrawTextExA(HDC hdc, LPSTR text, int length, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params) {
  DcObject* dc = LookupDc(hdc);
  if (!dc || !rect || (!text && length != 0)) return 0;
  // Margins narrow a copy; the caller's rectangle changes only under DT_CALCRECT.
  RECT r = *rect;
  if (params) {
    r.left += params->iLeftMargin;
    r.right -= params->iRightMargin;
  }
  int tab = params && (format & DT_TABSTOP) ? params->iTabLength : 0;
  int h = DrawTextImpl(*dc, text, length, &r, format & ~DT_MODIFYSTRING, tab);
  if (format & DT_CALCRECT) {
    // The right margin is added back: left 0, both margins 5 and text 40 wide give r.right 45 and
    // a reported right edge of 50.
    rect->right = r.right + (params ? params->iRightMargin : 0);
    rect->bottom = r.bottom;
  }
  if (params) params->uiLengthDrawn = text ? static_cast<UINT>(length < 0 ? std::strlen(text) : length) : 0;
  return h;
}

}  // extern "C"
