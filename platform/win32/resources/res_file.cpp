#include "resources/res_file.h"

#include <cstring>

namespace tallix::win32 {

ResourceId ResourceId::Name(std::u16string value) {
  for (auto &c : value) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return {false, 0, std::move(value)};
}

namespace {

// Reads little-endian fields from a bounded range; every read reports whether it fitted.
class Reader {
 public:
  Reader(std::span<const std::byte> bytes, size_t pos) : bytes_(bytes), pos_(pos) {}

  size_t pos() const { return pos_; }

  bool U16(uint16_t &out) {
    if (pos_ > bytes_.size() || bytes_.size() - pos_ < 2) return false;
    out = static_cast<uint16_t>(Byte(pos_) | (Byte(pos_ + 1) << 8));
    pos_ += 2;
    return true;
  }
  bool U32(uint32_t &out) {
    uint16_t lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    out = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  // A type or name field: 0xFFFF and an ordinal, or a zero-terminated UTF-16 string.
  bool Id(ResourceId &out) {
    uint16_t first;
    if (!U16(first)) return false;
    if (first == 0xFFFF) {
      uint16_t ordinal;
      if (!U16(ordinal)) return false;
      out = ResourceId::Ordinal(ordinal);
      return true;
    }
    std::u16string name;
    for (uint16_t c = first; c != 0;) {
      name.push_back(static_cast<char16_t>(c));
      if (!U16(c)) return false;
    }
    out = ResourceId::Name(std::move(name));
    return true;
  }
  bool AlignTo4() {
    size_t aligned = (pos_ + 3) & ~size_t{3};
    if (aligned > bytes_.size()) return false;
    pos_ = aligned;
    return true;
  }

 private:
  unsigned Byte(size_t at) const { return static_cast<unsigned>(bytes_[at]); }
  std::span<const std::byte> bytes_;
  size_t pos_;
};

// Fixed fields after type and name: data version, memory flags, language, version,
// characteristics.
constexpr size_t kTrailingHeaderBytes = 4 + 2 + 2 + 4 + 4;
constexpr size_t kMinimumHeaderBytes = 8 + 4 + 4 + kTrailingHeaderBytes;

}  // namespace

std::optional<std::vector<ResourceEntry>> ParseResFile(std::span<const std::byte> blob) {
  std::vector<ResourceEntry> entries;
  size_t pos = 0;
  bool first = true;
  while (pos < blob.size()) {
    Reader header(blob, pos);
    uint32_t data_size, header_size;
    if (!header.U32(data_size) || !header.U32(header_size)) return std::nullopt;
    if (header_size < kMinimumHeaderBytes || header_size % 4 != 0) return std::nullopt;
    if (header_size > blob.size() - pos) return std::nullopt;
    // Type and name must lie inside the header that the entry declares, so bound the reader.
    Reader fields(blob.first(pos + header_size), header.pos());
    ResourceEntry entry;
    uint32_t data_version, version, characteristics;
    uint16_t memory_flags;
    if (!fields.Id(entry.type) || !fields.Id(entry.name) || !fields.AlignTo4() ||
        !fields.U32(data_version) || !fields.U16(memory_flags) || !fields.U16(entry.language) ||
        !fields.U32(version) || !fields.U32(characteristics)) {
      return std::nullopt;
    }
    size_t data_start = pos + header_size;
    if (data_size > blob.size() - data_start) return std::nullopt;
    entry.data = blob.subspan(data_start, data_size);
    // The format opens with an empty entry of type 0 and name 0; it carries nothing.
    bool marker = first && data_size == 0 && entry.type == ResourceId::Ordinal(0) &&
                  entry.name == ResourceId::Ordinal(0);
    if (!marker) entries.push_back(std::move(entry));
    first = false;
    size_t next = data_start + data_size;
    next = next + ((4 - next % 4) % 4);
    // The last entry's padding may be missing at the very end of a blob.
    pos = next > blob.size() ? blob.size() : next;
  }
  return entries;
}

}  // namespace tallix::win32
