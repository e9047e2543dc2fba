// The designer's drawing against small golden pictures (tests/data/designer/drawing/, written
// again with TALLIX_UPDATE_GOLDENS=1 and looked at before they are committed), and the rules a
// drawn picture keeps on any background: no pale fringe, white only where it is see-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "background_drawing.h"
#include "button_drawing.h"
#include "font_library.h"
#include "recipe.h"

namespace tallix::drawing {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldens = fs::path(TALLIX_SOURCE_DIR) / "tests" / "data" / "designer" / "drawing";

// TALLIX_FONTS as UTF-8: on Windows read wide, since a folder's name may be in any script.
std::optional<std::string> ChosenFonts() {
#ifdef _WIN32
  const wchar_t* wide = _wgetenv(L"TALLIX_FONTS");
  if (wide == nullptr) return std::nullopt;
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(std::max(length, 1)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(utf8.size() - 1);
  return utf8;
#else
  const char* chosen = std::getenv("TALLIX_FONTS");
  if (chosen == nullptr) return std::nullopt;
  return std::string(chosen);
#endif
}

const FontLibrary& Fonts() {
  static const std::unique_ptr<FontLibrary> fonts = [] {
    // TALLIX_FONTS alone when set: a build for another system runs these with the font files it
    // carries, against the same goldens, and must not fall back on Debian's folders unseen.
    std::vector<std::string> folders;
    if (const std::optional<std::string> chosen = ChosenFonts()) {
      folders.push_back(*chosen);
    } else {
      folders.emplace_back("/usr/share/fonts/truetype/dejavu");
      folders.emplace_back("/usr/share/fonts/truetype/wqy");
    }
    std::string error;
    std::unique_ptr<FontLibrary> opened = FontLibrary::Open(folders, &error);
    // Every test needs them: without them there is nothing to compare, only the reason to give.
    if (opened == nullptr) {
      std::fprintf(stderr, "no fonts to draw with: %s\n", error.c_str());
      std::exit(1);
    }
    return opened;
  }();
  return *fonts;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture's bytes are the golden's; on a difference, the first pixel that differs and the
// picture as drawn beside the test, to compare by eye.
void ExpectGolden(const Raster& raster, const std::string& name) {
  const std::string bytes = EncodeBmp24(raster);
  const fs::path golden = kGoldens / (name + ".bmp");
  if (std::getenv("TALLIX_UPDATE_GOLDENS") != nullptr) {
    fs::create_directories(kGoldens);
    std::ofstream(golden, std::ios::binary) << bytes;
    return;
  }
  const std::string expected = ReadFile(golden);
  if (bytes == expected) return;
  const fs::path drawn = fs::path(::testing::TempDir()) / (name + ".drawn.bmp");
  std::ofstream(drawn, std::ios::binary) << bytes;
  size_t first = 0;
  while (first < std::min(bytes.size(), expected.size()) && bytes[first] == expected[first]) ++first;
  ADD_FAILURE() << name << ": differs from " << golden << " from byte " << first << " (" << bytes.size() << " bytes against "
                << expected.size() << "); drawn: " << drawn;
}

const Colour kDark{0x18, 0x20, 0x30};

Raster DarkBackground() {
  Raster background(200, 80, kDark);
  // A stripe of another colour, so that a picture mixed with the wrong place shows it.
  for (int y = 0; y < 80; ++y) background.at(100, y) = {0x60, 0x10, 0x10};
  return background;
}

ButtonStyle StyleOf(Shape shape, FontChoice font) {
  ButtonStyle style;
  style.shape = shape;
  style.font = font;
  return style;
}

TEST(DrawingTest, ButtonsMatchTheirGoldens) {
  const Raster background = DarkBackground();
  const FontChoice latin{FontFamily::kLatin, true, 14}, chinese{FontFamily::kChinese, false, 16};
  ButtonStyle whiteWords = StyleOf(Shape::kRounded, latin);
  whiteWords.normal = {{0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0x80, 0x80, 0x80}};
  // Words wider than the button's own width, cut to it on both sides.
  ButtonStyle narrow = StyleOf(Shape::kRounded, FontChoice{FontFamily::kLatin, false, 15});
  narrow.width = 61;
  ButtonStyle narrowPlain = StyleOf(Shape::kPlain, FontChoice{FontFamily::kLatin, false, 15});
  narrowPlain.width = 40;
  ButtonStyle fixedSize = StyleOf(Shape::kRectangle, chinese);
  fixedSize.width = 90;
  fixedSize.height = 30;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    ButtonStyle style;
  } cases[] = {
      {"latin_rounded", {"Install"}, StyleOf(Shape::kRounded, latin)},
      {"chinese_rounded", {"安装软件"}, StyleOf(Shape::kRounded, chinese)},
      {"chinese_bold_pill", {"浏览光盘"}, StyleOf(Shape::kPill, FontChoice{FontFamily::kChinese, true, 16})},
      {"latin_rectangle_two_lines", {"Read me", "第二行"}, StyleOf(Shape::kRectangle, FontChoice{FontFamily::kLatin, false, 13})},
      {"chinese_rectangle_fixed", {"退出"}, fixedSize},
      {"plain_text", {"Website 网站"}, StyleOf(Shape::kPlain, latin)},
      {"white_face_and_words", {"OK"}, whiteWords},
      {"words_cut_to_the_button", {"Install everything", "全部"}, narrow},
      {"plain_words_cut", {"Website 网站"}, narrowPlain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnButton drawn = DrawTextButton(Fonts(), c.lines, c.style, Placement{&background, 90, 20});
    ExpectGolden(drawn.normal, std::string(c.name) + "_1");
    ExpectGolden(drawn.hover, std::string(c.name) + "_2");
  }
  ExpectGolden(DrawExitSymbol(Fonts(), ExitSymbol::kCircle, ButtonStyle{}, Placement{&background, 0, 0}).normal, "exit_circle");
  ExpectGolden(DrawExitSymbol(Fonts(), ExitSymbol::kSquare, ButtonStyle{}, Placement{&background, 0, 0}).hover, "exit_square");
}

TEST(DrawingTest, BackgroundsMatchTheirGoldens) {
  BackgroundStyle style;
  style.width = 160;
  style.height = 90;
  style.titleFont.pixels = 20;
  style.subtitleFont.pixels = 12;
  // A title wider than the background, cut to it.
  style.gradient = Gradient::kNone;
  ExpectGolden(DrawBackground(Fonts(), style, "", "A subtitle far wider than its background"), "background_title_cut");
  for (Gradient gradient : {Gradient::kNone, Gradient::kDown, Gradient::kRight, Gradient::kDiagonal}) {
    style.gradient = gradient;
    const std::string name = "background_" + std::to_string(static_cast<int>(gradient));
    ExpectGolden(DrawBackground(Fonts(), style, gradient == Gradient::kDown ? "安装光盘" : "", "Setup 安装"), name);
  }
}

// A pixel within 3 of white in every channel, which an eye takes for white on the face.
bool NearWhite(Colour c) { return c.r >= 252 && c.g >= 252 && c.b >= 252; }

// On a dark background every pixel the shape covers is the background mixed with the edge (and
// the face inside it) at the shape's own coverage, so the rim leaves nothing pale; outside the
// shape it is see-through, and the only near-white is what the style asks for.
TEST(DrawingTest, EdgesAreMixedWithTheBackgroundUnderThem) {
  const Raster background = DarkBackground();
  for (Shape shape : {Shape::kRounded, Shape::kPill, Shape::kRectangle}) {
    ButtonStyle style = StyleOf(shape, FontChoice{FontFamily::kChinese, false, 16});
    style.width = 120;
    style.height = 34;
    style.edgeWidth = 0;
    const Placement place{&background, 40, 30};
    const DrawnButton drawn = DrawTextButton(Fonts(), {""}, style, place);
    const Mask coverage = ShapeMask(Fonts().freetype(), shape, 120, 34, 0);
    int rim = 0;
    for (int y = 0; y < 34; ++y) {
      for (int x = 0; x < 120; ++x) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << " at " << x << "," << y);
        const Colour got = drawn.normal.at(x, y);
        const int c = coverage.at(x, y);
        if (c == 0) {
          ASSERT_EQ(got, kSeeThrough);
          continue;
        }
        if (c < 255) ++rim;
        ASSERT_EQ(got, Blend(background.at(40 + x, 30 + y), style.normal.face, c));
        ASSERT_FALSE(NearWhite(got));
      }
    }
    if (shape != Shape::kRectangle) {
      EXPECT_GT(rim, 20) << "a smooth edge has partly covered pixels";
    }
  }

  // Words of white on a white face: seen, so one step off the see-through white.
  ButtonStyle white = StyleOf(Shape::kRounded, FontChoice{FontFamily::kLatin, true, 16});
  white.normal = {{0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};
  const Raster picture = DrawTextButton(Fonts(), {"Go"}, white, Placement{&background, 0, 0}).normal;
  EXPECT_EQ(picture.at(picture.width / 2, picture.height / 2), kVisibleWhite);
  EXPECT_EQ(picture.at(0, 0), kSeeThrough);
}

// A Config.ini from elsewhere may hold words of any length: the picture is never wider than a
// button may be, and the words cost what is seen of them, not gigabytes of their whole width.
TEST(DrawingTest, WordsFarWiderThanAnyPictureAreCutToIt) {
  const std::string line(60000, 'W');
  const ButtonStyle style = StyleOf(Shape::kRounded, FontChoice{FontFamily::kLatin, true, 200});
  const DrawnButton drawn = DrawTextButton(Fonts(), {line, line}, style, Placement{});
  EXPECT_EQ(drawn.normal.width, kMaxButtonSide);
  EXPECT_EQ(drawn.hover.width, kMaxButtonSide);
  int seen = 0;
  for (int x = 0; x < drawn.normal.width; ++x) seen += drawn.normal.at(x, drawn.normal.height / 4) == kVisibleWhite;  // white words, seen
  EXPECT_GT(seen, 100) << "the middle of the words is drawn";

  int left = 0;
  const Mask words = Fonts().Draw({line}, style.font, 300, &left);
  EXPECT_EQ(words.width, 300);
  EXPECT_GT(left, 1000000);
}

TEST(DrawingTest, RecipesReadBackAsWritten) {
  ButtonStyle style = StyleOf(Shape::kPill, FontChoice{FontFamily::kLatin, true, 22});
  style.width = 150;
  style.height = 40;
  style.hover.words = {1, 2, 3};
  ButtonStyle read;
  std::string error;
  ASSERT_TRUE(ParseButtonStyle(FormatStyle(style), FormatColours(style), read, &error)) << error;
  EXPECT_EQ(read, style);

  BackgroundStyle background;
  background.gradient = Gradient::kDiagonal;
  background.to = {0xAB, 0xCD, 0xEF};
  BackgroundStyle readBackground;
  ASSERT_TRUE(ParseBackground(FormatBackground(background), readBackground, &error)) << error;
  EXPECT_EQ(readBackground, background);

  const struct {
    const char* style;
    const char* colours;
  } refused[] = {
      {"shape:star", ""},      {"text:5", ""},          {"size:0x40", ""},     {"size:fitx", ""},
      {"font:comic", ""},      {"shape", ""},           {"", "face:#12345"},   {"", "face:#GG0000"},
      {"", "shade:#000000"},   {"edge:-1", ""},         {"size:2000x40", ""},  {"", "hover-:#000000"},
  };
  for (const auto& r : refused) {
    ButtonStyle untouched;
    EXPECT_FALSE(ParseButtonStyle(r.style, r.colours, untouched, &error)) << r.style << r.colours;
    EXPECT_EQ(untouched, ButtonStyle{}) << r.style << r.colours;
  }

  EXPECT_EQ(SplitLines("一\\n二\\n三"), (std::vector<std::string>{"一", "二"}));
  EXPECT_EQ(JoinLines({"a\nb", "c"}), "a\\nc");
}

}  // namespace
}  // namespace tallix::drawing
