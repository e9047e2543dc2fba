// The imported picture's place on the disc: a name that survives every file system a disc
// meets (ASCII, no blanks, unique however Windows folds case), and a file that is either
// absent or whole.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "file_writing.h"
#include "picture_import.h"

namespace tallix::designer {
namespace {

// Longer stems gain nothing for the author and eat into the 64 characters Joliet allows a name.
constexpr std::size_t kMaxStem = 40;

std::string FoldAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// Names Windows gives to devices, with any extension: "con.bmp" cannot be opened as a file.
bool IsDeviceName(std::string_view stem) {
  static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
  for (std::string_view name : kPlain) {
    if (stem == name) return true;
  }
  return stem.size() == 4 && (stem.substr(0, 3) == "com" || stem.substr(0, 3) == "lpt") && stem[3] >= '1' &&
         stem[3] <= '9';
}

std::string Stem(std::string_view uploadedName) {
  const std::size_t slash = uploadedName.find_last_of("/\\");
  std::string_view base = slash == std::string_view::npos ? uploadedName : uploadedName.substr(slash + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);

  std::string stem;
  for (char c : base) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (c >= 'A' && c <= 'Z') {
      stem += static_cast<char>(c - 'A' + 'a');
    } else if (keep) {
      stem += c;
    } else if (!stem.empty() && stem.back() != '_') {
      // Blanks, dots, other marks and every byte of a non-ASCII character: one '_' for a run.
      stem += '_';
    }
  }
  if (stem.size() > kMaxStem) stem.resize(kMaxStem);
  while (!stem.empty() && (stem.back() == '_' || stem.back() == '-')) stem.pop_back();
  while (!stem.empty() && stem.front() == '-') stem.erase(0, 1);
  if (stem.empty()) return "picture";
  if (IsDeviceName(stem)) stem += "_picture";
  return stem;
}

SavedPicture CannotWrite(const std::filesystem::path& folder, const std::string& why) {
  SavedPicture result;
  result.refusal = "Cannot write the picture into the folder " + folder.filename().string() + ": " + why +
                   ". Is the disc folder read-only?";
  result.refusalZh = "无法把图片写入文件夹 " + folder.filename().string() + "：" + why + "。光盘文件夹是否只读？";
  return result;
}

}  // namespace

std::string PictureFileName(std::string_view uploadedName, const std::vector<std::string>& takenNames,
                            std::string_view extension) {
  const std::string stem = Stem(uploadedName);
  auto taken = [&](const std::string& name) {
    for (const std::string& other : takenNames) {
      if (FoldAscii(other) == name) return true;
    }
    return false;
  };
  std::string name = stem + std::string(extension);
  for (int n = 2; taken(name); ++n) name = stem + "_" + std::to_string(n) + std::string(extension);
  return name;
}

namespace {

// Writes `bytes` into the folder under a new name from the upload's, never over a file.
SavedPicture WriteUnderNewName(const std::filesystem::path& picFolder, std::string_view uploadedName, std::string_view bytes,
                               std::string_view extension) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(picFolder, error);
  if (std::filesystem::is_symlink(status)) {
    return SavedPicture{std::nullopt, {},
                        "The picture folder " + picFolder.filename().string() +
                            " is a symbolic link; pictures are written only inside the disc.",
                        "图片文件夹 " + picFolder.filename().string() + " 是符号链接；图片只会写在光盘里面。"};
  }
  if (!std::filesystem::exists(status)) {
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

  TemporaryFile temporary((picFolder / ".tallix-picture-XXXXXX").string());
  UniqueFd& file = temporary.file();
  if (file.get() < 0) return CannotWrite(picFolder, std::strerror(errno));
  if (fchmod(file.get(), 0644) != 0 || !WriteAll(file.get(), bytes) || fsync(file.get()) != 0 || !file.Close()) {
    return CannotWrite(picFolder, std::strerror(errno));
  }

  std::string name;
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

}  // namespace

SavedPicture SavePicture(const std::filesystem::path& picFolder, std::string_view uploadedName,
                         std::string_view fileBytes) {
  PictureImport imported = ImportPicture(fileBytes);
  if (!imported.picture) return SavedPicture{std::nullopt, {}, std::move(imported.refusal), std::move(imported.refusalZh)};
  SavedPicture saved = WriteUnderNewName(picFolder, uploadedName, imported.picture->bmpBytes, ".bmp");
  if (!saved.fileName.empty()) saved.picture = std::move(imported.picture);
  return saved;
}

SavedPicture SaveOriginal(const std::filesystem::path& folder, std::string_view uploadedName, std::string_view fileBytes) {
  PictureImport imported = ImportPicture(fileBytes);
  if (!imported.picture) return SavedPicture{std::nullopt, {}, std::move(imported.refusal), std::move(imported.refusalZh)};
  const char* extension = imported.picture->kind == PictureKind::kPng    ? ".png"
                          : imported.picture->kind == PictureKind::kJpeg ? ".jpg"
                                                                          : ".bmp";
  SavedPicture saved = WriteUnderNewName(folder, uploadedName, fileBytes, extension);
  if (!saved.fileName.empty()) saved.picture = std::move(imported.picture);
  return saved;
}

}  // namespace tallix::designer
