// This program's one module: its handle and its path as the API reports them.
#pragma once

#include <windows.h>

#include <string>

namespace tallix::win32 {

// The handle that GetModuleHandleA(NULL) answers and that resources and window classes are
// registered under. Fixed and non-null: there is exactly one module per process here.
HMODULE ThisProgramModule();

// The executable's own path as the system names it, for example `/media/cdrom/tallix`; empty
// if the system cannot tell. Right also when the program was started through the dynamic
// loader (`/lib64/ld-linux-x86-64.so.2 ./tallix`, how a disc without execute bits runs it).
const std::string& ThisProgramNativePath();

// The executable's own path as a Windows path (code page 936, backslashes), for example
// `\media\cdrom\tallix`; empty if the system cannot tell.
std::string ThisProgramWindowsPath();

}  // namespace tallix::win32
