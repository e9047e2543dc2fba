// Checking a disc: what the launcher would do with its Config.ini, its pictures and its
// targets that the author evidently did not mean (errors), or may not have meant (warnings).
// Values come from the launcher's own configuration code and pictures from the platform's own
// loader; the line scanner only says where each finding belongs.
#pragma once

#include <string>
#include <vector>

#include "config_lines.h"
#include "finding.h"
#include "launcher_config.h"

namespace tallix::check {

// Where the launcher puts a button and how large it makes it.
struct ButtonPlacement {
  int number = 0;  // 0: the exit button; n: configured button n
  int x = 0;
  int y = 0;
  // Its hover picture's size; 0 x 0 when that picture does not load and the button shows none.
  int width = 0;
  int height = 0;
};

struct DiscReport {
  Findings findings;
  // The exit button, then buttons 1 to ButtonNum as the launcher reads it; empty when there is
  // no Config.ini.
  std::vector<ButtonPlacement> buttons;
  // Whether the launcher opens its window at all (its background picture loads); only then is
  // there a face to preview.
  bool windowOpens = false;
  int faceWidth = 0;
  int faceHeight = 0;
  // The launcher's own reading of the file that was checked, for tools that draw from it.
  LauncherConfig config;
  // The lines of the text checked, where its findings are placed; empty without a Config.ini.
  ConfigLines lines;
};

struct CheckMemo;

// `memo`: what earlier checks of the same disc kept, used and renewed; null: nothing is kept.
DiscReport CheckDisc(const DiscLocation& disc, CheckMemo* memo = nullptr);

// The warning for a Config.ini spelled `nameOnDisc` on the disc, which the launcher finds only
// because names are looked up ignoring case; nothing for the launcher's own spelling.
void CheckConfigSpelling(const std::string& nameOnDisc, Findings& findings);

}  // namespace tallix::check
