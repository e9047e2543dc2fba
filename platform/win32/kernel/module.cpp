// Module handle, module file name and command line of the running program.
#include "kernel/module.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kernel/codepage.h"
#include "kernel/path_mapping.h"

namespace tallix::win32 {

HMODULE ThisProgramModule() {
  // The customary load address of a Windows executable; any fixed non-null value would do.
  return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));
}

namespace {

// The arguments as main sees them, handed to the program's initialisers by the C library.
// /proc/self/cmdline says the same unless the dynamic loader started the program: then it
// begins with the loader and its options.
int g_argc = 0;
char** g_argv = nullptr;
void CaptureArguments(int argc, char** argv, char** /*environment*/) {
  g_argc = argc;
  g_argv = argv;
}
[[gnu::section(".init_array"), gnu::used]] void (*g_capture_arguments)(int, char**, char**) =
    CaptureArguments;

// The file that the code at `address` was mapped from, as the kernel recorded it.
std::string FileMappedAt(uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long start = 0, end = 0;
    int path_at = 0;
    // start-end perms offset device inode, then the path (which may hold blanks).
    if (std::sscanf(line.c_str(), "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &path_at) < 2) continue;
    if (address < start || address >= end) continue;
    if (path_at <= 0 || line[static_cast<size_t>(path_at)] != '/') return {};
    return line.substr(static_cast<size_t>(path_at));
  }
  return {};
}

std::string KernelExecutableLink() {
  std::string native(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", native.data(), native.size());
  if (length <= 0 || static_cast<size_t>(length) >= native.size()) return {};
  native.resize(static_cast<size_t>(length));
  return native;
}

}  // namespace

const std::string& ThisProgramNativePath() {
  // The kernel's link names the dynamic loader when the loader was started with the program
  // as its argument; the mapping that holds this code names the program either way.
  static const std::string path = [] {
    std::string mapped = FileMappedAt(reinterpret_cast<uintptr_t>(&ThisProgramNativePath));
    return mapped.empty() ? KernelExecutableLink() : mapped;
  }();
  return path;
}

std::string ThisProgramWindowsPath() {
  const std::string& native = ThisProgramNativePath();
  return native.empty() ? std::string() : NativePathToWindows(native);
}

namespace {

// The last component of a Windows path, for comparing module names.
std::string_view BaseName(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool NamesThisProgram(std::string_view name) {
  std::string_view ours = BaseName(ThisProgramWindowsPath());
  std::string_view asked = BaseName(name);
  if (EqualsIgnoringAsciiCase(asked, ours)) return true;
  // Windows appends ".exe"/".dll" to a name without extension; ours has none on Linux.
  constexpr std::string_view kExe = ".exe";
  return asked.size() > kExe.size() && EqualsIgnoringAsciiCase(asked.substr(asked.size() - kExe.size()), kExe) &&
         EqualsIgnoringAsciiCase(asked.substr(0, asked.size() - kExe.size()), ours);
}

std::string BuildCommandLine() {
  std::string raw;
  if (g_argv != nullptr) {
    for (int i = 0; i < g_argc && g_argv[i] != nullptr; ++i) {
      raw += g_argv[i];
      raw += '\0';
    }
  } else {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    raw.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::string line;
  for (size_t start = 0; start < raw.size();) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    std::string argument = Utf8ToCp936(std::string_view(raw).substr(start, end - start));
    if (!line.empty()) line += ' ';
    // Quoted as the C run-time splits them again: only blanks and empty arguments need it.
    if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) {
      line += '"' + argument + '"';
    } else {
      line += argument;
    }
    start = end + 1;
  }
  return line;
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  if (lpModuleName == nullptr || NamesThisProgram(lpModuleName)) return ThisProgramModule();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if (hModule != nullptr && hModule != ThisProgramModule()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (lpFilename == nullptr || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string path = ThisProgramWindowsPath();
  if (path.empty()) {
    lpFilename[0] = '\0';
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  // Too small a buffer gets the path cut to nSize - 1 bytes and terminated, the answer nSize
  // and ERROR_INSUFFICIENT_BUFFER, as on current Windows.
  if (path.size() >= nSize) {
    std::memcpy(lpFilename, path.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  std::memcpy(lpFilename, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

extern "C" LPSTR WINAPI GetCommandLineA(void) {
  static std::string commandLine = BuildCommandLine();
  return commandLine.data();
}
