// The checker on Windows: files through the system, the user's language from the user
// interface language, output in the console's own encoding, and the preview's window drawn
// by the system itself, unseen (a build without libpng writes no preview).
#include <windows.h>

#include <vector>

#include "host.h"

namespace tallix::check::host {
namespace {

// Sole owner of a handle from CreateFileA, which reports failure as INVALID_HANDLE_VALUE and not
// as null. Copying is barred because two owners would close the same handle twice.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Kept apart from FileHandle because a search handle must be closed with FindClose, not
// CloseHandle.
class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Empty or unconvertible text gives an empty vector, since the measuring call returns 0 for both.
// The result carries no terminator, so callers must pass its size along.
std::vector<WCHAR> Wide(UINT codePage, const std::string& text) {
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::vector<WCHAR> wide(static_cast<size_t>(length > 0 ? length : 0));
  if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(UINT codePage, const std::vector<WCHAR>& wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) {
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  }
  return text;
}

// In code page 936 the second byte of a character may have the value of a backslash, so a path has
// to be walked by characters, not bytes.
bool IsLeadByte(char c) { return IsDBCSLeadByteEx(936, static_cast<BYTE>(c)) != FALSE; }

}  // namespace

std::string DiscFolder(const std::string& argument) {
  char full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(argument.c_str(), sizeof full, full, nullptr);
  // A result of at least the buffer's size is the length that would have been needed, and the
  // buffer then holds no path.
  if (length == 0 || length >= sizeof full) return {};
  const DWORD attributes = GetFileAttributesA(full);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return full;
}

// Goes from the process's ANSI code page through UTF-16 to UTF-8, the encoding in which Write
// expects its text.
std::string ArgumentText(const std::string& argument) { return Narrow(CP_UTF8, Wide(CP_ACP, argument)); }

std::optional<FileHead> ReadFileHead(const std::string& windowsPath, std::size_t limit) {
  // Sharing for reading and writing lets the file be opened even while another program has it open
  // for writing.
  FileHandle file(CreateFileA(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (file.get() == INVALID_HANDLE_VALUE || !GetFileSizeEx(file.get(), &size)) return std::nullopt;
  FileHead head;
  head.size = static_cast<std::uint64_t>(size.QuadPart);
  // With a limit of 4096, a file of 5000 bytes yields 4096 bytes while head.size still says 5000,
  // so a caller can tell that the content was cut.
  head.bytes.resize(static_cast<std::size_t>(head.size < limit ? head.size : limit));
  std::size_t got = 0;
  while (got < head.bytes.size()) {
    DWORD read = 0;
    // ReadFile counts in a DWORD, so a large head is read in pieces of at most 1 MiB.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(head.bytes.size() - got, 1u << 20));
    // Zero bytes read means the end of the file, which comes early if it shrank after its size was
    // taken. A failed read also ends the loop, and what arrived before it is still returned.
    if (!ReadFile(file.get(), head.bytes.data() + got, want, &read, nullptr) || read == 0) break;
    got += read;
  }
  head.bytes.resize(got);
  return head;
}

std::optional<std::string> SettledStamp(const std::string& windowsPath) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  auto ticks = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // Three seconds, in 100 ns steps: more than FAT's two-second stamps.
  constexpr unsigned long long kSettle = 30000000ULL;
  const unsigned long long written = ticks(data.ftLastWriteTime);
  if (ticks(now) < written + kSettle) return std::nullopt;
  return std::to_string(written) + ":" + std::to_string(ticks(data.ftCreationTime)) + ":" +
         std::to_string((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

// Rebuilds the path one name at a time, asking the system how each folder lists the next name.
// Gives an empty string when the path does not exist.
std::string SpellingOnDisc(const std::string& windowsPath) {
  if (GetFileAttributesA(windowsPath.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  // Each name after the root as its folder lists it. The root (a drive or a share) is kept.
  size_t start = 0;
  if (windowsPath.size() >= 3 && windowsPath[1] == ':' && windowsPath[2] == '\\') {
    start = 3;
  } else if (windowsPath.rfind("\\\\", 0) == 0) {
    // For \\srv\pub\A the separators after the server and the share are at 5 and 9, so the names
    // to look up start at 10. Without the second one the path is nothing but a root and is
    // returned unchanged.
    const size_t server = windowsPath.find('\\', 2);
    const size_t share = server == std::string::npos ? std::string::npos : windowsPath.find('\\', server + 1);
    if (share == std::string::npos) return windowsPath;
    start = share + 1;
  }
  std::string spelled = windowsPath.substr(0, start);
  size_t i = start;
  // The bound includes the size itself, so a path ending in a backslash takes one last turn with
  // an empty name and keeps that backslash.
  while (i <= windowsPath.size()) {
    size_t end = i;
    while (end < windowsPath.size() && windowsPath[end] != '\\') end += IsLeadByte(windowsPath[end]) ? 2 : 1;
    // A lead byte at the very end makes the scan step one past the string; this brings it back.
    end = std::min(end, windowsPath.size());
    const std::string name = windowsPath.substr(i, end - i);
    if (!name.empty() && name != "." && name != "..") {
      WIN32_FIND_DATAA found{};
      // The search uses the part already respelled plus the next name. If the folder cannot be
      // searched, the name stays as the caller wrote it.
      FindHandle search(FindFirstFileA((spelled + name).c_str(), &found));
      spelled += search.get() != INVALID_HANDLE_VALUE ? std::string(found.cFileName) : name;
    } else {
      spelled += name;
    }
    if (end >= windowsPath.size()) break;
    spelled += '\\';
    i = end + 1;
  }
  return spelled;
}

bool ChecksForLinux() { return false; }

LinuxStart HowLinuxStarts(const std::string&) { return {}; }

void Write(const std::string& utf8, bool toStandardError) {
  HANDLE out = GetStdHandle(toStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  // A process started without standard streams has no handle here, and the text is dropped.
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  const std::vector<WCHAR> wide = Wide(CP_UTF8, utf8);
  DWORD mode = 0;
  DWORD written = 0;
  // GetConsoleMode succeeds only for a console handle, which is how a redirected stream is told
  // apart.
  if (GetConsoleMode(out, &mode)) {
    // A console shows characters, whatever its code page.
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  // Redirected: bytes in the console's code page, as other console programs write them.
  UINT codePage = GetConsoleOutputCP();
  // Zero means no console code page could be had, for instance because the process has no console;
  // the system's OEM code page stands in.
  if (codePage == 0) codePage = GetOEMCP();
  const std::string bytes = Narrow(codePage, wide);
  WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Only the primary language is compared, so Simplified and Traditional Chinese both count.
bool PrefersChinese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE; }

bool PreviewAvailable() { return TALLIX_CHECK_WRITES_PNG != 0; }

void UsePreviewDisplay() {}

namespace {

// The windows made unseen by this thread, and its hook while it makes them.
thread_local HHOOK unseenHook = nullptr;
thread_local std::vector<HWND> unseen;

bool IsDialogClass(LPCWSTR name) {
  // The system's dialog class is the atom 32770, named "#32770" when named.
  return IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) == 32770 : lstrcmpW(name, L"#32770") == 0;
}

// A layered window is painted into a bitmap of its own that the system then composes on the
// screen, so its device context reads back what was drawn wherever it stands; and it is not
// seen before its layer is given (EndUnseenWindows); Wine on an X server without a compositing
// manager cannot make it transparent and shows it for that moment. Only the launcher's own
// dialog is made so: its tooltip, a window of its own too, is not part of the face.
LRESULT CALLBACK HideWhileMade(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    CREATESTRUCTW* made = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
    if ((made->style & WS_CHILD) == 0 && IsDialogClass(made->lpszClass)) {
      const LONG style = (made->dwExStyle | WS_EX_LAYERED | WS_EX_TOOLWINDOW) & ~WS_EX_APPWINDOW;
      made->dwExStyle = style;
      SetWindowLongW(reinterpret_cast<HWND>(wParam), GWL_EXSTYLE, style);
      unseen.push_back(reinterpret_cast<HWND>(wParam));
    }
  } else if (code == HCBT_ACTIVATE) {
    for (const HWND hwnd : unseen) {
      if (hwnd == reinterpret_cast<HWND>(wParam)) return 1;  // the author's window keeps the keyboard
    }
  }
  return CallNextHookEx(unseenHook, code, wParam, lParam);
}

}  // namespace

void BeginUnseenWindows() {
  unseen.clear();
  unseenHook = SetWindowsHookExW(WH_CBT, HideWhileMade, nullptr, GetCurrentThreadId());
}

void EndUnseenWindows() {
  if (unseenHook != nullptr) UnhookWindowsHookEx(unseenHook);
  unseenHook = nullptr;
  // Nearly transparent rather than wholly: the system lets the pointer through a window's
  // wholly transparent parts, and the hover and pressed states need it to reach the buttons.
  for (const HWND hwnd : unseen) SetLayeredWindowAttributes(hwnd, 0, 1, LWA_ALPHA);
}

// Makes missing parents first, because CreateDirectoryA creates only the last level. A folder
// already there is a success, a file of that name a failure. The test for parent above 0 ends the
// recursion at a leading separator.
bool MakeFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const size_t parent = path.find_last_of("\\/");
  if (parent != std::string::npos && parent > 0 && !MakeFolder(path.substr(0, parent))) return false;
  return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

}  // namespace tallix::check::host
