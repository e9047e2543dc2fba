#include "windows/file_writing.h"

#include <cstdio>

#include "serving_system.h"
#include "windows/wide_path.h"

namespace tallix::designer {

UniqueHandle& UniqueHandle::operator=(UniqueHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    handle_ = other.Release();
  }
  return *this;
}

HANDLE UniqueHandle::Release() {
  const HANDLE handle = handle_;
  handle_ = INVALID_HANDLE_VALUE;
  return handle;
}

void UniqueHandle::Reset() {
  if (valid()) CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
}

bool WriteAllAndFlush(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return FlushFileBuffers(file) != 0;
}

std::string DescribeFileError(const std::wstring& path, DWORD code) {
  const std::string name = DisplayPath(path);
  switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return name + " is held open by another program: close it there, then try again";
    case ERROR_ACCESS_DENIED:
      return name + " is read-only (its Properties), or held open by another program: close it there, then try again";
    case ERROR_WRITE_PROTECT:
      return name + " is on a disc that cannot be written";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "the disc holding " + name + " is full";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
      return name + ": its folder is gone";
    default:
      break;
  }
  return name + ": Windows error " + std::to_string(code);
}

namespace {

// A name beside the target that no one else picks: its own name, a random part, ".tmp".
std::wstring TemporaryBeside(const std::wstring& target) {
  unsigned char random[6];
  if (!FillRandom(random, sizeof random)) {
    for (unsigned char& b : random) b = static_cast<unsigned char>(GetTickCount() >> 3);
  }
  wchar_t tail[32];
  std::swprintf(tail, 32, L".%02x%02x%02x%02x%02x%02x.tmp", random[0], random[1], random[2], random[3], random[4],
                random[5]);
  return target + tail;
}

}  // namespace

bool ReplaceWhole(const std::wstring& target, std::string_view bytes, std::string* error) {
  // Windows itself refuses to replace a read-only file, but not every file system under it
  // does: the author's box ticked in Properties is kept to either way.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    *error = "cannot replace " + DescribeFileError(target, ERROR_ACCESS_DENIED);
    return false;
  }
  const std::wstring temporary = TemporaryBeside(target);
  {
    UniqueHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!file.valid()) {
      // The folder refuses a new file: read-only, not this user's to write, full, or gone.
      const DWORD code = GetLastError();
      const std::size_t slash = target.rfind(L'\\');
      const std::string folder = DisplayPath(target.substr(0, slash == std::wstring::npos ? 0 : slash));
      if (code == ERROR_ACCESS_DENIED || code == ERROR_WRITE_PROTECT) {
        *error = "cannot write in " + folder + " (a read-only folder or disc?)";
      } else if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) {
        *error = "the disc holding " + folder + " is full";
      } else {
        *error = "cannot write in " + folder + " (Windows error " + std::to_string(code) + ")";
      }
      return false;
    }
    if (!WriteAllAndFlush(file.get(), bytes)) {
      const DWORD code = GetLastError();
      file.Reset();
      DeleteFileW(temporary.c_str());
      *error = "cannot write " + DescribeFileError(temporary, code);
      return false;
    }
  }
  // A rename within the folder: atomic, and on the device before it returns. A target another
  // program holds open without sharing its deletion refuses it, and stays as it was.
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = GetLastError();
    DeleteFileW(temporary.c_str());
    *error = "cannot replace " + DescribeFileError(target, code);
    return false;
  }
  return true;
}

}  // namespace tallix::designer
