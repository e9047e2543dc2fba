// Lookups in the text of a profile (.ini) file. Pure functions over bytes, so the file is read
// afresh by each API call and the parser can be fuzzed without touching the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix::win32 {

// The file's text in code page 936: a file that starts with a UTF-16 (either order) or UTF-8
// byte-order mark is converted; any other file is taken to be code page 936 already.
std::string DecodeProfileBytes(std::string_view fileBytes);

// The value of `key` in the first section named `section`: names compared ignoring ASCII case
// (whole double-byte characters exactly), blanks around the value dropped, then one matching
// pair of double or single quotation marks around it, and everything from a zero byte on.
// Only the first of several sections or keys of one name counts. nullopt when either is
// missing.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key);

// Every section name once, in the order of first appearance.
std::vector<std::string> ListProfileSections(std::string_view text);

// The names of the keys of the first section named `section`, in file order; empty when the
// section is missing.
std::vector<std::string> ListProfileKeys(std::string_view text, std::string_view section);

// Section and key names are compared this way: ASCII letters without regard to case, the two
// bytes of a code page 936 character exactly (a trail byte may look like a letter).
bool ProfileNamesEqual(std::string_view a, std::string_view b);

}  // namespace tallix::win32
