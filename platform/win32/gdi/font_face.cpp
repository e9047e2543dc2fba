#include "gdi/font_face.h"

#include "gdi/font_sources.h"
#include "kernel/codepage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <map>
#include <tuple>

namespace tallix::win32 {
namespace {

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
    return lib;
  }();
  return library;
}

struct Match {
  std::string file;
  int index = 0;
  bool bold = false;
  bool italic = false;
};

// Asks fontconfig for a face of the family, bold and italic as asked, that covers Simplified
// Chinese: every text of this platform is code page 936. Null when there is no font at all.
FcPattern* MatchFace(FcConfig* config, const std::string& familyUtf8, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  if (!familyUtf8.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  return found;
}

bool CoversChinese(const FcPattern* face) {
  FcLangSet* languages = nullptr;
  return face != nullptr &&
         FcPatternGetLangSet(face, FC_LANG, 0, &languages) == FcResultMatch &&
         FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
}

// The face for a family in one configuration: fontconfig's answer when it can show Chinese
// ("宋体" and "System" are not installed here and fall back to a CJK face); a face that can
// show the text wins over one that merely bears the family's name.
FcPattern* MatchCovering(FcConfig* config, const std::string& familyUtf8, bool bold, bool italic) {
  FcPattern* found = MatchFace(config, familyUtf8, bold, italic);
  if (CoversChinese(found) || familyUtf8.empty()) return found;
  FcPattern* anyFamily = MatchFace(config, "", bold, italic);
  if (CoversChinese(anyFamily)) {
    if (found != nullptr) FcPatternDestroy(found);
    return anyFamily;
  }
  if (anyFamily != nullptr) FcPatternDestroy(anyFamily);
  return found;
}

// Keeps in `found` the better of it and `other`: the first that can show Chinese.
void PreferCovering(FcPattern*& found, FcPattern* other) {
  if (other == nullptr) return;
  if (found == nullptr || (!CoversChinese(found) && CoversChinese(other))) {
    if (found != nullptr) FcPatternDestroy(found);
    found = other;
  } else {
    FcPatternDestroy(other);
  }
}

// The face for a family: from the usual font folders; when none there can show Chinese, from
// the desktop's configuration; when neither can, from the fonts that came with the program.
Match FindFont(const std::string& familyUtf8, bool bold, bool italic) {
  static std::map<std::tuple<std::string, bool, bool>, Match> cache;
  auto key = std::make_tuple(familyUtf8, bold, italic);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  Match match;
  FcPattern* found = nullptr;
  if (FcConfig* usual = UsualFoldersConfiguration()) found = MatchCovering(usual, familyUtf8, bold, italic);
  if (!CoversChinese(found)) {
    if (FcConfig* desktop = DesktopConfiguration())
      PreferCovering(found, MatchCovering(desktop, familyUtf8, bold, italic));
  }
  if (!CoversChinese(found) && AddProgramFonts())
    PreferCovering(found, MatchCovering(UsualFoldersConfiguration(), familyUtf8, bold, italic));
  if (found) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
      match.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    // Under the desktop's rules fontconfig reports the weight asked for and sets "embolden"
    // when the face lacks it; under ours it reports the face's own weight.
    FcBool embolden = FcFalse;
    FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
    match.bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
    match.italic = slant != FC_SLANT_ROMAN;
    FcPatternDestroy(found);
  }
  cache.emplace(key, match);
  return match;
}

int Ceil26_6(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

}  // namespace

FontFace::~FontFace() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool FontFace::Missing(char32_t codepoint) const {
  return FT_Get_Char_Index(static_cast<FT_Face>(face_), codepoint) == 0;
}

const Glyph& FontFace::GlyphFor(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  Glyph glyph;
  FT_Face face = static_cast<FT_Face>(face_);
  if (FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
    if (synthesizeItalic_) FT_GlyphSlot_Oblique(face->glyph);
    if (synthesizeBold_) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      glyph.width = static_cast<int>(bm.width);
      glyph.height = static_cast<int>(bm.rows);
      glyph.left = face->glyph->bitmap_left;
      glyph.top = face->glyph->bitmap_top;
      glyph.coverage.resize(std::size_t(glyph.width) * glyph.height);
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
          glyph.coverage[std::size_t(y) * glyph.width + x] = bm.buffer[y * bm.pitch + x];
    }
    glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  return glyphs_.emplace(codepoint, std::move(glyph)).first->second;
}

std::shared_ptr<FontFace> ResolveFontFace(const LOGFONTA& log) {
  if (!Library()) return nullptr;
  bool wantBold = log.lfWeight >= FW_SEMIBOLD;
  bool wantItalic = log.lfItalic != 0;
  char name[LF_FACESIZE + 1] = {};
  for (int i = 0; i < LF_FACESIZE && log.lfFaceName[i]; ++i) name[i] = log.lfFaceName[i];
  Match match = FindFont(Cp936ToUtf8(name), wantBold, wantItalic);
  if (match.file.empty()) return nullptr;

  // Windows: a negative height is the character (em) height, a positive one the cell height,
  // zero a default size.
  int requested = log.lfHeight == 0 ? 16 : std::abs(log.lfHeight);
  requested = std::min(requested, 1024);  // anything larger is a mistake, not a font
  bool cellHeight = log.lfHeight >= 0;

  static std::map<std::tuple<std::string, int, int, bool, bool, bool>, std::weak_ptr<FontFace>> faces;
  auto key = std::make_tuple(match.file, match.index, requested, cellHeight, wantBold, wantItalic);
  if (auto it = faces.find(key); it != faces.end())
    if (auto shared = it->second.lock()) return shared;

  FT_Face face = nullptr;
  if (FT_New_Face(Library(), match.file.c_str(), match.index, &face) != 0) return nullptr;
  int em = requested;
  if (cellHeight && face->units_per_EM > 0 && face->ascender - face->descender > 0)
    em = std::max(1, static_cast<int>(std::lround(double(requested) * face->units_per_EM /
                                                  (face->ascender - face->descender))));
  FT_Set_Pixel_Sizes(face, 0, em);

  std::shared_ptr<FontFace> result(new FontFace());
  result->face_ = face;
  result->file_ = match.file;
  result->em_ = em;
  result->ascent_ = Ceil26_6(face->size->metrics.ascender);
  result->descent_ = Ceil26_6(-face->size->metrics.descender);
  if (cellHeight && result->height() != requested) result->descent_ = std::max(0, requested - result->ascent_);
  result->bold_ = wantBold;
  result->italic_ = wantItalic;
  result->synthesizeBold_ = wantBold && !match.bold;
  result->synthesizeItalic_ = wantItalic && !match.italic;
  result->max_ = Ceil26_6(face->size->metrics.max_advance);
  result->average_ = result->GlyphFor(U'x').advance;
  if (result->average_ <= 0) result->average_ = std::max(1, em / 2);
  faces[key] = result;
  return result;
}

}  // namespace tallix::win32
