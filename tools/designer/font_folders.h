// Where the designer finds the fonts it draws with, as it finds the launchers: TALLIX_FONTS when
// set, share/tallix/fonts beside the program as installed, then the folders of Debian's two font
// packages (fonts-dejavu-core, fonts-wqy-zenhei). On Windows, where neither font comes with the
// system: TALLIX_FONTS, then the fonts folder beside tallix-designer.exe, as the download lays
// it out.
#pragma once

#include <string>
#include <vector>

namespace tallix::designer {

std::vector<std::string> DesignerFontFolders();

}  // namespace tallix::designer
