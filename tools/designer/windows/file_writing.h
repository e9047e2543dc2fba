// The pieces every file the designer writes on Windows is made of: a handle owned alone, bytes
// written whole and flushed, and a file replaced whole without a moment in which it is missing
// or half written. Paths are the long wide paths of wide_path.h.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tallix::designer {

// A kernel handle owned alone: closed when its owner goes.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept;
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Release();
  void Reset();

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Writes all of `bytes` to `file` and flushes them to the device; false with GetLastError set.
bool WriteAllAndFlush(HANDLE file, std::string_view bytes);

// Replaces (or makes) `target` with `bytes`: written to a new file beside it, flushed, and
// renamed over it with write-through, so that a crash or a full disc leaves the old file or
// the new one. False with `error` set for the author; `target` is then as it was, and nothing
// is left beside it.
bool ReplaceWhole(const std::wstring& target, std::string_view bytes, std::string* error);

// What a failed file operation means for the author, from the system's error code: a file held
// open by another program, a read-only file or folder, a full disc.
std::string DescribeFileError(const std::wstring& path, DWORD code);

}  // namespace tallix::designer
