// Where fonts come from: fontconfig's configuration of the system, or a small one of our own
// where the system has none (the launcher runs from a disc on systems without fontconfig),
// and the `fonts` folder beside the program, which a disc may carry for systems that have no
// font for its texts.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace tallix::win32 {

// The configuration every lookup uses, set up on first use; null when fontconfig cannot start.
FcConfig* FontConfiguration();

// Adds the fonts in the `fonts` folder beside the program to the configuration, once. True
// when that folder added at least one font (now or before).
bool AddProgramFonts();

// The folder that AddProgramFonts reads.
std::string ProgramFontsFolder();

}  // namespace tallix::win32
