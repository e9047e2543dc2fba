// File attributes of a Windows path, from the host file system's own record.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <windows.h>

#include "kernel/path_mapping.h"

using namespace tallix::win32;

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  if (lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::string native = MapWindowsPathToNative(lpFileName);
  struct stat info;
  if (native.empty() || stat(native.c_str(), &info) != 0) {
    // Windows tells a missing file apart from a missing folder on the way to it.
    const int error = native.empty() ? ENOENT : errno;
    bool parentMissing = error == ENOTDIR;
    if (!native.empty() && error == ENOENT) {
      std::string parent = native.substr(0, native.find_last_of('/', native.size() - 2) + 1);
      struct stat parentInfo;
      parentMissing = !parent.empty() && stat(parent.c_str(), &parentInfo) != 0;
    }
    SetLastError(native.empty() || parentMissing ? ERROR_PATH_NOT_FOUND
                 : error == EACCES                ? ERROR_ACCESS_DENIED
                                                 : ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if (access(native.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}
