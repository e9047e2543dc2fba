// What the parts of a disc check share: the disc, its file's lines, the launcher's reading of
// it, the pictures loaded so far and the findings.
#pragma once

#include <string>

#include "check_memo.h"
#include "config_lines.h"
#include "disc_check.h"
#include "finding.h"
#include "launcher_config.h"
#include "picture_check.h"

namespace tallix::check {

// Keys exactly as the launcher asks for them.
inline constexpr char kMainSet[] = "MainSet";
inline constexpr char kButtonNum[] = "ButtonNum";
inline constexpr char kBackground[] = "BmpBackgroundPath";
inline constexpr char kExitNormal[] = "ExitBtnbmp1";
inline constexpr char kExitHover[] = "ExitBtnbmp2";
inline constexpr char kExitX[] = "ExitBtnX";
inline constexpr char kExitY[] = "ExitBtnY";
inline constexpr char kTooltip[] = "BntTooltip";
inline constexpr char kTarget[] = "OpenFilePath";
inline constexpr char kNormal[] = "Buttonbmp1";
inline constexpr char kHover[] = "Buttonbmp2";
inline constexpr char kButtonX[] = "ButtonX";
inline constexpr char kButtonY[] = "ButtonY";

// The longest value the launcher's lookups return: its buffer holds 99 bytes with the zero.
inline constexpr size_t kLongestValue = 98;

// Keys Tallix Designer keeps in a section to draw its pictures again (the words and style of a
// text button, a drawn background, an imported original); the launcher never reads them.
inline constexpr char kDesignerWords[] = "DesignerWords";
inline constexpr char kDesignerStyle[] = "DesignerStyle";
inline constexpr char kDesignerColours[] = "DesignerColours";
inline constexpr char kDesignerPicture[] = "DesignerPicture";
inline constexpr char kDesignerHoverPicture[] = "DesignerHoverPicture";
inline constexpr char kDesignerExitPicture[] = "DesignerExitPicture";
inline constexpr char kDesignerExitHoverPicture[] = "DesignerExitHoverPicture";
inline constexpr char kDesignerExitWords[] = "DesignerExitWords";
inline constexpr char kDesignerExitSymbol[] = "DesignerExitSymbol";
inline constexpr char kDesignerExitStyle[] = "DesignerExitStyle";
inline constexpr char kDesignerExitColours[] = "DesignerExitColours";
inline constexpr char kDesignerBackground[] = "DesignerBackground";
inline constexpr char kDesignerTitle[] = "DesignerTitle";
inline constexpr char kDesignerSubtitle[] = "DesignerSubtitle";
inline constexpr char kDesignerLogo[] = "DesignerLogo";
bool IsDesignerKey(const std::string& name, bool mainSet);

struct CheckContext {
  const DiscLocation& disc;
  const ConfigLines& lines;
  const LauncherConfig& config;
  Findings& findings;
  std::vector<ButtonPlacement>& placements;
  PictureShelf pictures;
  CheckMemo* memo = nullptr;  // what earlier checks of the disc found, when kept
  // The face, once the background picture has loaded.
  bool faceKnown = false;
  int faceWidth = 0;
  int faceHeight = 0;

  // The value as written in Config.ini, from a path the launcher joined to the disc's folder.
  std::string Written(const std::string& joined) const { return joined.substr(disc.programDirectory.size()); }
};

// "[Button3]" and its like.
std::string ButtonSection(int number);

// n when the section name is "Button" and n in decimal without leading zeros, as the launcher
// spells its sections (ASCII case aside); 0 otherwise, and for numbers past what a launcher reads.
int ButtonNumberOf(const std::string& sectionName);

// The checks, each adding to the context's findings; see disc_check.cpp for their order.
void CheckSectionsAndKeys(CheckContext& context);
void CheckBackground(CheckContext& context);
void CheckButtons(CheckContext& context);

// Text of the disc (code page 936) for a message (UTF-8), in quotation marks.
Phrase Quoted(const std::string& cp936);

}  // namespace tallix::check
