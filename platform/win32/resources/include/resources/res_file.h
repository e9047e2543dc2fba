// The compiled resource file format (.res, as written by windres and rc.exe): a sequence of
// entries, each a header naming type, name and language, then its data, all aligned to
// 4 bytes. The program's resources arrive in this form, embedded as a byte blob.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tallix::win32 {

// A type or name: a 16-bit ordinal, or a string kept in upper case (resource names are
// matched without regard to case, and the compilers store them upper-cased anyway).
struct ResourceId {
  bool isOrdinal = true;
  uint16_t ordinal = 0;
  std::u16string name;

  static ResourceId Ordinal(uint16_t value) { return {true, value, {}}; }
  static ResourceId Name(std::u16string value);
  bool operator==(const ResourceId &) const = default;
};

struct ResourceEntry {
  ResourceId type;
  ResourceId name;
  uint16_t language = 0;
  std::span<const std::byte> data;  // points into the blob that was parsed
};

// Parses a whole .res blob. Any inconsistency (a size that runs past the end, an unterminated
// name, a header too short for its fields) refuses the whole blob: a half-read resource file
// would answer lookups with the wrong entries. The leading empty entry that marks the format
// is skipped; entries point into `blob`, which must outlive them.
std::optional<std::vector<ResourceEntry>> ParseResFile(std::span<const std::byte> blob);

}  // namespace tallix::win32
