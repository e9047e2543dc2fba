// Rasterised fonts: a face found through fontconfig, opened with FreeType at one pixel size,
// with its glyphs cached. Faces are shared between fonts by file, size and style, so creating
// the same LOGFONTA twice costs one rasteriser face.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tallix::win32 {

struct Glyph {
  int width = 0;
  int height = 0;
  int left = 0;     // from the pen position to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top row
  int advance = 0;  // pixels to the next pen position
  std::vector<uint8_t> coverage;  // width * height, 0-255
};

class FontFace {
 public:
  ~FontFace();
  const Glyph& GlyphFor(char32_t codepoint);
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int height() const { return ascent_ + descent_; }
  int emPixels() const { return em_; }
  int averageWidth() const { return average_; }
  int maxWidth() const { return max_; }
  bool bold() const { return bold_; }
  bool italic() const { return italic_; }
  const std::string& file() const { return file_; }
  // True when the face has no glyph of its own for `codepoint` (it would draw a box).
  bool Missing(char32_t codepoint) const;

 private:
  friend std::shared_ptr<FontFace> ResolveFontFace(const LOGFONTA& log);
  FontFace() = default;
  void* face_ = nullptr;  // FT_Face
  std::string file_;
  int em_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  int average_ = 0;
  int max_ = 0;
  bool bold_ = false;
  bool italic_ = false;
  bool synthesizeBold_ = false;
  bool synthesizeItalic_ = false;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// The face for a LOGFONTA; never null while any font file is installed or beside the program
// (fontconfig always proposes something), null only when there are no fonts at all.
std::shared_ptr<FontFace> ResolveFontFace(const LOGFONTA& log);

}  // namespace tallix::win32
