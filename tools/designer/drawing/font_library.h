// The fonts the designer carries, opened from their files by name (never the system's choice of
// font), and words drawn with them as coverage. One Latin family (DejaVu Sans, regular and bold)
// and one Chinese (WenQuanYi Zen Hei, which has no bold face: its bold is the regular outline
// made thicker by FreeType). A character the chosen font lacks is taken from the Chinese one,
// which holds Latin letters as well.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raster.h"

namespace tallix::drawing {

enum class FontFamily { kLatin, kChinese };

struct FontChoice {
  FontFamily family = FontFamily::kChinese;
  bool bold = false;
  int pixels = 16;  // the size of the em, 6 to 200
  bool operator==(const FontChoice&) const = default;
};

// "dejavu", "dejavu-bold", "zenhei", "zenhei-bold": how a font is named in a recipe.
std::string FontName(const FontChoice& font);
// Fills family and bold from a name of FontName's; false for any other name.
bool ParseFontName(std::string_view name, FontChoice& font);

// The files each font needs, as their packages name them.
std::vector<std::string> FontFileNames();

// Room for what a glyph draws past its advance (a bold stroke, an accent), left and right.
inline constexpr int kWordsMargin = 2;

struct WordsSize {
  int width = 0;   // of the widest line, in whole pixels
  int height = 0;  // every line's height
  int lineHeight = 0;
};

class FontLibrary {
 public:
  // Looks for each file in the folders (UTF-8 paths, on Windows too) in order. null with `error` set when a file is found in
  // none of them, or FreeType cannot open it.
  static std::unique_ptr<FontLibrary> Open(const std::vector<std::string>& folders, std::string* error);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The lines of UTF-8 words as they will be drawn (bad UTF-8 is drawn as U+FFFD, or nothing
  // where no font has it).
  WordsSize Measure(const std::vector<std::string>& lines, const FontChoice& font) const;
  // The lines drawn centred, each on its own line, as a mask of Measure's height and its width
  // with kWordsMargin more on each side: the whole mask, or at most its middle `widest` columns
  // (what a picture can show), which begin at column `*left` of the whole.
  Mask Draw(const std::vector<std::string>& lines, const FontChoice& font, int widest, int* left) const;

  // FreeType's library, for the shapes drawn with its rasteriser.
  void* freetype() const;

 private:
  struct State;
  explicit FontLibrary(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace tallix::drawing
