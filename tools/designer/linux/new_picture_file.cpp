/*
 * Stores uploaded picture bytes in a disc's picture folder under a name not yet taken there. The
 * folder is checked or created and its names listed, then the bytes go to a temporary file that is
 * renamed to its final name once complete. A refusal comes back in English and Chinese with no
 * name set.
 */
#include "new_picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "file_writing.h"

namespace tallix::designer {
namespace {

SavedPicture CannotWrite(const std::filesystem::path& folder, const std::string& why) {
  SavedPicture result;
  result.refusal = "Cannot write the picture into the folder " + folder.filename().string() + ": " + why +
                   ". Is the disc folder read-only?";
  result.refusalZh = "无法把图片写入文件夹 " + folder.filename().string() + "：" + why + "。光盘文件夹是否只读？";
  return result;
}

}  // namespace

SavedPicture WriteUnderNewName(const std::filesystem::path& picFolder, std::string_view uploadedName, std::string_view bytes,
                               std::string_view extension) {
  std::error_code error;
  // Looks at the link itself, so a link to a folder, or to nothing, is refused before anything is
  // created through it.
  const std::filesystem::file_status status = std::filesystem::symlink_status(picFolder, error);
  if (std::filesystem::is_symlink(status)) {
    return SavedPicture{std::nullopt, {},
                        "The picture folder " + picFolder.filename().string() +
                            " is a symbolic link; pictures are written only inside the disc.",
                        "图片文件夹 " + picFolder.filename().string() + " 是符号链接；图片只会写在光盘里面。"};
  }
  if (!std::filesystem::exists(status)) {
    // Makes this one level only; the parent must exist. It also replaces the not-found error left
    // by the status call.
    std::filesystem::create_directory(picFolder, error);
    if (error) return CannotWrite(picFolder, error.message());
  } else if (!std::filesystem::is_directory(status)) {
    return SavedPicture{std::nullopt, {}, picFolder.filename().string() + " on the disc is a file, not a folder.",
                        "光盘上的 " + picFolder.filename().string() + " 是文件，不是文件夹。"};
  }

  std::vector<std::string> takenNames;
  for (std::filesystem::directory_iterator it(picFolder, error), end; !error && it != end; it.increment(error)) {
    takenNames.push_back(it->path().filename().string());
  }
  if (error) return CannotWrite(picFolder, error.message());

  // In the same folder, so the rename stays within one file system. Created after the listing, so
  // its own name is not among takenNames.
  TemporaryFile temporary((picFolder / ".tallix-picture-XXXXXX").string());
  UniqueFd& file = temporary.file();
  if (file.get() < 0) return CannotWrite(picFolder, std::strerror(errno));
  // Contents and mode are settled and flushed before the final name appears, so no reader finds a
  // half-written picture under it.
  if (fchmod(file.get(), 0644) != 0 || !WriteAll(file.get(), bytes) || fsync(file.get()) != 0 || !file.Close()) {
    return CannotWrite(picFolder, std::strerror(errno));
  }

  std::string name;
  // Attempts 0 to 100 allow 101 names; an error other than EEXIST stops at once.
  for (int attempt = 0;; ++attempt) {
    name = PictureFileName(uploadedName, takenNames, extension);
    if (RenameNoReplace(temporary.path(), (picFolder / name).string())) break;
    // Another file of the name appeared since the folder was listed: take the next name.
    if (errno != EEXIST || attempt == 100) return CannotWrite(picFolder, std::strerror(errno));
    takenNames.push_back(name);
  }
  temporary.Keep();
  // The rename itself is durable only once the folder is; the picture is written either way.
  SyncToDisk(picFolder, &error);
  return SavedPicture{std::nullopt, name, {}};
}

}  // namespace tallix::designer
