// The program's entry: picks the display (real windows when an X display can be opened,
// otherwise the headless one), then hands over to WinMain with the command line's arguments.
#include <windows.h>

#include <memory>

#include "backend/backend.h"
#include "backend/sdl/sdl_display.h"

namespace {

// The arguments part of the command line: everything after the program name, which may be
// quoted, and the blanks that follow it.
LPSTR ArgumentsOf(LPSTR command_line) {
  if (command_line == nullptr) return const_cast<LPSTR>("");
  char* p = command_line;
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

}  // namespace

int main() {
  std::unique_ptr<tallix::win32::SdlDisplay> display = tallix::win32::SdlDisplay::Open();
  if (display != nullptr) tallix::win32::SetCurrentDisplay(display.get());
  int status = WinMain(GetModuleHandleA(nullptr), nullptr, ArgumentsOf(GetCommandLineA()), SW_SHOWNORMAL);
  // Windows still open at the end go with the process; the display must outlive them, so it is
  // left to the process's end as well.
  (void)display.release();
  return status;
}
