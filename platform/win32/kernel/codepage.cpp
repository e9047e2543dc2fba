// Conversions through glibc's iconv. Opening a converter costs far more than a short
// conversion, and every file name and drawn label passes through here, so each thread keeps
// its converters open; each is reset to its initial state before use.
#include "kernel/codepage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace tallix::win32 {
namespace {

constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

enum class Source { Cp936, Utf8, Utf16 };

// How many input bytes one undecodable or unconvertible character takes, so that exactly one
// replacement is emitted for it.
size_t BadCharacterLength(Source source, const unsigned char* p, size_t left) {
  switch (source) {
    case Source::Cp936:
      return 1;
    case Source::Utf16: {
      if (left >= 4) {
        char16_t unit;
        std::memcpy(&unit, p, 2);
        char16_t next;
        std::memcpy(&next, p + 2, 2);
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) return 4;
      }
      return left >= 2 ? 2 : left;
    }
    case Source::Utf8: {
      size_t length = p[0] < 0x80 ? 1 : (p[0] & 0xE0) == 0xC0 ? 2 : (p[0] & 0xF0) == 0xE0 ? 3 : (p[0] & 0xF8) == 0xF0 ? 4 : 1;
      if (length > left) return 1;
      for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 1;
      }
      return length;
    }
  }
  return 1;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

// The converters are few (one per direction used), so a short list is enough.
Converter& CachedConverter(const char* to, const char* from) {
  struct Entry {
    const char* to;
    const char* from;
    std::unique_ptr<Converter> converter;
  };
  thread_local std::vector<Entry> cache;
  for (Entry& entry : cache) {
    if (std::strcmp(entry.to, to) == 0 && std::strcmp(entry.from, from) == 0) return *entry.converter;
  }
  cache.push_back({to, from, std::make_unique<Converter>(to, from)});
  return *cache.back().converter;
}

std::string Convert(const char* to, const char* from, Source source, std::string_view input,
                    std::string_view replacement, bool* replaced = nullptr) {
  if (replaced) *replaced = false;
  std::string out;
  Converter& converter = CachedConverter(to, from);
  if (!converter.ok()) return out;
  iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
  out.reserve(input.size() * 2 + 8);

  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t result = iconv(converter.get(), &in, &inLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (result != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ (bad or unconvertible character) or EINVAL (cut off at the end): replace it and
    // carry on after it, resetting any state the converter kept.
    size_t skip = BadCharacterLength(source, reinterpret_cast<const unsigned char*>(in), inLeft);
    if (errno == EINVAL) skip = inLeft;
    out.append(replacement);
    if (replaced) *replaced = true;
    in += skip;
    inLeft -= skip;
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::string_view Bytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

std::u16string ToU16(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

const std::string kReplacementUtf8 = "\xEF\xBF\xBD";
const std::string kReplacementUtf16(reinterpret_cast<const char*>(u"\uFFFD"), sizeof(char16_t));

}  // namespace

std::string Cp936ToUtf8(std::string_view cp936) { return Convert("UTF-8", "CP936", Source::Cp936, cp936, kReplacementUtf8); }

std::string Utf8ToCp936(std::string_view utf8) { return Convert("CP936", "UTF-8", Source::Utf8, utf8, "?"); }

std::u16string Cp936ToUtf16(std::string_view cp936) {
  return ToU16(Convert(kUtf16Native, "CP936", Source::Cp936, cp936, kReplacementUtf16));
}

std::string Utf16ToCp936(std::u16string_view utf16) { return Convert("CP936", kUtf16Native, Source::Utf16, Bytes(utf16), "?"); }

std::string Utf16ToCp936(std::u16string_view utf16, std::string_view replacement, bool* replaced) {
  return Convert("CP936", kUtf16Native, Source::Utf16, Bytes(utf16), replacement, replaced);
}

bool IsValidCp936(std::string_view cp936) {
  bool replaced = false;
  Convert("UTF-8", "CP936", Source::Cp936, cp936, kReplacementUtf8, &replaced);
  return !replaced;
}

bool IsValidUtf8(std::string_view utf8) {
  bool replaced = false;
  Convert(kUtf16Native, "UTF-8", Source::Utf8, utf8, kReplacementUtf16, &replaced);
  return !replaced;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  return ToU16(Convert(kUtf16Native, "UTF-8", Source::Utf8, utf8, kReplacementUtf16));
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  return Convert("UTF-8", kUtf16Native, Source::Utf16, Bytes(utf16), kReplacementUtf8);
}

}  // namespace tallix::win32
