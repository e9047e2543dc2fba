// The redirect file on Windows: in a folder of its own in the user's temporary folder, which
// Windows keeps to the user (and the machine's administrators) alone.
#include "redirect_file.h"

#include <windows.h>

#include "serving_system.h"
#include "windows/file_writing.h"
#include "windows/wide_path.h"

namespace tallix::designer {

// Owns the folder and file on disk and deletes both when destroyed. The file goes first, since
// RemoveDirectoryW takes only an empty folder; an empty `file` means none was made.
struct RedirectFile::Place {
  std::wstring folder;
  std::wstring file;
  ~Place() {
    if (!file.empty()) DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
  }
};

namespace {

// Only a name already taken earns another draw, up to 16 in all; another error, such as access
// denied, ends the search at once.
std::optional<std::wstring> NewFolderIn(const std::wstring& parent) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    unsigned char random[8];
    if (!FillRandom(random, sizeof random)) return std::nullopt;
    wchar_t name[40];
    swprintf(name, 40, L"\\tallix-designer-%02x%02x%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2],
             random[3], random[4], random[5], random[6], random[7]);
    const std::wstring folder = parent + name;
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

RedirectFile::RedirectFile(const std::string& address, std::string* error) {
  wchar_t temporary[MAX_PATH + 2];
  const DWORD n = GetTempPathW(MAX_PATH + 2, temporary);
  // GetTempPathW gives 0 on failure, and a size larger than the buffer when the path does not fit;
  // in both cases `temporary` holds no path to use.
  const std::optional<std::wstring> parent =
      n > 0 && n <= MAX_PATH + 1 ? LongPath(Utf8Of(std::wstring(temporary, n)).value_or("")) : std::nullopt;
  std::optional<std::wstring> folder = parent ? NewFolderIn(*parent) : std::nullopt;
  if (!folder) {
    *error = "cannot make a folder for the browser's page in the temporary folder";
    return;
  }
  auto place = std::make_unique<Place>();
  place->folder = *folder;
  const std::wstring file = *folder + L"\\tallix-designer.html";
  // Declared after `place`, so on an early return the handle closes first; it shares nothing, and
  // ~Place could not delete the file while it was open.
  UniqueHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.valid()) {
    *error = "cannot write the browser's page " + DescribeFileError(file, GetLastError());
    return;
  }
  // Set only once the file was made here, so ~Place does not delete one that CREATE_NEW found
  // there.
  place->file = file;
  if (!WriteAllAndFlush(handle.get(), RedirectHtml(address))) {
    *error = "cannot write the browser's page " + DescribeFileError(file, GetLastError());
    return;
  }
  // Ownership passes only on success; the returns above let `place` clean up.
  place_ = std::move(place);
  // The shell takes the path as Windows spells it, without the long form's prefix.
  path_ = std::filesystem::path(*WideOf(DisplayPath(file)));
}

// Defaulted here, where Place is complete, so that destroying `place_` can run ~Place.
RedirectFile::~RedirectFile() = default;

}  // namespace tallix::designer
