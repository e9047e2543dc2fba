// Feeds arbitrary bytes to the .res parser and, when it accepts them, walks every entry it
// returns: the spans must lie inside the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "resources/res_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  auto blob = std::as_bytes(std::span(data, size));
  auto entries = tallix::win32::ParseResFile(blob);
  if (!entries) return 0;
  unsigned sum = 0;
  for (const auto &e : *entries) {
    if (e.data.data() < blob.data() || e.data.data() + e.data.size() > blob.data() + blob.size()) __builtin_trap();
    for (std::byte b : e.data) sum += static_cast<unsigned>(b);
  }
  return static_cast<int>(sum & 0);
}
