// What a failed open says. Without SEE_MASK_FLAG_NO_UI the shell tells the person itself, in
// a message box naming the file and the cause; the caller only sees FALSE and the error code.
// The shell sits below the window layers, so the box is shown through a hook that the top
// layer installs (the system classes do, with MessageBoxA); with no hook there is no box.
#pragma once

#include <windows.h>

#include <string>

namespace tallix::win32 {

struct OpenFailure {
  ULONG_PTR instance;  // the SE_ERR_* value hInstApp receives
  DWORD lastError;     // ERROR_FILE_NOT_FOUND, ERROR_NO_ASSOCIATION, ERROR_ACCESS_DENIED, ...
  std::string missing; // code page 936: what could not be found when it is not the file itself
};

struct ShellHooks {
  // Shows `text` in a box titled `caption` (both code page 936), owned by no window, and
  // returns once it is closed.
  void (*showError)(const char* text, const char* caption) = nullptr;
  // Has the thread's message loop call `check` about every `intervalMs` until it returns
  // false; false when that cannot be arranged. A later request replaces `check` and keeps
  // the calls going.
  bool (*callFromMessageLoop)(bool (*check)(), unsigned intervalMs) = nullptr;
};

ShellHooks& GetShellHooks();

// The message for a failure to open `file` (code page 936, as the caller named it).
std::string OpenFailureText(const std::string& file, const OpenFailure& failure);

// Shows the message through the hook, titled with the file's name.
void ReportOpenFailure(const std::string& file, const OpenFailure& failure);

}  // namespace tallix::win32
