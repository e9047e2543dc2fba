/*
 * Builds the configuration text of a first menu from a built-in design, and makes the files its
 * buttons open. StartingDesignConfig accepts the names StartingDesignNames lists, copies the
 * chosen row into drawing styles and writes them out as text through the drawing formatters.
 * MakeStartingTargets creates the folder and the note that kButtons names as targets, so a target
 * renamed in one place must be renamed in the other.
 */
#include "starting_designs.h"

#include <system_error>

#include "drawing/recipe.h"
#include "image/new_file.h"
#include "text_codec.h"

namespace tallix::designer {
namespace {

namespace fs = std::filesystem;
using drawing::Colour;

// The rows of kDesigns fill this by position. from, to and titles share a type, as do the four
// looks, so reordering them here would still compile and silently swap colours.
struct Design {
  const char* name;
  drawing::Gradient gradient;
  Colour from, to, titles;
  drawing::Shape shape;
  drawing::ButtonLook normal, hover;
  drawing::ButtonLook exitNormal, exitHover;
};

constexpr Design kDesigns[] = {
    {"dark", drawing::Gradient::kDown, {0x10, 0x1C, 0x2C}, {0x24, 0x3B, 0x55}, {0xFF, 0xFF, 0xFF},
     drawing::Shape::kRounded,
     {{0x1E, 0x3A, 0x5F}, {0xFF, 0xFF, 0xFF}, {0x4A, 0x6F, 0x99}}, {{0x2F, 0x5C, 0x94}, {0xFF, 0xFF, 0xFF}, {0x8F, 0xB8, 0xE8}},
     {{0x1E, 0x3A, 0x5F}, {0xFF, 0xFF, 0xFF}, {0x4A, 0x6F, 0x99}}, {{0xB0, 0x30, 0x30}, {0xFF, 0xFF, 0xFF}, {0xE0, 0x80, 0x80}}},
    // Light, but with red under 200 everywhere: the checker takes any paler pixel beside the
    // see-through white for a fringe, whatever the face under it.
    {"light", drawing::Gradient::kDown, {0xC6, 0xDF, 0xF2}, {0xA9, 0xC8, 0xE4}, {0x1D, 0x2B, 0x3A},
     drawing::Shape::kPill,
     {{0xFF, 0xFF, 0xFF}, {0x22, 0x2B, 0x36}, {0x9A, 0xA7, 0xB6}}, {{0x2B, 0x6C, 0xD4}, {0xFF, 0xFF, 0xFF}, {0x1F, 0x55, 0xAA}},
     {{0xFF, 0xFF, 0xFF}, {0x55, 0x60, 0x6E}, {0x9A, 0xA7, 0xB6}}, {{0xD4, 0x3B, 0x3B}, {0xFF, 0xFF, 0xFF}, {0xA8, 0x28, 0x28}}},
    {"colour", drawing::Gradient::kDiagonal, {0xE2, 0x5B, 0x2C}, {0x8E, 0x2D, 0x8C}, {0xFF, 0xFF, 0xFF},
     drawing::Shape::kRectangle,
     {{0xFF, 0xC8, 0x3D}, {0x3A, 0x1A, 0x00}, {0x8A, 0x4B, 0x00}}, {{0xFF, 0xE0, 0x8A}, {0x3A, 0x1A, 0x00}, {0x8A, 0x4B, 0x00}},
     {{0x5A, 0x1E, 0x5C}, {0xFF, 0xFF, 0xFF}, {0xF2, 0xC1, 0x4E}}, {{0x8A, 0x1E, 0x1E}, {0xFF, 0xFF, 0xFF}, {0xF2, 0xC1, 0x4E}}},
};

// words serves as both the button's tooltip and its DesignerWords; target is written as
// OpenFilePath.
struct ExampleButton {
  const char* words;
  const char* target;
};

// What a first menu offers, opening what the new disc holds: a folder for the software, the
// disc itself, and a note to read.
constexpr ExampleButton kButtons[] = {
    {"安装软件", "software"},
    {"浏览光盘", "."},
    {"阅读说明", "readme.txt"},
};
constexpr int kWidth = 640, kHeight = 400;
// Tops are 44 + 16 = 60 apart: 160, 220 and 280, the last button ending at 324 of the 400 rows. A
// fourth would end at 384, and a fifth would start at 400, below the picture.
constexpr int kButtonWidth = 200, kButtonHeight = 44, kButtonTop = 160, kButtonGap = 16;
constexpr char kReadme[] = "这里写光盘的说明。\r\nWrite what the disc holds here.\r\n";

}  // namespace

std::vector<std::string> StartingDesignNames() {
  std::vector<std::string> names;
  for (const Design& d : kDesigns) names.emplace_back(d.name);
  return names;
}

std::optional<std::string> StartingDesignConfig(std::string_view name) {
  const Design* design = nullptr;
  for (const Design& d : kDesigns) {
    // The match is exact, letter case included; an unknown name leaves design null and is answered
    // with nullopt before anything reads it.
    if (name == d.name) design = &d;
  }
  if (design == nullptr) return std::nullopt;

  drawing::BackgroundStyle background;
  background.width = kWidth;
  background.height = kHeight;
  background.gradient = design->gradient;
  background.from = design->from;
  background.to = design->to;
  background.titles = design->titles;
  drawing::ButtonStyle button;
  button.shape = design->shape;
  button.font = {drawing::FontFamily::kChinese, true, 18};
  button.width = kButtonWidth;
  button.height = kButtonHeight;
  button.normal = design->normal;
  button.hover = design->hover;
  // Only the two looks and the edge width are set; the rest of this style keeps the defaults of
  // ButtonStyle.
  drawing::ButtonStyle exit;
  exit.normal = design->exitNormal;
  exit.hover = design->exitHover;
  exit.edgeWidth = 2;

  // Leaves 12 pixels between the symbol and both the right and the top edge.
  const int exitX = kWidth - drawing::kExitSymbolSize - 12, exitY = 12;
  // ButtonNum comes from the array's size, so it agrees with the number of sections the loop below
  // writes. The picture paths are written empty; the looks are carried by the Designer keys.
  std::string text = "[MainSet]\r\nButtonNum=" + std::to_string(std::size(kButtons)) +
                     "\r\nBmpBackgroundPath=\r\nExitBtnbmp1=\r\nExitBtnbmp2=\r\nExitBtnX=" + std::to_string(exitX) +
                     "\r\nExitBtnY=" + std::to_string(exitY) + "\r\nBntTooltip=退出\r\n";
  text += "DesignerBackground=" + drawing::FormatBackground(background) + "\r\n";
  text += "DesignerTitle=欢迎使用本光盘\r\nDesignerSubtitle=请选择要进行的操作\r\n";
  text += std::string("DesignerExitSymbol=") + drawing::ExitSymbolName(drawing::ExitSymbol::kCircle) + "\r\n";
  text += "DesignerExitStyle=" + drawing::FormatStyle(exit) + "\r\nDesignerExitColours=" + drawing::FormatColours(exit) + "\r\n";
  int n = 0;
  for (const ExampleButton& b : kButtons) {
    // y is worked out before n is raised in the section's name: the first pass uses n = 0 for y =
    // 160 and then writes [Button1], the second gives 220 and [Button2].
    const int y = kButtonTop + n * (kButtonHeight + kButtonGap);
    text += "\r\n[Button" + std::to_string(++n) + "]\r\n";
    text += std::string("BntTooltip=") + b.words + "\r\nOpenFilePath=" + b.target + "\r\nButtonbmp1=\r\nButtonbmp2=\r\n";
    text += "ButtonX=" + std::to_string((kWidth - kButtonWidth) / 2) + "\r\nButtonY=" + std::to_string(y) + "\r\n";
    text += std::string("DesignerWords=") + b.words + "\r\nDesignerStyle=" + drawing::FormatStyle(button) +
            "\r\nDesignerColours=" + drawing::FormatColours(button) + "\r\n";
  }
  // The pieces are joined as UTF-8 and converted once at the end, so a piece already in code page
  // 936 must not be added above.
  return check::Utf8ToCp936(text);
}

std::optional<check::Phrase> MakeStartingTargets(const fs::path& disc) {
  std::error_code error;
  // A software folder that already exists is no error, so the note is still attempted.
  fs::create_directory(disc / "software", error);
  // Skipped when the folder failed, so error keeps the first failure for the message. If the note
  // fails, the folder stays behind.
  if (!error) WriteNewFile(disc / "readme.txt", check::Utf8ToCp936(kReadme), &error);
  if (!error) return std::nullopt;
  return check::Compose({"the example files of the design could not be made: {0}", "无法创建设计的示例文件：{0}"},
                        {check::Same(error.message())});
}

}  // namespace tallix::designer
