/*
 * Encodes bytes as Base64 text in a buffer sized once beforehand, and puts the data URL prefix in
 * front for PNG bytes.
 */
#include "base64.h"

#include <cstdint>

namespace tallix::designer {

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Every started group of three bytes takes four characters, so 4 bytes need 8. The writes
  // through o rely on this exact size.
  out.resize((bytes.size() + 2) / 3 * 4);
  char* o = out.data();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
    *o++ = kDigits[v >> 18];
    *o++ = kDigits[(v >> 12) & 63];
    *o++ = kDigits[(v >> 6) & 63];
    *o++ = kDigits[v & 63];
  }
  // One or two bytes may remain; the absent ones count as zero bits and show as '='. The single
  // byte 0x4D gives digits 19 and 16, thus "TQ==".
  const size_t left = bytes.size() - i;
  if (left > 0) {
    const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (left == 2 ? std::uint32_t{in[i + 1]} << 8 : 0);
    *o++ = kDigits[v >> 18];
    *o++ = kDigits[(v >> 12) & 63];
    *o++ = left == 2 ? kDigits[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  return out;
}

std::string PngDataUrl(std::string_view png) { return "data:image/png;base64," + Base64(png); }

}  // namespace tallix::designer
