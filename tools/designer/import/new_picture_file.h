// The imported picture's file, written by each system in its own way: whole or not at all,
// under a new name from the upload's (PictureFileName), never over a file that is there.
#pragma once

#include <filesystem>
#include <string_view>

#include "picture_import.h"

namespace tallix::designer {

// Writes `bytes` into `picFolder` (made when missing; refused when it is a link or a file).
SavedPicture WriteUnderNewName(const std::filesystem::path& picFolder, std::string_view uploadedName,
                               std::string_view bytes, std::string_view extension);

}  // namespace tallix::designer
