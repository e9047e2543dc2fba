// Each starting design's pictures drawn on both systems are the same bytes. The Linux build makes
// every design as the designer does (its Config.ini and the pictures it draws) in the folder
// TALLIX_DESIGN_PICTURES; both builds then draw each picture again from the recipe keys of that
// Config.ini and compare it with the file it names. On Linux that holds the drawing here to the
// designer's own; on Windows, under Wine, it holds the Windows drawing to the Linux files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "drawn_pictures.h"
#include "disc_paths.h"
#include "starting_designs.h"
#endif

#include "background_drawing.h"
#include "button_drawing.h"
#include "check_context.h"
#include "config_document.h"
#include "font_library.h"
#include "recipe.h"

namespace tallix::drawing {
namespace {

namespace fs = std::filesystem;

// An environment variable as UTF-8 (read wide on Windows, where a folder may be in any script).
std::optional<std::string> Environment(const char* name) {
#ifdef _WIN32
  const std::wstring wideName(name, name + std::char_traits<char>::length(name));
  const wchar_t* wide = _wgetenv(wideName.c_str());
  if (wide == nullptr) return std::nullopt;
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length > 0 ? length : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(utf8.size() - 1);
  return utf8;
#else
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fonts: TALLIX_FONTS alone when set (the Windows build's copy), else Debian's folders.
std::vector<std::string> FontFolders() {
  if (const std::optional<std::string> chosen = Environment("TALLIX_FONTS")) return {*chosen};
  return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy"};
}

// The same bytes, or where they part: a whole BMP in a failure says nothing.
testing::AssertionResult SameBytes(const std::string& drawn, const std::string& file) {
  if (drawn == file) return testing::AssertionSuccess();
  size_t first = 0;
  while (first < std::min(drawn.size(), file.size()) && drawn[first] == file[first]) ++first;
  return testing::AssertionFailure() << "drawn " << drawn.size() << " bytes, the file " << file.size() << ", apart from byte " << first;
}

const char* const kDesigns[] = {"dark", "light", "colour"};

#ifndef _WIN32
// The design made as New disc makes it: its Config.ini, drawn by the designer and saved.
void MakeDesign(const fs::path& folder, const std::string& name) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::optional<std::string> config = designer::StartingDesignConfig(name);
  ASSERT_TRUE(config.has_value());
  std::string error;
  const std::optional<designer::DiscPaths> disc = designer::DiscPaths::Open(folder.string(), &error);
  ASSERT_TRUE(disc.has_value()) << error;
  designer::ConfigDocument document = designer::ConfigDocument::Parse(*config);
  designer::DrawnPictures pictures(*disc, FontFolders());
  pictures.Update(document, 3);
  for (const auto& note : pictures.notes()) ADD_FAILURE() << note.finding.text.en;
  std::ofstream(folder / "Config.ini", std::ios::binary) << document.Serialize();
}
#endif

struct Keys {
  const char* section;
  const char* words;
  const char* symbol;  // null for a text button
  const char* style;
  const char* colours;
  const char* normal;
  const char* hover;
  const char* x;
  const char* y;
};

class Design {
 public:
  Design(fs::path folder, const FontLibrary& fonts)
      : folder_(std::move(folder)), fonts_(fonts), document_(designer::ConfigDocument::Parse(ReadFile(folder_ / "Config.ini"))) {}

  std::string Get(const char* section, const char* key) const { return document_.Get(section, key).value_or(""); }

  // The file a picture key names, as the disc holds it.
  std::string Named(const char* section, const char* key) const {
    std::string value = Get(section, key);
    for (char& c : value) {
      if (c == '\\') c = '/';
    }
    EXPECT_FALSE(value.empty()) << section << " names no " << key;
    return ReadFile(folder_ / PathOf(value));
  }

  Raster Background() const {
    BackgroundStyle style;
    std::string error;
    EXPECT_TRUE(ParseBackground(Get(check::kMainSet, check::kDesignerBackground), style, &error)) << error;
    return DrawBackground(fonts_, style, Get(check::kMainSet, check::kDesignerTitle),
                          Get(check::kMainSet, check::kDesignerSubtitle));
  }

  DrawnButton Button(const Keys& keys, const Raster& background) const {
    ButtonStyle style;
    std::string error;
    EXPECT_TRUE(ParseButtonStyle(Get(keys.section, keys.style), Get(keys.section, keys.colours), style, &error)) << error;
    const Placement place{&background, std::atoi(Get(keys.section, keys.x).c_str()), std::atoi(Get(keys.section, keys.y).c_str())};
    if (keys.symbol != nullptr) {
      if (const std::optional<ExitSymbol> symbol = ParseExitSymbol(Get(keys.section, keys.symbol))) {
        return DrawExitSymbol(fonts_, *symbol, style, place);
      }
    }
    return DrawTextButton(fonts_, SplitLines(Get(keys.section, keys.words)), style, place);
  }

 private:
  fs::path folder_;
  const FontLibrary& fonts_;
  designer::ConfigDocument document_;
};

TEST(StartingDesignPicturesTest, EveryPictureIsDrawnAgainToTheSameBytes) {
  const std::optional<std::string> root = Environment("TALLIX_DESIGN_PICTURES");
  ASSERT_TRUE(root.has_value()) << "TALLIX_DESIGN_PICTURES names the folder of the designs the Linux build made";
  std::string error;
  const std::unique_ptr<FontLibrary> fonts = FontLibrary::Open(FontFolders(), &error);
  ASSERT_NE(fonts, nullptr) << error;

  for (const char* name : kDesigns) {
    SCOPED_TRACE(name);
    const fs::path folder = PathOf(*root) / name;
#ifndef _WIN32
    MakeDesign(folder, name);
#endif
    ASSERT_TRUE(fs::is_regular_file(folder / "Config.ini")) << folder;
    const Design design(folder, *fonts);
    const Raster background = design.Background();
    EXPECT_TRUE(SameBytes(EncodeBmp24(background), design.Named(check::kMainSet, check::kBackground))) << "the background";

    const Keys exit{check::kMainSet,         check::kDesignerExitWords, check::kDesignerExitSymbol,
                    check::kDesignerExitStyle, check::kDesignerExitColours, check::kExitNormal,
                    check::kExitHover,       check::kExitX,             check::kExitY};
    std::vector<std::string> sections;
    for (int n = 1; n <= 3; ++n) sections.push_back("Button" + std::to_string(n));
    std::vector<Keys> items{exit};
    for (const std::string& section : sections) {
      items.push_back({section.c_str(), check::kDesignerWords, nullptr, check::kDesignerStyle, check::kDesignerColours,
                       check::kNormal, check::kHover, check::kButtonX, check::kButtonY});
    }
    for (const Keys& keys : items) {
      SCOPED_TRACE(keys.section);
      const DrawnButton drawn = design.Button(keys, background);
      EXPECT_TRUE(SameBytes(EncodeBmp24(drawn.normal), design.Named(keys.section, keys.normal))) << "the first picture";
      EXPECT_TRUE(SameBytes(EncodeBmp24(drawn.hover), design.Named(keys.section, keys.hover))) << "the second picture";
    }
  }
}

}  // namespace
}  // namespace tallix::drawing
