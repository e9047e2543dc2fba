#include "launcher_trial.h"

#include <windows.h>

#include <cstdio>

#include "serving_system.h"
#include "windows/file_writing.h"
#include "windows/known_folders.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace fs = std::filesystem;

namespace {

// The launchers' own names: a disc may carry them, and the trial's copy takes their place.
bool IsLauncherName(const std::wstring& name) {
  return CompareStringOrdinal(name.c_str(), -1, L"Tallix.exe", -1, TRUE) == CSTR_EQUAL ||
         CompareStringOrdinal(name.c_str(), -1, L"tallix", -1, TRUE) == CSTR_EQUAL;
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
          (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        RemoveTree(path);
      } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveDirectoryW(path.c_str());
      } else {
        // Never its attributes: a hard link's are the disc's own file's.
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// A disc's file in the trial: a hard link, which costs nothing, or a copy where there can be
// none (another drive) or where the trial's end could not delete it (a read-only file, whose
// link shares the disc's file's attributes).
bool Place(const std::wstring& source, const std::wstring& target, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_READONLY) == 0 && CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) {
    return true;
  }
  if (!CopyFileW(source.c_str(), target.c_str(), TRUE)) return false;
  SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  return true;
}

BOOL CALLBACK CloseWindowOf(HWND window, LPARAM pid) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(pid)) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// The disc's tree under `to`: its folders made, its files linked (or copied); links of the
// disc's own (junctions, symbolic links) are not followed, as the launcher would be refused
// them. False with `error` set.
bool Mirror(const std::wstring& from, const std::wstring& to, bool top, std::string* error) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    *error = "cannot read " + DisplayPath(from);
    return false;
  }
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L".." || (top && IsLauncherName(name))) continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
    const std::wstring source = from + L"\\" + name;
    const std::wstring target = to + L"\\" + name;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      ok = CreateDirectoryW(target.c_str(), nullptr) && Mirror(source, target, false, error);
      if (!ok && error->empty()) *error = "cannot make " + DisplayPath(target);
    } else if (!Place(source, target, found.dwFileAttributes)) {
      *error = "cannot link " + DescribeFileError(source, GetLastError()) + " for the trial";
      ok = false;
    }
  } while (ok && FindNextFileW(search, &found));
  FindClose(search);
  return ok;
}

std::wstring Unprefixed(const std::wstring& longPath) {
  return longPath.rfind(L"\\\\?\\", 0) == 0 && longPath.rfind(L"\\\\?\\UNC\\", 0) != 0 ? longPath.substr(4) : longPath;
}

}  // namespace

LauncherTrials::~LauncherTrials() { Reap(true); }

void LauncherTrials::Reap(bool all) {
  std::lock_guard lock(mutex_);
  for (auto it = trials_.begin(); it != trials_.end();) {
    const bool running = WaitForSingleObject(it->process.get(), 0) == WAIT_TIMEOUT;
    if (running && !all) {
      ++it;
      continue;
    }
    if (running) {
      // Asked first, as a window is closed; ended after a second if it does not.
      EnumWindows(CloseWindowOf, static_cast<LPARAM>(it->pid));
      if (WaitForSingleObject(it->process.get(), 1000) == WAIT_TIMEOUT) TerminateProcess(it->process.get(), 1);
      WaitForSingleObject(it->process.get(), 5000);
    }
    RemoveTree(it->folder.wstring());
    it = trials_.erase(it);
  }
}

std::optional<pid_t> LauncherTrials::Start(const fs::path& launcher, const fs::path& disc, std::string* error) {
  Reap(false);
  const std::optional<std::wstring> program = LongPath(Utf8Of(launcher.wstring()).value_or(""));
  const DWORD attributes = program ? GetFileAttributesW(program->c_str()) : INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *error = "there is no launcher to try at " + Utf8Of(launcher.wstring()).value_or("") +
             " (the launchers folder beside tallix-designer.exe holds Tallix.exe)";
    return std::nullopt;
  }
  const std::optional<std::wstring> source = LongPath(Utf8Of(disc.wstring()).value_or(""));
  const std::optional<std::wstring> state = StateFolder(error);
  if (!source || !state) return std::nullopt;
  std::wstring folder;
  for (int attempt = 0; attempt < 16 && folder.empty(); ++attempt) {
    unsigned char random[4] = {};
    FillRandom(random, sizeof random);
    wchar_t name[32];
    std::swprintf(name, 32, L"\\try-%02x%02x%02x%02x", random[0], random[1], random[2], random[3]);
    if (CreateDirectoryW((*state + name).c_str(), nullptr)) folder = *state + name;
  }
  if (folder.empty()) {
    *error = "cannot make a folder to try the disc in, in " + DisplayPath(*state);
    return std::nullopt;
  }
  auto fail = [&](const std::string& why) -> std::optional<pid_t> {
    *error = why;
    RemoveTree(folder);
    return std::nullopt;
  };
  if (!Mirror(*source, folder, true, error)) return fail(*error);
  const std::wstring copy = folder + L"\\Tallix.exe";
  if (!CopyFileW(program->c_str(), copy.c_str(), TRUE)) {
    return fail("cannot copy the launcher: " + DescribeFileError(copy, GetLastError()));
  }

  // Its own process group, so that the designer's Ctrl+C is not its; no console of its own.
  // Plain paths here: a program's folder as its current one takes no "\\?\" prefix.
  const std::wstring plainCopy = Unprefixed(copy);
  std::wstring commandLine = L"\"" + plainCopy + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(plainCopy.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_PROCESS_GROUP | DETACHED_PROCESS, nullptr, Unprefixed(folder).c_str(), &startup,
                      &started)) {
    return fail("cannot start the launcher (Windows error " + std::to_string(GetLastError()) + ")");
  }
  CloseHandle(started.hThread);
  std::lock_guard lock(mutex_);
  trials_.push_back(Trial{static_cast<pid_t>(started.dwProcessId), fs::path(folder), UniqueHandle(started.hProcess)});
  return static_cast<pid_t>(started.dwProcessId);
}

}  // namespace tallix::designer
