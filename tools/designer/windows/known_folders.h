// The folders the designer keeps things in on Windows, asked of the shell as this user's own:
// they follow a profile moved to another drive or to a server, and they are named in the
// user's language, so none is ever spelled out here.
#pragma once

#include <optional>
#include <string>

namespace tallix::designer {

// Where the journals and the recent discs live: "Tallix Designer" in the user's local
// application data (%LOCALAPPDATA%), which stays on this machine; made when missing. nullopt
// with `error` set when it cannot be.
std::optional<std::wstring> StateFolder(std::string* error);

// Where the discs an author makes in the page go: the folder TALLIX_DISCS names (an absolute
// path), else Tallix in the user's Documents. Not made here; "" when there is no Documents.
std::wstring NewDiscsFolderLongPath();

// The folder of the running program, where the launchers' folder lies beside it.
std::optional<std::wstring> ProgramFolder();

}  // namespace tallix::designer
