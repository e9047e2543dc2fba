// Base64 (RFC 4648, with padding), for pictures sent inside JSON as data URLs.
#pragma once

#include <string>
#include <string_view>

namespace tallix::designer {

std::string Base64(std::string_view bytes);

// "data:image/png;base64,..." for PNG bytes.
std::string PngDataUrl(std::string_view png);

}  // namespace tallix::designer
