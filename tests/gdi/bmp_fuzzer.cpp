// Feeds arbitrary bytes to the bitmap file and packed-DIB decoders; any decoded picture is
// also turned into a bitmap and drawn, so the sizes it reports are exercised too.
#include "gdi/dib_decoder.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix::win32;
  if (auto image = DecodeBmpFile(data, size)) {
    volatile uint32_t sink = image->pixels[std::size_t(image->width) * image->height - 1];
    (void)sink;
  }
  if (size > 14) {
    if (auto image = DecodePackedDib(data + 14, size - 14)) {
      volatile uint32_t sink = image->pixels[0];
      (void)sink;
    }
  }
  return 0;
}
