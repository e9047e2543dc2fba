// Pictures an author brings to the designer (PNG, JPEG or BMP, told apart by their content,
// never by their name) turned into the only kind the launcher reads: a 24-bit bitmap file,
// bottom row first. White is the launcher's see-through colour, so a transparent pixel becomes
// white, and a partly transparent one is composed over white, which is counted: on the
// launcher's face it shows as a pale fringe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix::designer {

// Larger pictures are refused from their header, before any pixel is allocated.
inline constexpr int kMaxImportedPictureSide = 8192;

enum class PictureKind { kPng, kJpeg, kBmp };

struct ImportedPicture {
  PictureKind kind = PictureKind::kPng;  // what the upload was
  int width = 0;
  int height = 0;
  std::string bmpBytes;  // the file to write: 24-bit, bottom-up, rows padded to 4 bytes
  // Pixels neither opaque nor fully transparent, now paler than drawn.
  std::int64_t partlyTransparentPixels = 0;
};

struct PictureImport {
  std::optional<ImportedPicture> picture;
  std::string refusal;    // when there is no picture: why, for the author (English)
  std::string refusalZh = {};  // the same in Chinese
};

// Never fails on any bytes: a picture, or the reason there is none.
PictureImport ImportPicture(std::string_view fileBytes);

// The picture's own pixels, partly transparent ones as they are: 8-bit red, green, blue and
// alpha, top row first. nullopt with `refusal` set for bytes that are no picture it imports.
struct PicturePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};
std::optional<PicturePixels> DecodePicturePixels(std::string_view fileBytes, std::string* refusal);



// A name for the picture in the disc's picture folder, made from the name it was uploaded
// under: ASCII letters (lower case), digits, '_' and '-' only, ending in ".bmp", and not one of
// `takenNames`, compared without regard to case as Windows compares them. "Logo Final.PNG"
// gives "logo_final.bmp", then "logo_final_2.bmp"; a name with nothing ASCII in it gives
// "picture.bmp".
std::string PictureFileName(std::string_view uploadedName, const std::vector<std::string>& takenNames,
                            std::string_view extension = ".bmp");

struct SavedPicture {
  std::optional<ImportedPicture> picture;  // as written, when it was
  std::string fileName;                    // its name in the folder
  std::string refusal;                     // when nothing was written: why
  std::string refusalZh = {};              // the same in Chinese
};

// Imports the upload and writes it into `picFolder` (made when missing) under a new name
// from PictureFileName: whole or not at all (a temporary file renamed into place, never over
// an existing file), and nothing at all for a refused picture. The caller has checked that the
// folder lies inside the disc; a folder that is a symbolic link is refused.
SavedPicture SavePicture(const std::filesystem::path& picFolder, std::string_view uploadedName,
                         std::string_view fileBytes);

// Keeps the upload's bytes as they came in `folder` (made when missing), under a new name from
// PictureFileName with the extension of its kind (".png", ".jpg", ".bmp"): the original the
// designer composes a picture from again. Whole or not at all, as SavePicture writes.
SavedPicture SaveOriginal(const std::filesystem::path& folder, std::string_view uploadedName, std::string_view fileBytes);

}  // namespace tallix::designer
