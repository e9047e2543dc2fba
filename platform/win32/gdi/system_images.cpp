// Pictures of the system icons and cursors. Shapes are described as coverage functions and
// rendered with 4 x 4 supersampling; the small glyphs on them ("!", "?", "i", "x") are pixel
// patterns scaled up, which keeps them crisp at 32 pixels.
#include "gdi/system_images.h"

#include <array>
#include <cmath>
#include <functional>
#include <string_view>

namespace tallix::win32 {
namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

using Canvas = std::array<std::array<Rgba, kSystemIconSize>, kSystemIconSize>;

// Paints `colour` wherever `inside` covers the pixel, blended by coverage.
void Fill(Canvas &canvas, Rgba colour, const std::function<bool(double, double)> &inside) {
  constexpr int kSamples = 4;
  for (int y = 0; y < kSystemIconSize; ++y) {
    for (int x = 0; x < kSystemIconSize; ++x) {
      int hits = 0;
      // The sixteen sample points lie at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis.
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
      if (hits == 0) continue;
      // With an opaque colour, 8 hits of 16 give 0.5: white over opaque black becomes 128 and
      // alpha stays 255. A translucent colour lowers the cover in proportion.
      double cover = hits / double(kSamples * kSamples) * colour.a / 255.0;
      Rgba &p = canvas[y][x];
      auto mix = [&](uint8_t over, uint8_t under) {
        return static_cast<uint8_t>(std::lround(over * cover + under * (1 - cover)));
      };
      p = {mix(colour.r, p.r), mix(colour.g, p.g), mix(colour.b, p.b),
           static_cast<uint8_t>(std::lround(255 * cover + p.a * (1 - cover)))};
    }
  }
}

// Draws a pattern ('#' set) scaled by `scale`, its top-left at (left, top).
void Pattern(Canvas &canvas, Rgba colour, std::initializer_list<std::string_view> rows, int left,
             int top, int scale) {
  int y = top;
  for (auto row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i] != '#') continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          // Blocks overwrite without blending and are clipped at the canvas edge. The question
          // mark, 5 by 7 cells at scale 3 from 9,6, covers x 9 to 23 and y 6 to 26.
          int px = left + static_cast<int>(i) * scale + dx, py = y + dy;
          if (px >= 0 && py >= 0 && px < kSystemIconSize && py < kSystemIconSize)
            canvas[py][px] = colour;
        }
    }
    y += scale;
  }
}

bool InCircle(double x, double y, double cx, double cy, double r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

constexpr Rgba kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

void Badge(Canvas &c, Rgba fill) {
  // The dark disc is one pixel larger in radius, so a rim of it stays visible. Glyphs have to be
  // drawn after the badge, which would cover them.
  Fill(c, {40, 40, 40, 255}, [](double x, double y) { return InCircle(x, y, 16, 16, 15); });
  Fill(c, fill, [](double x, double y) { return InCircle(x, y, 16, 16, 14); });
}

Canvas DrawIcon(SystemIcon icon) {
  Canvas c{};
  switch (icon) {
    case SystemIcon::kHand:  // error: a red disc with a white cross
      Badge(c, {210, 40, 40, 255});
      Fill(c, kWhite, [](double x, double y) {
        double u = x - 16, v = y - 16;
        // u - v and u + v are near zero along the two diagonals, so each test gives a band about
        // 3.5 pixels thick; the limits of 8 cut off its ends.
        return std::abs(u) < 8 && std::abs(v) < 8 && (std::abs(u - v) < 2.5 || std::abs(u + v) < 2.5);
      });
      break;
    case SystemIcon::kQuestion:  // a blue disc with a white question mark
      Badge(c, {40, 90, 200, 255});
      Pattern(c, kWhite, {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}, 9, 6, 3);
      break;
    case SystemIcon::kExclamation:  // warning: a yellow triangle with a black exclamation mark
      Fill(c, {60, 50, 0, 255}, [](double x, double y) {
        // The half-width grows with the distance below the apex, from 0.8 at y 2 to 15.8 at y 30.
        // The yellow triangle reaches only 13 at y 29, so the dark one shows around it as a
        // border.
        return y >= 2 && y <= 30 && std::abs(x - 16) <= (y - 2) * 15.0 / 28 + 0.8;
      });
      Fill(c, {250, 205, 30, 255}, [](double x, double y) {
        return y >= 4 && y <= 29 && std::abs(x - 16) <= (y - 4) * 13.0 / 25;
      });
      Pattern(c, kBlack, {"##", "##", "##", "##", "##", "..", "##"}, 14, 11, 2);
      Pattern(c, kBlack, {"##", "##"}, 14, 23, 1);
      break;
    case SystemIcon::kAsterisk:  // information: a blue disc with a white "i"
      Badge(c, {40, 90, 200, 255});
      Pattern(c, kWhite, {"#", ".", "#", "#", "#", "#", "#"}, 14, 6, 3);
      Pattern(c, kWhite, {"#"}, 17, 6, 3);
      break;
    case SystemIcon::kShield:  // blue and gold quarters
      Fill(c, {30, 60, 150, 255}, [](double x, double y) {
        // The sides run straight down to y 17 and then close to a point: the lower limit is 30 in
        // the middle and 20.4 at 12 pixels out.
        return y >= 3 && (y < 17 ? std::abs(x - 16) < 12 : InCircle(x, y, 16, 12, 18) && std::abs(x - 16) < 12 && y < 30 - std::abs(x - 16) * 0.8);
      });
      Fill(c, {240, 190, 40, 255}, [](double x, double y) {
        // Equal comparisons pick the upper-left and lower-right quarters; the other two keep the
        // blue beneath.
        return ((x < 16) == (y < 16)) && y >= 5 && std::abs(x - 16) < 10 && y < 28 - std::abs(x - 16) * 0.8;
      });
      break;
    default:  // application and Windows logo: a plain window
      // Goes first, because the later fills leave parts of it showing: a one-pixel frame, and row
      // 9 between the blue bar and the white area.
      Fill(c, {60, 60, 60, 255}, [](double x, double y) { return x >= 2 && x < 30 && y >= 4 && y < 28; });
      Fill(c, kWhite, [](double x, double y) { return x >= 3 && x < 29 && y >= 10 && y < 27; });
      Fill(c, {40, 90, 200, 255}, [](double x, double y) { return x >= 3 && x < 29 && y >= 5 && y < 9; });
      break;
  }
  return c;
}

struct CursorPicture {
  Canvas canvas{};
  // The arrow keeps the default 0,0, which is the tip of its pattern.
  uint16_t hotX = 0, hotY = 0;
};

CursorPicture DrawCursor(SystemCursor cursor) {
  CursorPicture p;
  switch (cursor) {
    case SystemCursor::kIBeam:
      Pattern(p.canvas, kBlack, {"###.###", "...#...", "...#...", "...#...", "...#...", "...#...",
                                 "...#...", "...#...", "...#...", "...#...", "...#...", "...#...",
                                 "...#...", "...#...", "...#...", "###.###"}, 12, 8, 1);
      // The stem is column 3 of a pattern placed at x 12, hence 15; the 16 rows start at y 8, so
      // 16 is halfway down.
      p.hotX = 15;
      p.hotY = 16;
      break;
    case SystemCursor::kCross:
      Fill(p.canvas, kBlack, [](double x, double y) {
        // Each arm is one unit thick around 16, so it covers half of pixels 15 and 16. Their alpha
        // rounds from 127.5 up to 128, just enough for EncodeImage's mask to count them as opaque;
        // a thinner arm would be marked as see-through.
        return (std::abs(x - 16) < 0.5 && std::abs(y - 16) < 10) || (std::abs(y - 16) < 0.5 && std::abs(x - 16) < 10);
      });
      p.hotX = p.hotY = 16;
      break;
    default:  // the arrow; kinds without a picture of their own show it too
      Pattern(p.canvas, kBlack, {"#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#",
                                 "#.......#", "#........#", "#.....####", "#..#..#", "#.#.#..#",
                                 "##..#..#", "#....#..#", ".....#..#", "......##"}, 0, 0, 1);
      Pattern(p.canvas, kWhite, {"", "", ".#", ".##", ".###", ".####", ".#####", ".######",
                                 ".#######", ".########", ".#####", ".##.##", ".#..##", "....##",
                                 ".....##", "......##"}, 0, 0, 1);
      break;
  }
  return p;
}

// The icon image format: BITMAPINFOHEADER with the height doubled for the mask, bottom-up
// BGRA rows, then the AND mask (1 where the screen shows through).
std::vector<BYTE> EncodeImage(const Canvas &c) {
  constexpr int n = kSystemIconSize;
  std::vector<BYTE> out;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
  };
  // Mask rows are padded to 32 bits: 32 pixels take 4 bytes, 33 would take 8.
  constexpr uint32_t mask_stride = (n + 31) / 32 * 4;
  put32(40);
  put32(n);
  put32(2 * n);
  put16(1);
  put16(32);
  put32(0);
  // Colour rows need no padding at 4 bytes a pixel. For 32 by 32 pixels this is 4096 + 128 = 4224.
  put32(n * n * 4 + mask_stride * n);
  for (int i = 0; i < 4; ++i) put32(0);
  for (int y = n - 1; y >= 0; --y)
    for (int x = 0; x < n; ++x) {
      const Rgba &p = c[y][x];
      out.insert(out.end(), {p.b, p.g, p.r, p.a});
    }
  for (int y = n - 1; y >= 0; --y) {
    std::array<BYTE, mask_stride> bits{};
    for (int x = 0; x < n; ++x)
      if (c[y][x].a < 128) bits[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    out.insert(out.end(), bits.begin(), bits.end());
  }
  return out;
}

std::optional<SystemIcon> KnownIcon(uint16_t ordinal) {
  // Accepts the whole range, so DrawIcon's default case also serves any value in it without a case
  // of its own.
  if (ordinal < static_cast<uint16_t>(SystemIcon::kApplication) || ordinal > static_cast<uint16_t>(SystemIcon::kShield)) {
    return std::nullopt;
  }
  return static_cast<SystemIcon>(ordinal);
}

std::optional<SystemCursor> KnownCursor(uint16_t ordinal) {
  constexpr SystemCursor kAll[] = {
      SystemCursor::kArrow,  SystemCursor::kIBeam,    SystemCursor::kWait,     SystemCursor::kCross,
      SystemCursor::kUpArrow, SystemCursor::kSizeNWSE, SystemCursor::kSizeNESW, SystemCursor::kSizeWE,
      SystemCursor::kSizeNS, SystemCursor::kSizeAll,  SystemCursor::kNo,       SystemCursor::kHand,
      SystemCursor::kAppStarting, SystemCursor::kHelp,
  };
  // Matched one by one, so an ordinal between two listed kinds is refused.
  for (SystemCursor cursor : kAll) {
    if (static_cast<uint16_t>(cursor) == ordinal) return cursor;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<BYTE>> SystemIconImage(uint16_t ordinal) {
  const std::optional<SystemIcon> icon = KnownIcon(ordinal);
  if (!icon) return std::nullopt;
  return EncodeImage(DrawIcon(*icon));
}

std::optional<std::vector<BYTE>> SystemCursorImage(uint16_t ordinal) {
  const std::optional<SystemCursor> cursor = KnownCursor(ordinal);
  if (!cursor) return std::nullopt;
  CursorPicture p = DrawCursor(*cursor);
  // The hot spot precedes the image as two 16-bit values, low byte first: the I-beam's data starts
  // 15, 0, 16, 0.
  std::vector<BYTE> out{static_cast<BYTE>(p.hotX), static_cast<BYTE>(p.hotX >> 8),
                        static_cast<BYTE>(p.hotY), static_cast<BYTE>(p.hotY >> 8)};
  auto image = EncodeImage(p.canvas);
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

}  // namespace tallix::win32
