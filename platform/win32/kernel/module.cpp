// Module handle, module file name and command line of the running program.
#include "kernel/module.h"

#include <unistd.h>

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

std::string ThisProgramWindowsPath() {
  std::string native(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", native.data(), native.size());
  if (length <= 0 || static_cast<size_t>(length) >= native.size()) return {};
  native.resize(static_cast<size_t>(length));
  return NativePathToWindows(native);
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
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
