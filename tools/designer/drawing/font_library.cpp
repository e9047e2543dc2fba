#include "font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tallix::drawing {
namespace {

constexpr const char* kLatinRegularFile = "DejaVuSans.ttf";
constexpr const char* kLatinBoldFile = "DejaVuSans-Bold.ttf";
constexpr const char* kChineseFile = "wqy-zenhei.ttc";
constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 to code points; a byte that does not begin a well-formed sequence is U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool good = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) good = false;
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!good || code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<size_t>(length);
  }
  return out;
}

int Clamp(int pixels) { return std::clamp(pixels, 6, 200); }

// A width in 1/64 pixel as whole pixels, rounded up; held far below int's end, so that the sums
// made with it stay sums (a line of a million glyphs is still only cut, never wrapped round).
int WholePixels(std::int64_t width64) {
  constexpr std::int64_t kWidest = std::int64_t{1} << 28;
  return static_cast<int>(std::min(kWidest, (width64 + 63) >> 6));
}

// Folders are UTF-8 on every system: a narrow path on Windows would be read in the system's code
// page, and FreeType's own file opening is narrow too, so a fonts folder under a Chinese user
// name would not open on an English Windows. The files are read here, through the wide API there.
std::filesystem::path PathOfUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The whole file; false when it cannot be read or is too large to be a font.
bool ReadWhole(const std::filesystem::path& path, std::vector<FT_Byte>* bytes) {
  constexpr std::uintmax_t kLargestFont = 256u << 20;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kLargestFont) return false;
  std::ifstream in(path, std::ios::binary);
  bytes->resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
  return in.gcount() == static_cast<std::streamsize>(size);
}

}  // namespace

struct FontLibrary::State {
  FT_Library library = nullptr;
  FT_Face latin = nullptr;
  FT_Face latinBold = nullptr;
  FT_Face chinese = nullptr;
  // The files' bytes, which FreeType reads from for as long as the faces are open.
  std::vector<FT_Byte> latinBytes, latinBoldBytes, chineseBytes;

  ~State() {
    for (FT_Face face : {latin, latinBold, chinese}) {
      if (face != nullptr) FT_Done_Face(face);
    }
    if (library != nullptr) FT_Done_FreeType(library);
  }

  FT_Face Primary(const FontChoice& font) const {
    if (font.family == FontFamily::kChinese) return chinese;
    return font.bold ? latinBold : latin;
  }
  // Only the Chinese face is made bold by hand: the Latin one has a bold face of its own.
  bool Embolden(FT_Face face, const FontChoice& font) const { return font.bold && face == chinese; }

  struct Glyph {
    FT_Face face = nullptr;
    FT_UInt index = 0;
  };
  Glyph Find(FT_Face primary, char32_t code) const {
    if (const FT_UInt index = FT_Get_Char_Index(primary, code)) return {primary, index};
    if (const FT_UInt index = FT_Get_Char_Index(chinese, code)) return {chinese, index};
    return {primary, 0};
  }

  // Loads the glyph's outline, at the size set, emboldened if asked; its advance in 1/64 pixel.
  bool Load(const Glyph& glyph, bool embolden, int pixels, std::int64_t* advance) const {
    // Outlines only, unhinted: the embedded bitmaps and the hinting would make the drawing
    // depend on more than the outline and FreeType's rasteriser.
    if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    FT_GlyphSlot slot = glyph.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    *advance = slot->advance.x;
    if (embolden) {
      const FT_Pos strength = std::max<FT_Pos>(32, pixels * 64 / 24);
      FT_Outline_Embolden(&slot->outline, strength);
      *advance += strength;
    }
    return true;
  }

  void SetSize(const FontChoice& font) const {
    for (FT_Face face : {Primary(font), chinese}) FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(Clamp(font.pixels)));
  }

  std::int64_t LineWidth(const std::u32string& line, const FontChoice& font) const {
    std::int64_t pen = 0;
    for (char32_t code : line) {
      const Glyph glyph = Find(Primary(font), code);
      std::int64_t advance = 0;
      if (Load(glyph, Embolden(glyph.face, font), Clamp(font.pixels), &advance)) pen += advance;
    }
    return pen;
  }

  // The primary face's line: from its ascender to its descender, rounded out to whole pixels.
  void LineMetrics(const FontChoice& font, int* ascent, int* height) const {
    const FT_Size_Metrics& m = Primary(font)->size->metrics;
    *ascent = static_cast<int>((m.ascender + 63) >> 6);
    *height = *ascent + static_cast<int>((-m.descender + 63) >> 6);
  }
};

std::string FontName(const FontChoice& font) {
  return std::string(font.family == FontFamily::kLatin ? "dejavu" : "zenhei") + (font.bold ? "-bold" : "");
}

bool ParseFontName(std::string_view name, FontChoice& font) {
  for (FontFamily family : {FontFamily::kLatin, FontFamily::kChinese}) {
    for (bool bold : {false, true}) {
      FontChoice candidate = font;
      candidate.family = family;
      candidate.bold = bold;
      if (FontName(candidate) == name) {
        font = candidate;
        return true;
      }
    }
  }
  return false;
}

std::vector<std::string> FontFileNames() { return {kLatinRegularFile, kLatinBoldFile, kChineseFile}; }

std::unique_ptr<FontLibrary> FontLibrary::Open(const std::vector<std::string>& folders, std::string* error) {
  auto state = std::make_unique<State>();
  if (FT_Init_FreeType(&state->library) != 0) {
    *error = "FreeType could not be started";
    return nullptr;
  }
  auto open = [&](const char* file, std::vector<FT_Byte>* bytes, FT_Face* face) {
    for (const std::string& folder : folders) {
      const std::filesystem::path path = PathOfUtf8(folder) / file;
      std::error_code ignored;
      if (!std::filesystem::is_regular_file(path, ignored)) continue;
      if (ReadWhole(path, bytes) &&
          FT_New_Memory_Face(state->library, bytes->data(), static_cast<FT_Long>(bytes->size()), 0, face) == 0) {
        return true;
      }
      *error = "the font " + Utf8OfPath(path) + " could not be opened";
      return false;
    }
    *error = std::string("the font file ") + file + " is in none of the designer's font folders";
    return false;
  };
  if (!open(kLatinRegularFile, &state->latinBytes, &state->latin) ||
      !open(kLatinBoldFile, &state->latinBoldBytes, &state->latinBold) ||
      !open(kChineseFile, &state->chineseBytes, &state->chinese)) {
    return nullptr;
  }
  return std::unique_ptr<FontLibrary>(new FontLibrary(std::move(state)));
}

FontLibrary::FontLibrary(std::unique_ptr<State> state) : state_(std::move(state)) {}
FontLibrary::~FontLibrary() = default;

void* FontLibrary::freetype() const { return state_->library; }

WordsSize FontLibrary::Measure(const std::vector<std::string>& lines, const FontChoice& font) const {
  state_->SetSize(font);
  WordsSize size;
  int ascent = 0;
  state_->LineMetrics(font, &ascent, &size.lineHeight);
  std::int64_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, state_->LineWidth(DecodeUtf8(line), font));
  size.width = WholePixels(widest);
  size.height = size.lineHeight * static_cast<int>(lines.size());
  return size;
}

Mask FontLibrary::Draw(const std::vector<std::string>& lines, const FontChoice& font, int widest, int* left) const {
  const WordsSize size = Measure(lines, font);
  const int whole = size.width + 2 * kWordsMargin;
  const int shown = std::min(whole, std::max(widest, 1));
  const int cut = (whole - shown) / 2;
  *left = cut;
  Mask mask(shown, size.height);
  int ascent = 0, lineHeight = 0;
  state_->LineMetrics(font, &ascent, &lineHeight);
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::u32string line = DecodeUtf8(lines[n]);
    // Centred in whole pixels, so that a line starts on the same fraction wherever it is.
    std::int64_t pen = static_cast<std::int64_t>(kWordsMargin + (size.width - WholePixels(state_->LineWidth(line, font))) / 2) * 64;
    const int baseline = static_cast<int>(n) * lineHeight + ascent;
    for (char32_t code : line) {
      const State::Glyph glyph = state_->Find(state_->Primary(font), code);
      std::int64_t advance = 0;
      if (!state_->Load(glyph, state_->Embolden(glyph.face, font), Clamp(font.pixels), &advance)) continue;
      FT_GlyphSlot slot = glyph.face->glyph;
      // The fraction of the pen's place goes into the outline, the whole pixels into the copy.
      FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(pen & 63), 0);
      // A glyph wholly outside the columns kept is not drawn at all: words far wider than any
      // picture cost no more than what is seen of them.
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      const std::int64_t from = (pen >> 6) + (box.xMin >> 6) - 1 - cut, to = (pen >> 6) + ((box.xMax + 63) >> 6) + 1 - cut;
      pen += advance;
      if (to < 0 || from >= shown) continue;
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& bitmap = slot->bitmap;
        const int x0 = static_cast<int>(((pen - advance) >> 6) - cut) + slot->bitmap_left;
        const int top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
          const int y = top + static_cast<int>(row);
          if (y < 0 || y >= mask.height) continue;
          const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
          for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = x0 + static_cast<int>(column);
            if (x < 0 || x >= mask.width) continue;
            // Glyphs that touch add up, as far as full cover.
            std::uint8_t& c = mask.at(x, y);
            c = static_cast<std::uint8_t>(std::min(255, c + source[column]));
          }
        }
      }
    }
  }
  return mask;
}

}  // namespace tallix::drawing
