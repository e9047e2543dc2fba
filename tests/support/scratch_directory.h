// A private directory under the system's temporary folder, removed with everything in it when
// the test ends, and the Windows form of paths inside it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "kernel/path_mapping.h"

namespace tallix::win32::testing {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallix-kernel-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // `relative` is a host path (UTF-8, slashes); parent folders are created as needed.
  std::string Write(std::string_view relative, std::string_view bytes) const {
    std::filesystem::path path = root_ / std::filesystem::path(std::string(relative));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return WindowsPath(relative);
  }

  void MakeDirectory(std::string_view relative) const { std::filesystem::create_directories(root_ / std::string(relative)); }

  std::string NativePath(std::string_view relative = {}) const {
    return relative.empty() ? root_.string() : (root_ / std::string(relative)).string();
  }

  // The path as application code names it: code page 936 and backslashes.
  std::string WindowsPath(std::string_view relative = {}) const { return NativePathToWindows(NativePath(relative)); }

 private:
  std::filesystem::path root_;
};

}  // namespace tallix::win32::testing
