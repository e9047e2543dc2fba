// The program's entry: opens the desktop's display, then hands over to WinMain with the command
// line's arguments. A program always shows real windows: without a display it says so in one
// line and ends at once. The headless display is for tests and tools, which link the platform
// without this entry and have it by default.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// One line on standard error that says which display was tried and why that matters.
void ExplainMissingDisplay() {
  const char* program = program_invocation_short_name;
  const char* name = std::getenv("DISPLAY");
  if (name != nullptr && *name != '\0') {
    std::fprintf(stderr, "%s: cannot open display '%s' (DISPLAY); Tallix needs a graphical desktop\n",
                 program, name);
  } else if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0') {
    std::fprintf(stderr, "%s: cannot open a display: DISPLAY is not set; Tallix needs XWayland on a Wayland desktop\n",
                 program);
  } else {
    std::fprintf(stderr, "%s: cannot open a display: DISPLAY is not set; Tallix needs a graphical desktop\n",
                 program);
  }
}

}  // namespace

int main() {
  std::unique_ptr<tallix::win32::SdlDisplay> display = tallix::win32::SdlDisplay::Open();
  if (display == nullptr) {
    ExplainMissingDisplay();
    return EXIT_FAILURE;
  }
  tallix::win32::SetCurrentDisplay(display.get());
  int status = WinMain(GetModuleHandleA(nullptr), nullptr, ArgumentsOf(GetCommandLineA()), SW_SHOWNORMAL);
  // Windows still open at the end go with the process; the display must outlive them, so it is
  // left to the process's end as well.
  (void)display.release();
  return status;
}
