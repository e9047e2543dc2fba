// Opening a target with the "open" verb. A program of this system (an executable file with an
// ELF or "#!" header) is started directly; everything else, documents, folders, Windows .exe
// files and URLs, is handed to the desktop's opener, xdg-open. Nothing goes through a shell,
// so no character of a name or parameter has a meaning beyond the Windows quoting rules.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <shellapi.h>
#include <windows.h>

#include "kernel/path_mapping.h"
#include "shell/command_line.h"
#include "shell/detached_spawn.h"

namespace tallix::win32 {
namespace {

constexpr DWORD kErrorNoAssociation = 1155;  // ERROR_NO_ASSOCIATION
constexpr DWORD kErrorBadExeFormat = 193;    // ERROR_BAD_EXE_FORMAT
// The size of the structure in the 32-bit layout, which code written for that layout passes.
constexpr DWORD kSmallestInfoSize = 60;
// Any value above 32 reports success in hInstApp.
constexpr ULONG_PTR kLaunchedInstance = 42;

struct Failure {
  ULONG_PTR instance;  // the SE_ERR_* style value for hInstApp
  DWORD lastError;
};

Failure FailureFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return {SE_ERR_FNF, ERROR_FILE_NOT_FOUND};
    case EACCES:
    case EPERM:
      return {SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED};
    case ENOEXEC:
      return {11, kErrorBadExeFormat};
    case ENOMEM:
    case EAGAIN:
      return {SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY};
    default:
      return {SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED};
  }
}

bool IsOpenVerb(LPCSTR verb) {
  return verb == nullptr || verb[0] == '\0' || EqualsIgnoringAsciiCase(verb, "open");
}

// "scheme:..." with a scheme of two or more letters; "D:\..." is a drive, not a scheme.
bool LooksLikeUrl(std::string_view target) {
  const size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

// A program this system can run itself: executable by us, and an ELF image or a script.
bool IsNativeProgram(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (access(path.c_str(), X_OK) != 0) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned char head[4] = {};
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  if (got >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0) return true;
  return got >= 2 && head[0] == '#' && head[1] == '!';
}

BOOL Fail(SHELLEXECUTEINFOA* info, Failure failure) {
  info->hInstApp = reinterpret_cast<HINSTANCE>(failure.instance);
  SetLastError(failure.lastError);
  return FALSE;
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (info->cbSize < kSmallestInfoSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = nullptr;
  if (!IsOpenVerb(info->lpVerb)) return Fail(info, {SE_ERR_NOASSOC, kErrorNoAssociation});
  if (info->lpFile == nullptr || info->lpFile[0] == '\0') {
    return Fail(info, {SE_ERR_FNF, ERROR_FILE_NOT_FOUND});
  }

  std::string workingDirectory;
  if (info->lpDirectory != nullptr && info->lpDirectory[0] != '\0') {
    workingDirectory = MapWindowsPathToNative(info->lpDirectory);
    struct stat dirInfo;
    if (stat(workingDirectory.c_str(), &dirInfo) != 0 || !S_ISDIR(dirInfo.st_mode)) {
      return Fail(info, {SE_ERR_PNF, ERROR_PATH_NOT_FOUND});
    }
  }

  SpawnRequest request;
  request.workingDirectory = workingDirectory;
  const std::string_view file(info->lpFile);
  if (LooksLikeUrl(file)) {
    request.arguments.emplace_back(file);
  } else {
    std::string target = MapWindowsPathToNative(file);
    // A relative name is relative to the given directory, as the new process will see it.
    std::string probe = target;
    if (!target.empty() && target[0] != '/' && !workingDirectory.empty()) probe = workingDirectory + "/" + target;
    struct stat targetInfo;
    if (stat(probe.c_str(), &targetInfo) != 0) return Fail(info, FailureFromErrno(errno));
    if (IsNativeProgram(probe)) {
      request.program = target.find('/') == std::string::npos ? "./" + target : target;
      if (info->lpParameters != nullptr) request.arguments = SplitWindowsParameters(info->lpParameters);
      if (int error = SpawnDetached(request)) return Fail(info, FailureFromErrno(error));
      info->hInstApp = reinterpret_cast<HINSTANCE>(kLaunchedInstance);
      return TRUE;
    }
    request.arguments.push_back(std::move(target));
  }

  request.program = FindOnPath("xdg-open");
  if (request.program.empty()) return Fail(info, {SE_ERR_NOASSOC, kErrorNoAssociation});
  if (int error = SpawnDetached(request)) return Fail(info, FailureFromErrno(error));
  info->hInstApp = reinterpret_cast<HINSTANCE>(kLaunchedInstance);
  return TRUE;
}

extern "C" HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file,
                                         LPCSTR parameters, LPCSTR directory, INT showCmd) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = hwnd;
  info.lpVerb = operation;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  info.nShow = showCmd;
  ShellExecuteExA(&info);
  return info.hInstApp;
}
