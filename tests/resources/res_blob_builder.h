// Builds .res blobs byte by byte, so parser tests can show exactly which field is damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tallix::test {

// Assembles resource entries in memory, each Add appending one header and its data to a single
// byte vector. Ord and Named make the ResField values that identify an entry, and the ordinal flag
// decides whether the number or the UTF-16 string is written.
struct ResField {
  bool ordinal;
  uint16_t value;
  std::u16string name;
};
inline ResField Ord(uint16_t v) { return {true, v, {}}; }
inline ResField Named(std::u16string n) { return {false, 0, std::move(n)}; }

class ResBlobBuilder {
 public:
  // Every blob starts with the format's empty marker entry.
  ResBlobBuilder() { Add(Ord(0), Ord(0), 0, {}); }

  ResBlobBuilder &Add(const ResField &type, const ResField &name, uint16_t language,
                      std::vector<uint8_t> data) {
    // Built apart because its size must be written ahead of it.
    std::vector<uint8_t> header;
    PutField(header, type);
    PutField(header, name);
    while ((header.size() + 8) % 4) header.push_back(0);
    Put32(header, 0);         // data version
    Put16(header, 0x1030);    // memory flags
    Put16(header, language);
    Put32(header, 0);         // version
    Put32(header, 0);         // characteristics
    Put32(bytes_, static_cast<uint32_t>(data.size()));
    // Counts the two size fields as well: with two ordinals the header holds 24 bytes, so 32 is
    // written. The data size above leaves out the padding added after the data.
    Put32(bytes_, static_cast<uint32_t>(header.size() + 8));
    bytes_.insert(bytes_.end(), header.begin(), header.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    while (bytes_.size() % 4) bytes_.push_back(0);
    return *this;
  }

  std::vector<uint8_t> &bytes() { return bytes_; }
  // A view into bytes_, so a later Add may reallocate and leave it dangling.
  std::span<const std::byte> span() const { return std::as_bytes(std::span(bytes_)); }

 private:
  static void Put16(std::vector<uint8_t> &out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Put32(std::vector<uint8_t> &out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
  }
  static void PutField(std::vector<uint8_t> &out, const ResField &f) {
    if (f.ordinal) {
      // 0xFFFF marks that a number follows instead of a zero-terminated string.
      Put16(out, 0xFFFF);
      Put16(out, f.value);
      return;
    }
    for (char16_t c : f.name) Put16(out, c);
    Put16(out, 0);
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace tallix::test
