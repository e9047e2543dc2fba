// The profile-file functions of the API. The file is never written; it is kept parsed in
// memory between calls and read again whenever it changed, so an edit made while the program
// runs shows at the next lookup.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "kernel/c_runtime.h"
#include "kernel/path_mapping.h"
#include "kernel/profile_cache.h"

using namespace tallix::win32;

namespace {

// The parsed file, or null when it cannot be read (missing, a folder, a pipe, no permission).
// A bare file name is taken relative to the current directory: there is no Windows directory
// here to look in.
std::shared_ptr<const ProfileIndex> LoadProfileFile(LPCSTR windowsPath) {
  if (windowsPath == nullptr) return nullptr;
  return SharedProfileCache().Load(MapWindowsPathToNative(windowsPath));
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
  const std::shared_ptr<const ProfileIndex> profile = LoadProfileFile(lpFileName);
  SetLastError(profile ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);

  if (lpAppName == nullptr) {
    return CopyList(profile ? profile->SectionNames() : std::vector<std::string>(), lpReturnedString, nSize);
  }
  if (lpKeyName == nullptr) {
    return CopyList(profile ? profile->KeyNames(lpAppName) : std::vector<std::string>(), lpReturnedString, nSize);
  }
  if (std::optional<std::string> value = profile ? profile->Find(lpAppName, lpKeyName) : std::nullopt) {
    return CopyString(*value, lpReturnedString, nSize);
  }
  // Windows drops trailing blanks from the default it hands back.
  return CopyString(WithoutTrailingBlanks(lpDefault), lpReturnedString, nSize);
}

extern "C" UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  if (lpAppName == nullptr || lpKeyName == nullptr) return static_cast<UINT>(nDefault);
  const std::shared_ptr<const ProfileIndex> profile = LoadProfileFile(lpFileName);
  if (!profile) return static_cast<UINT>(nDefault);
  std::optional<std::string> value = profile->Find(lpAppName, lpKeyName);
  if (!value) return static_cast<UINT>(nDefault);
  return static_cast<UINT>(WindowsAtoi(value->c_str()));
}
