// LoadStringA. String tables are stored in blocks of sixteen: string n lives in the block named
// n / 16 + 1, at place n % 16, each string a 16-bit length and that many UTF-16 units.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "kernel/codepage.h"
#include "resources/resource_table.h"
#include "win32/kernel_api.h"
#include "win32/resource_api.h"

namespace tallix::win32 {
namespace {

// The UTF-16 text of string `id`, or nothing when the table lacks it or its block is cut
// short (a damaged block answers "not found" rather than reading past its end).
std::optional<std::u16string> FindTableString(UINT id) {
  if (id > 0xFFFF) return std::nullopt;
  const ResourceEntry *block = FindProgramResource(ResourceId::Ordinal(6),
                                                   ResourceId::Ordinal(static_cast<uint16_t>(id / 16 + 1)));
  if (block == nullptr) return std::nullopt;
  auto bytes = block->data;
  auto unit = [&](size_t index) {
    return static_cast<char16_t>(static_cast<unsigned>(bytes[index * 2]) |
                                 (static_cast<unsigned>(bytes[index * 2 + 1]) << 8));
  };
  size_t units = bytes.size() / 2, at = 0;
  for (UINT place = 0; place < id % 16; ++place) {
    if (at >= units) return std::nullopt;
    at += 1 + unit(at);
  }
  if (at >= units) return std::nullopt;
  size_t length = unit(at);
  if (length == 0 || length > units - at - 1) return std::nullopt;
  std::u16string text;
  for (size_t i = 0; i < length; ++i) text.push_back(unit(at + 1 + i));
  return text;
}

// Longest prefix of `text` that fits `limit` bytes without splitting a double-byte character.
size_t FittingPrefix(const std::string &text, size_t limit) {
  size_t end = 0;
  while (end < text.size()) {
    size_t width = IsCp936LeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return end;
}

}  // namespace
}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  lpBuffer[0] = '\0';
  if (!IsProgramModule(reinterpret_cast<HMODULE>(hInstance))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto text = FindTableString(uID);
  if (!text) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  std::string cp936 = Utf16ToCp936(*text);
  size_t count = FittingPrefix(cp936, static_cast<size_t>(cchBufferMax) - 1);
  std::memcpy(lpBuffer, cp936.data(), count);
  lpBuffer[count] = '\0';
  return static_cast<int>(count);
}
