// The imported picture's place on the disc: a name that survives every file system a disc
// meets (ASCII, no blanks, unique however Windows folds case), and a file that is either
// absent or whole.
#include <array>

#include "new_picture_file.h"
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
