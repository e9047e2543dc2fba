// Opening a target with the "open" verb. A program of this system (an ELF image, or a "#!"
// script) is started directly; a script that lost its execute bit (as files on a disc often
// do) is started through the interpreter its first line names. Everything else, documents,
// folders, Windows programs (.exe, .bat, .cmd) and URLs, is handed to the desktop's opener,
// xdg-open, so a desktop with Wine runs a Windows program. Nothing goes through a shell, so no
// character of a name or parameter has a meaning beyond the Windows quoting rules.
//
// xdg-open hands the target over and returns; its answer is waited for only briefly, since in
// a desktop it does not know it may run the opening program itself until that ends. A failure
// is shown as the system shows it (a box naming the file and the cause) unless the caller asked
// for SEE_MASK_FLAG_NO_UI; one that comes after the wait is shown in the same box, later.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include <shellapi.h>
#include <windows.h>

#include "kernel/codepage.h"
#include "kernel/path_mapping.h"
#include "shell/command_line.h"
#include "shell/detached_spawn.h"
#include "shell/late_failure.h"
#include "shell/open_failure.h"
#include "shell/script_interpreter.h"

namespace tallix::win32 {
namespace {

constexpr DWORD kErrorNoAssociation = 1155;  // ERROR_NO_ASSOCIATION
constexpr DWORD kErrorBadExeFormat = 193;    // ERROR_BAD_EXE_FORMAT
// The size of the structure in the 32-bit layout, which code written for that layout passes.
constexpr DWORD kSmallestInfoSize = 60;
// Any value above 32 reports success in hInstApp.
constexpr ULONG_PTR kLaunchedInstance = 42;
// How long xdg-open may take to say that it could not open the target. One that is still
// running then has found a program and is waiting for it.
constexpr int kOpenerAnswerMs = 1000;

const OpenFailure kNotFound{SE_ERR_FNF, ERROR_FILE_NOT_FOUND, {}};
const OpenFailure kNoAssociation{SE_ERR_NOASSOC, kErrorNoAssociation, {}};
const OpenFailure kAccessDenied{SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED, {}};

OpenFailure FailureFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kNotFound;
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case ENOEXEC:
      return {11, kErrorBadExeFormat, {}};
    case ENOMEM:
    case EAGAIN:
      return {SE_ERR_OOM, ERROR_NOT_ENOUGH_MEMORY, {}};
    default:
      return kAccessDenied;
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

// Programs built for Windows: whatever their bits say, they are the desktop's to open.
bool IsWindowsProgramName(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return false;
  const std::string_view extension = path.substr(dot);
  return EqualsIgnoringAsciiCase(extension, ".exe") || EqualsIgnoringAsciiCase(extension, ".bat") ||
         EqualsIgnoringAsciiCase(extension, ".cmd");
}

enum class TargetKind { Program, Script, OtherFile };

// What a regular file is to this system, judged by its first bytes.
TargetKind KindOf(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return TargetKind::OtherFile;
  unsigned char head[4] = {};
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  if (got >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0) return TargetKind::Program;
  if (got >= 2 && head[0] == '#' && head[1] == '!') return TargetKind::Script;
  return TargetKind::OtherFile;
}

class Opener {
 public:
  explicit Opener(SHELLEXECUTEINFOA* info) : info_(info) {}

  BOOL Run();

 private:
  BOOL Fail(const OpenFailure& failure);
  BOOL Succeed();
  BOOL Start(SpawnRequest& request);
  BOOL HandToXdgOpen(SpawnRequest& request);
  std::vector<std::string> Parameters() const {
    return info_->lpParameters != nullptr ? SplitWindowsParameters(info_->lpParameters) : std::vector<std::string>();
  }

  SHELLEXECUTEINFOA* info_;
};

BOOL Opener::Fail(const OpenFailure& failure) {
  info_->hInstApp = reinterpret_cast<HINSTANCE>(failure.instance);
  if (!(info_->fMask & SEE_MASK_FLAG_NO_UI)) {
    ReportOpenFailure(info_->lpFile != nullptr ? info_->lpFile : "", failure);
  }
  // Set last, so that nothing the box does while it is shown can change it.
  SetLastError(failure.lastError);
  return FALSE;
}

BOOL Opener::Succeed() {
  info_->hInstApp = reinterpret_cast<HINSTANCE>(kLaunchedInstance);
  return TRUE;
}

BOOL Opener::Start(SpawnRequest& request) {
  const SpawnOutcome outcome = SpawnDetached(request);
  return outcome.error != 0 ? Fail(FailureFromErrno(outcome.error)) : Succeed();
}

BOOL Opener::HandToXdgOpen(SpawnRequest& request) {
  request.program = FindOnPath("xdg-open");
  if (request.program.empty()) return Fail(kNoAssociation);
  request.waitForExitMs = kOpenerAnswerMs;
  // Only an answer that can still be shown is worth waiting for past the call.
  request.keepWatching = !(info_->fMask & SEE_MASK_FLAG_NO_UI) && CanTellLateFailures();
  SpawnOutcome outcome = SpawnDetached(request);
  if (outcome.error != 0) return Fail(FailureFromErrno(outcome.error));
  // Any complaint of xdg-open (no such file, no program for it, the program failed) comes to
  // this: nothing on this desktop opens the target.
  if (outcome.ended && OpenerFailed(outcome.exitCode)) return Fail(kNoAssociation);
  if (outcome.stillRunning) {
    TellWhenOpenerFails(std::move(*outcome.stillRunning), info_->lpFile, kNoAssociation);
  }
  return Succeed();
}

BOOL Opener::Run() {
  if (info_->fMask & SEE_MASK_NOCLOSEPROCESS) info_->hProcess = nullptr;
  if (!IsOpenVerb(info_->lpVerb)) return Fail(kNoAssociation);
  if (info_->lpFile == nullptr || info_->lpFile[0] == '\0') return Fail(kNotFound);

  SpawnRequest request;
  if (info_->lpDirectory != nullptr && info_->lpDirectory[0] != '\0') {
    request.workingDirectory = MapWindowsPathToNative(info_->lpDirectory);
    struct stat dirInfo;
    if (stat(request.workingDirectory.c_str(), &dirInfo) != 0 || !S_ISDIR(dirInfo.st_mode)) {
      return Fail({SE_ERR_PNF, ERROR_PATH_NOT_FOUND, {}});
    }
  }

  const std::string_view file(info_->lpFile);
  if (LooksLikeUrl(file)) {
    request.arguments.emplace_back(file);
    return HandToXdgOpen(request);
  }
  std::string target = MapWindowsPathToNative(file);
  // A relative name is relative to the given directory, as the new process will see it.
  std::string probe = target;
  if (!target.empty() && target[0] != '/' && !request.workingDirectory.empty()) {
    probe = request.workingDirectory + "/" + target;
  }
  struct stat targetInfo;
  if (stat(probe.c_str(), &targetInfo) != 0) return Fail(FailureFromErrno(errno));
  // As the program names itself: a bare name would otherwise be looked for on PATH.
  const std::string programPath = target.find('/') == std::string::npos ? "./" + target : target;

  if (S_ISREG(targetInfo.st_mode) && !IsWindowsProgramName(target)) {
    const bool executable = access(probe.c_str(), X_OK) == 0;
    switch (KindOf(probe)) {
      case TargetKind::Program:
        if (!executable) return Fail(kAccessDenied);
        request.program = programPath;
        request.arguments = Parameters();
        return Start(request);
      case TargetKind::Script:
        if (executable) {
          request.program = programPath;
          request.arguments = Parameters();
          return Start(request);
        }
        if (std::optional<InterpreterLine> line = ReadInterpreterLine(probe)) {
          // What the system does for a script it may run, done here for one it may only read.
          request.program = line->interpreter;
          if (!line->argument.empty()) request.arguments.push_back(line->argument);
          request.arguments.push_back(programPath);
          for (std::string& parameter : Parameters()) request.arguments.push_back(std::move(parameter));
          const SpawnOutcome outcome = SpawnDetached(request);
          if (outcome.error == ENOENT) return Fail({SE_ERR_FNF, ERROR_FILE_NOT_FOUND, Utf8ToCp936(line->interpreter)});
          return outcome.error != 0 ? Fail(FailureFromErrno(outcome.error)) : Succeed();
        }
        return Fail(kAccessDenied);
      case TargetKind::OtherFile:
        break;
    }
  }
  request.arguments.push_back(std::move(target));
  return HandToXdgOpen(request);
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  if (info == nullptr || info->cbSize < kSmallestInfoSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Opener(info).Run();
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
