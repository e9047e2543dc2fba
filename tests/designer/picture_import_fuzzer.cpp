// Any bytes as an uploaded picture: a defined answer, never a crash, a hang or a leak; and a
// picture that is accepted is a bitmap the launcher loads at the size reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gdi/dib_decoder.h"
#include "picture_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix;
  const designer::PictureImport imported =
      designer::ImportPicture(std::string_view(reinterpret_cast<const char*>(data), size));
  // The pixels the designer composes from agree with the picture imported.
  std::string refusal;
  const auto pixels = designer::DecodePicturePixels(std::string_view(reinterpret_cast<const char*>(data), size), &refusal);
  if (pixels ? !refusal.empty() || pixels->rgba.size() != static_cast<size_t>(pixels->width) * pixels->height * 4
             : refusal.empty()) {
    std::abort();
  }
  if (!imported.picture) {
    if (imported.refusal.empty()) std::abort();
    return 0;
  }
  if (!pixels || pixels->width != imported.picture->width || pixels->height != imported.picture->height) std::abort();
  const std::string& bmp = imported.picture->bmpBytes;
  const auto image = win32::DecodeBmpFile(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size());
  if (!image || image->width != imported.picture->width || image->height != imported.picture->height) std::abort();
  return 0;
}
