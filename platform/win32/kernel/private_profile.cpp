// The profile-file functions of the API. The file is opened and read at every call and never
// written: an edit made while the program runs shows at the next lookup.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "kernel/path_mapping.h"
#include "kernel/profile_text.h"

using namespace tallix::win32;

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The whole file, or nullopt when it cannot be read (missing, a folder, no permission).
std::optional<std::string> ReadProfileFile(LPCSTR windowsPath) {
  if (windowsPath == nullptr) return std::nullopt;
  // A bare file name is taken relative to the current directory: there is no Windows
  // directory here to look in.
  std::string native = MapWindowsPathToNative(windowsPath);
  FileDescriptor file(open(native.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info;
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return bytes;
}

// A single string: at most nSize - 1 bytes and the terminator; the count of bytes copied.
DWORD CopyString(std::string_view text, LPSTR out, DWORD nSize) {
  size_t length = std::min<size_t>(text.size(), nSize - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return static_cast<DWORD>(length);
}

// A list of names, each terminated, the list closed by a second zero. When it does not fit,
// the list is cut, closed with two zeros at the end of the buffer, and the answer is nSize - 2.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD nSize) {
  std::string list;
  for (const std::string& name : names) {
    list.append(name.c_str());  // a name holding a zero byte ends there
    list += '\0';
  }
  if (list.size() + 1 <= nSize) {
    std::memcpy(out, list.data(), list.size());
    out[list.size()] = '\0';
    return static_cast<DWORD>(list.empty() ? 0 : list.size());
  }
  if (nSize < 2) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, list.data(), nSize - 2);
  out[nSize - 2] = '\0';
  out[nSize - 1] = '\0';
  return nSize - 2;
}

std::string_view WithoutTrailingBlanks(LPCSTR text) {
  std::string_view view = text ? text : "";
  while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) view.remove_suffix(1);
  return view;
}

}  // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                                 LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  if (lpReturnedString == nullptr || nSize == 0) return 0;
  std::optional<std::string> bytes = ReadProfileFile(lpFileName);
  std::string text = bytes ? DecodeProfileBytes(*bytes) : std::string();
  SetLastError(bytes ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);

  if (lpAppName == nullptr) return CopyList(ListProfileSections(text), lpReturnedString, nSize);
  if (lpKeyName == nullptr) return CopyList(ListProfileKeys(text, lpAppName), lpReturnedString, nSize);
  if (std::optional<std::string> value = FindProfileValue(text, lpAppName, lpKeyName)) {
    return CopyString(*value, lpReturnedString, nSize);
  }
  // Windows drops trailing blanks from the default it hands back.
  return CopyString(WithoutTrailingBlanks(lpDefault), lpReturnedString, nSize);
}

extern "C" UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  if (lpAppName == nullptr || lpKeyName == nullptr) return static_cast<UINT>(nDefault);
  std::optional<std::string> bytes = ReadProfileFile(lpFileName);
  if (!bytes) return static_cast<UINT>(nDefault);
  std::optional<std::string> value = FindProfileValue(DecodeProfileBytes(*bytes), lpAppName, lpKeyName);
  if (!value) return static_cast<UINT>(nDefault);
  return static_cast<UINT>(atoi(value->c_str()));
}
