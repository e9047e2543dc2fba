// The text of a profile (.ini) file, parsed once into what its lookups need: every question
// after that is a hash lookup. Built from bytes alone, so it can be fuzzed without a disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tallix::win32 {

class ProfileIndex {
 public:
  // `text` is the file's text in code page 936 (see DecodeProfileBytes).
  explicit ProfileIndex(std::string text);
  // Views into the text are kept: the index stays where it was built.
  ProfileIndex(const ProfileIndex&) = delete;
  ProfileIndex& operator=(const ProfileIndex&) = delete;

  // The value of `key` in the first section named `section`: names compared ignoring ASCII
  // case (whole double-byte characters exactly), blanks around the value dropped, then one
  // matching pair of double or single quotation marks around it, and everything from a zero
  // byte on. Only the first of several sections or keys of one name counts. nullopt when
  // either is missing.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Every section name once, as first written, in the order of first appearance.
  std::vector<std::string> SectionNames() const;

  // The names of the keys of the first section named `section`, in file order; empty when the
  // section is missing.
  std::vector<std::string> KeyNames(std::string_view section) const;

 private:
  struct Entry {
    std::string_view name;
    std::string_view value;  // raw: everything after the first '='
  };
  struct Section {
    std::string_view name;
    std::uint32_t firstEntry = 0;
    std::uint32_t entryCount = 0;
  };
  struct KeyOf {
    std::uint32_t section;
    std::string foldedName;
    bool operator==(const KeyOf& other) const = default;
  };
  struct HashKey {
    std::size_t operator()(const KeyOf& k) const;
  };

  const Section* FindSection(std::string_view section) const;

  std::string text_;
  std::vector<Section> sections_;  // first occurrences only, in file order
  std::vector<Entry> entries_;     // the entries of those sections, section after section
  std::unordered_map<std::string, std::uint32_t> sectionByName_;  // folded name -> sections_
  std::unordered_map<KeyOf, std::uint32_t, HashKey> entryByName_;  // first entry of each name
};

}  // namespace tallix::win32
