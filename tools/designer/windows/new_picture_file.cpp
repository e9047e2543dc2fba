/*
 * Saves a picture's bytes in a disc's picture folder without writing over a file already there.
 * WriteUnderNewName checks or makes the folder, lists its names, writes the bytes to a temporary
 * file inside it, and renames that file to what PictureFileName gives. The rename is what claims
 * the name, so the listing may be out of date without harm. Refusals come back in the
 * SavedPicture, in English and Chinese.
 */
#include "new_picture_file.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "serving_system.h"
#include "windows/file_writing.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace {

std::string NameOf(const std::filesystem::path& folder) { return Utf8Of(folder.filename().wstring()).value_or(""); }

SavedPicture CannotWrite(const std::filesystem::path& folder, DWORD code) {
  SavedPicture result;
  const std::string why = "Windows error " + std::to_string(code);
  result.refusal = "Cannot write the picture into the folder " + NameOf(folder) + ": " + why +
                   ". Is the disc folder read-only?";
  result.refusalZh = "无法把图片写入文件夹 " + NameOf(folder) + "：" + why + "。光盘文件夹是否只读？";
  return result;
}

}  // namespace

SavedPicture WriteUnderNewName(const std::filesystem::path& picFolder, std::string_view uploadedName,
                               std::string_view bytes, std::string_view extension) {
  const std::optional<std::wstring> folder = LongPath(Utf8Of(picFolder.wstring()).value_or(""));
  if (!folder) return CannotWrite(picFolder, ERROR_INVALID_NAME);
  DWORD attributes = GetFileAttributesW(folder->c_str());
  // GetFileAttributesW answers for the link itself, not its target, so this test comes before
  // anything is written through the folder's name.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return SavedPicture{std::nullopt, {},
                        "The picture folder " + NameOf(picFolder) +
                            " is a symbolic link; pictures are written only inside the disc.",
                        "图片文件夹 " + NameOf(picFolder) + " 是符号链接；图片只会写在光盘里面。"};
  }
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (!CreateDirectoryW(folder->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      return CannotWrite(picFolder, GetLastError());
    }
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return SavedPicture{std::nullopt, {}, NameOf(picFolder) + " on the disc is a file, not a folder.",
                        "光盘上的 " + NameOf(picFolder) + " 是文件，不是文件夹。"};
  }

  // Folders are listed too, since a folder's name blocks a file's. Names with no UTF-8 form are
  // left out; the rename still refuses a clash with one.
  std::vector<std::string> takenNames;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((*folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return CannotWrite(picFolder, GetLastError());
  do {
    if (std::optional<std::string> name = Utf8Of(found.cFileName)) takenNames.push_back(std::move(*name));
  } while (FindNextFileW(search, &found));
  FindClose(search);

  unsigned char random[6] = {};
  FillRandom(random, sizeof random);
  wchar_t tail[40];
  std::swprintf(tail, 40, L"\\.tallix-picture-%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2], random[3],
                random[4], random[5]);
  const std::wstring temporary = *folder + tail;
  {
    // CREATE_NEW refuses a name already in use. The handle shares nothing, so the inner block must
    // close it before the rename, which would otherwise fail with a sharing violation.
    UniqueHandle file(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return CannotWrite(picFolder, GetLastError());
    if (!WriteAllAndFlush(file.get(), bytes)) {
      // Kept first, because closing and deleting can change the last error; the file must be
      // closed before it can be deleted.
      const DWORD code = GetLastError();
      file.Reset();
      DeleteFileW(temporary.c_str());
      return CannotWrite(picFolder, code);
    }
  }
  std::string name;
  for (int attempt = 0;; ++attempt) {
    name = PictureFileName(uploadedName, takenNames, extension);
    const std::optional<std::wstring> target = LongPath(Utf8Of(*folder).value_or("") + "\\" + name);
    // Without MOVEFILE_REPLACE_EXISTING: a file of the name that appeared since the folder was
    // listed is never written over, and the next name is taken.
    if (target && MoveFileExW(temporary.c_str(), target->c_str(), MOVEFILE_WRITE_THROUGH)) break;
    const DWORD code = GetLastError();
    // Only a clash of names is tried again. Attempts count from 0, so the 101st clash gives up,
    // and the temporary file is deleted.
    if ((code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) || attempt == 100) {
      DeleteFileW(temporary.c_str());
      return CannotWrite(picFolder, code);
    }
    takenNames.push_back(name);
  }
  return SavedPicture{std::nullopt, name, {}};
}

}  // namespace tallix::designer
