/*
 * Adds a file to a disc's folder in two stages. PlaceOfAddedFile walks down from the disc's
 * folder, taking up names already there whatever their letter case, and tells where the file goes
 * and what stands in its way. AddedFile then gathers the bytes in a temporary file in that same
 * folder, and Place flushes it and renames it to its final name. The first failure is remembered:
 * later writes do nothing, and Place reports it.
 */
#include "added_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "config_lines.h"

namespace tallix::designer {
namespace {

using check::Phrase;

Phrase CannotWrite(const std::string& where, int error) {
  return check::Compose({"cannot write into {0}: {1}. Is the disc folder read-only, or the drive full?",
                         "无法写入 {0}：{1}。光盘文件夹是否只读，或磁盘已满？"},
                        {check::Same(where), check::Same(std::strerror(error))});
}

// The name in `folder` that Windows would take for `name` (the same but for the letters A to
// Z), or `name` itself when there is none.
std::string SpellingIn(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  if (listing == nullptr) return name;
  std::string found = name;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string other = entry->d_name;
    if (other == name) return name;
    // The first match is kept, but reading goes on, because an exact match may still come and wins
    // over it.
    if (found == name && check::SameProfileName(other, name)) found = other;
  }
  return found;
}

}  // namespace

AddedPlace PlaceOfAddedFile(const std::string& disc, const std::vector<std::string>& components, bool makeFolders) {
  AddedPlace place;
  place.folder = disc;
  // With pics on the disc, {"Pics", "New", "a.bmp"} leads to pics and then New, which is made or
  // only supposed, as makeFolders says. The last component is the file's own name, so the list
  // must not be empty.
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    const std::string path = place.folder + "/" + SpellingIn(place.folder, components[i]);
    struct stat info {};
    // lstat sees a link as a link; stat would describe the folder it leads to, and the file could
    // land outside the disc.
    if (lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) return {{}, {}, false, CannotWrite(path, errno)};
      if (!makeFolders) {
        // Nothing further is there yet: the file is new.
        place.folder = path;
        continue;
      }
      // EEXIST means the name was made by someone else in the meantime; the second lstat finds out
      // what it is, so that the checks below apply to it too.
      if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return {{}, {}, false, CannotWrite(path, errno)};
      if (lstat(path.c_str(), &info) != 0) return {{}, {}, false, CannotWrite(path, errno)};
    }
    if (S_ISLNK(info.st_mode)) {
      return {{}, {}, false,
              check::Compose({"{0} on the disc is a symbolic link: files are added only into the disc's own folders",
                              "光盘上的 {0} 是符号链接：文件只会加到光盘自己的文件夹里"},
                             {check::Same(path.substr(disc.size() + 1))})};
    }
    if (!S_ISDIR(info.st_mode)) {
      return {{}, {}, false,
              check::Compose({"{0} on the disc is a file, not a folder", "光盘上的 {0} 是文件，不是文件夹"},
                             {check::Same(path.substr(disc.size() + 1))})};
    }
    place.folder = path;
  }
  place.name = SpellingIn(place.folder, components.back());
  const std::string path = place.folder + "/" + place.name;
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    const std::string shown = path.substr(disc.size() + 1);
    if (S_ISLNK(info.st_mode)) {
      place.refusal = check::Compose({"{0} on the disc is a symbolic link: it is not written over",
                                      "光盘上的 {0} 是符号链接：不会覆盖它"},
                                     {check::Same(shown)});
    } else if (!S_ISREG(info.st_mode)) {
      place.refusal = check::Compose({"{0} on the disc is a folder: give the file another name",
                                      "光盘上的 {0} 是文件夹：请给文件换个名字"},
                                     {check::Same(shown)});
    }
    // This is set beside a refusal as well. A regular file is no refusal: whether it is written
    // over is decided by the argument of Place.
    place.exists = true;
  } else if (errno != ENOENT && errno != ENOTDIR) {
    place.refusal = CannotWrite(path, errno);
  }
  return place;
}

AddedFile::AddedFile(const AddedPlace& place) : place_(place), temporary_(place.folder + "/.tallix-add-XXXXXX") {
  if (temporary_.file().get() < 0 || fchmod(temporary_.file().get(), 0644) != 0) {
    failed_ = true;
    error_ = errno;
  }
}

bool AddedFile::Write(std::string_view bytes) {
  if (failed_) return false;
  if (!WriteAll(temporary_.file().get(), bytes)) {
    failed_ = true;
    error_ = errno;
    return false;
  }
  written_ += bytes.size();
  return true;
}

std::optional<check::Phrase> AddedFile::Place(bool replace) {
  // The bytes must be on the device before the name leads to them, or a power cut could leave the
  // name on an incomplete file. Close is checked as well, since some file systems report a failed
  // write only then.
  if (!failed_ && (fsync(temporary_.file().get()) != 0 || !temporary_.file().Close())) {
    failed_ = true;
    error_ = errno;
  }
  if (failed_) return CannotWrite(place_.folder, error_);
  const std::string target = place_.folder + "/" + place_.name;
  // Without `replace`, a file that took the name after PlaceOfAddedFile looked is kept, and the
  // rename fails with EEXIST.
  const bool placed = replace ? rename(temporary_.path().c_str(), target.c_str()) == 0
                              : RenameNoReplace(temporary_.path(), target);
  if (!placed) {
    if (errno == EEXIST) {
      return Phrase{check::Concat(place_.name, " appeared on the disc meanwhile: it was left as it is"),
                    check::Concat(place_.name, " 在此期间出现在光盘上：已保持原样")};
    }
    return CannotWrite(place_.folder, errno);
  }
  // After the rename nothing is left under the temporary name. A failed sync of the folder is
  // passed over, as the file is already in place.
  temporary_.Keep();
  std::error_code ignored;
  SyncToDisk(place_.folder, &ignored);
  return std::nullopt;
}

}  // namespace tallix::designer
