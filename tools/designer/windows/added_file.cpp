/*
 * Adds a file to the disc's folder in two stages. PlaceOfAddedFile walks the folder names down
 * from the disc, taking the spelling found there, and yields a destination or a refusal. AddedFile
 * then collects the bytes in a randomly named temporary in that destination folder, and Place
 * renames it to its final name. The calls run constructor, Write for each piece, then Place once;
 * an error on the way is kept in failed_ and error_ and becomes a message in Place. If the rename
 * never happens, the destructor deletes the temporary.
 */
#include "added_file.h"

#include <windows.h>

#include <cstdio>

#include "serving_system.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace {

using check::Phrase;

Phrase CannotWrite(const std::string& where, DWORD error) {
  return check::Compose({"cannot write into {0}: Windows error {1}. Is the disc folder read-only, or the drive full?",
                         "无法写入 {0}：Windows 错误 {1}。光盘文件夹是否只读，或磁盘已满？"},
                        {check::Same(where), check::Same(static_cast<long long>(error))});
}

// The name in `folder` that Windows takes for `name` (the same but for letter case), as it is
// spelled there; `name` itself when there is none. `attributes` are that file's, or
// INVALID_FILE_ATTRIBUTES.
std::string SpellingIn(const std::string& folder, const std::string& name, DWORD* attributes) {
  *attributes = INVALID_FILE_ATTRIBUTES;
  const std::optional<std::wstring> path = LongPath(folder + "\\" + name);
  // The search below would read * and ? as wildcards and could return some other file, so such a
  // name comes back unchanged and counts as not found.
  if (!path || name.find_first_of("*?") != std::string::npos) return name;
  WIN32_FIND_DATAW found;
  // The attributes found are those of the entry itself, not of what a link points to, which is
  // what lets the caller recognise links.
  const HANDLE search = FindFirstFileExW(path->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return name;
  FindClose(search);
  *attributes = found.dwFileAttributes;
  // Asked for menu.BMP where the disc holds Menu.bmp, this gives Menu.bmp.
  return Utf8Of(found.cFileName).value_or(name);
}

}  // namespace

// The last component is the file and those before it are folders, so `components` must hold at
// least one name. With disc D:\disc and {"pics", "a.bmp"}, where the disc has Pics, the folder
// becomes D:\disc\Pics and the name a.bmp. A refusal on the way returns an empty folder and name;
// one about the file itself keeps both.
AddedPlace PlaceOfAddedFile(const std::string& disc, const std::vector<std::string>& components, bool makeFolders) {
  AddedPlace place;
  place.folder = disc;
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    const std::string path = place.folder + "\\" + SpellingIn(place.folder, components[i], &attributes);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      if (!makeFolders) {
        // Nothing further is there yet: the file is new.
        place.folder = path;
        // Later rounds search below a folder that does not exist, find nothing, and so append the
        // remaining names as they were given.
        continue;
      }
      const std::optional<std::wstring> wide = LongPath(path);
      if (!wide || (!CreateDirectoryW(wide->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)) {
        return {{}, {}, false, CannotWrite(path, GetLastError())};
      }
      // Read again because another program may have made the entry since the search: the link and
      // file checks below must judge what is there now.
      attributes = GetFileAttributesW(wide->c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) return {{}, {}, false, CannotWrite(path, GetLastError())};
    }
    // A junction or a symbolic link may lead anywhere, out of the disc too.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      return {{}, {}, false,
              check::Compose({"{0} on the disc is a symbolic link: files are added only into the disc's own folders",
                              "光盘上的 {0} 是符号链接：文件只会加到光盘自己的文件夹里"},
                             {check::Same(path.substr(disc.size() + 1))})};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return {{}, {}, false,
              check::Compose({"{0} on the disc is a file, not a folder", "光盘上的 {0} 是文件，不是文件夹"},
                             {check::Same(path.substr(disc.size() + 1))})};
    }
    place.folder = path;
  }
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  place.name = SpellingIn(place.folder, components.back(), &attributes);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    const std::string shown = (place.folder + "\\" + place.name).substr(disc.size() + 1);
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      place.refusal = check::Compose({"{0} on the disc is a symbolic link: it is not written over",
                                      "光盘上的 {0} 是符号链接：不会覆盖它"},
                                     {check::Same(shown)});
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      place.refusal = check::Compose({"{0} on the disc is a folder: give the file another name",
                                      "光盘上的 {0} 是文件夹：请给文件换个名字"},
                                     {check::Same(shown)});
    }
    // Set for a link or a folder under that name too, together with the refusal.
    place.exists = true;
  }
  return place;
}

// The temporary lies in the destination folder so that Place can rename it without crossing to
// another volume. CREATE_NEW refuses a name already in use, and the zero share mode keeps other
// programs from opening the file while it is written.
AddedFile::AddedFile(const AddedPlace& place) : place_(place) {
  unsigned char random[6] = {};
  FillRandom(random, sizeof random);
  char name[40];
  std::snprintf(name, sizeof name, "\\.tallix-add-%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2], random[3],
                random[4], random[5]);
  const std::optional<std::wstring> path = LongPath(place.folder + name);
  if (path) {
    temporary_ = UniqueHandle(CreateFileW(path->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  if (!temporary_.valid()) {
    failed_ = true;
    error_ = static_cast<int>(GetLastError());
    return;
  }
  // Stored only once the file has been created, so the destructor cannot delete a file this object
  // did not make.
  temporaryPath_ = *path;
}

AddedFile::~AddedFile() {
  // The handle has to go first: it was opened without sharing, so Windows would refuse the
  // deletion while it is open.
  temporary_.Reset();
  if (!temporaryPath_.empty()) DeleteFileW(temporaryPath_.c_str());
}

bool AddedFile::Write(std::string_view bytes) {
  if (failed_) return false;
  const std::size_t size = bytes.size();
  while (!bytes.empty()) {
    // WriteFile counts in a DWORD, so large input goes in steps of at most 1 GiB: 2.5 GiB takes
    // three when each is written in full.
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(temporary_.get(), bytes.data(), chunk, &written, nullptr) || written == 0) {
      failed_ = true;
      // A write that stores nothing yet leaves no error code is recorded as a full disk, so that
      // the message does not speak of Windows error 0.
      error_ = static_cast<int>(written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError());
      return false;
    }
    bytes.remove_prefix(written);
  }
  written_ += size;
  return true;
}

std::optional<check::Phrase> AddedFile::Place(bool replace) {
  // Flushed before the rename, so that the final name does not appear before its contents are on
  // the device. A flush that fails counts like a failed write.
  if (!failed_ && !FlushFileBuffers(temporary_.get())) {
    failed_ = true;
    error_ = static_cast<int>(GetLastError());
  }
  // Closed before the move, which the unshared handle would otherwise block.
  temporary_.Reset();
  if (failed_) return CannotWrite(place_.folder, static_cast<DWORD>(error_));
  const std::optional<std::wstring> target = LongPath(place_.folder + "\\" + place_.name);
  if (!target) return CannotWrite(place_.folder, ERROR_INVALID_NAME);
  // Without MOVEFILE_REPLACE_EXISTING the rename refuses a name taken meanwhile, atomically.
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExW(temporaryPath_.c_str(), target->c_str(), flags)) {
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      return Phrase{check::Concat(place_.name, " appeared on the disc meanwhile: it was left as it is"),
                    check::Concat(place_.name, " 在此期间出现在光盘上：已保持原样")};
    }
    return CannotWrite(place_.folder, error);
  }
  // The temporary name no longer belongs to this object; clearing it leaves the destructor nothing
  // to delete.
  temporaryPath_.clear();
  return std::nullopt;
}

}  // namespace tallix::designer
