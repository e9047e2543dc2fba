// Where fonts come from. First a small fontconfig configuration of our own: the usual font
// folders of the system and the user, read through the caches fontconfig keeps for them.
// Reading the desktop's own configuration costs some thirty million instructions of XML
// (most of a start-up), and its rules are about the desktop's own families, none of which
// the Windows names this platform asks for are; so the desktop's configuration is read only
// when the usual folders have no font for the texts (fonts kept elsewhere, as some systems
// do). Last, the `fonts` folder beside the program, which a disc may carry for systems that
// have no font for its texts.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace tallix::win32 {

// Our own configuration, set up on first use; null when fontconfig cannot start.
FcConfig* UsualFoldersConfiguration();

// The desktop's configuration (its fonts.conf), set up on first use; null when the system has
// none or it cannot be read.
FcConfig* DesktopConfiguration();

// Adds the fonts in the `fonts` folder beside the program to our own configuration, once.
// True when that folder added at least one font (now or before).
bool AddProgramFonts();

// The folder that AddProgramFonts reads.
std::string ProgramFontsFolder();

}  // namespace tallix::win32
