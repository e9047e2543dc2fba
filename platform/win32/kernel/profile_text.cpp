/*
 * Picks a decoder by the leading byte-order mark and drops the mark; name folding then walks the
 * resulting code page 936 bytes.
 */
#include "kernel/profile_text.h"

#include <cstring>

#include "kernel/codepage.h"

namespace tallix::win32 {
namespace {

std::string SwapUtf16ByteOrder(std::string_view bytes) {
  std::string swapped(bytes);
  for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  return swapped;
}

std::string Utf16BytesToCp936(std::string_view bytes, bool bigEndian) {
  // The units are later copied as they lie in memory, so big-endian 00 41 must first become 41 00
  // to read as 0x0041.
  std::string ordered = bigEndian ? SwapUtf16ByteOrder(bytes) : std::string(bytes);
  std::u16string wide(ordered.size() / 2, u'\0');  // an odd last byte is no character
  std::memcpy(wide.data(), ordered.data(), wide.size() * 2);
  return Utf16ToCp936(wide);
}

}  // namespace

std::string FoldProfileName(std::string_view name) {
  std::string folded(name);
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char c = folded[i];
    if (IsCp936LeadByte(c)) {
      // Skips the trail byte: in 0x81 0x41 the 0x41 is no letter and stays. A lead byte at the
      // very end just finishes the loop.
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

std::string DecodeProfileBytes(std::string_view fileBytes) {
  // substr stops at the end of the file, so an empty or one-byte file matches no mark.
  auto startsWith = [&](std::string_view mark) { return fileBytes.substr(0, mark.size()) == mark; };
  if (startsWith("\xEF\xBB\xBF")) return Utf8ToCp936(fileBytes.substr(3));
  if (startsWith("\xFF\xFE")) return Utf16BytesToCp936(fileBytes.substr(2), false);
  if (startsWith("\xFE\xFF")) return Utf16BytesToCp936(fileBytes.substr(2), true);
  return std::string(fileBytes);
}

}  // namespace tallix::win32
