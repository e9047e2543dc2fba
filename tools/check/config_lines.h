// Where things are in Config.ini: the sections and keys of the file with their line numbers,
// found by the same rules as the profile lookup that the launcher reads through (names compared
// without regard to ASCII case, the first section and the first key of a name winning, blanks
// and one pair of quotation marks around a value dropped). It decides no value the launcher
// uses: the checker takes values from the launcher's own configuration code and asks this only
// where to point, and what the lookup passes over (duplicates, unknown names, long values).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tallix::check {

struct ConfigEntry {
  std::string name;   // as written, blanks around it dropped
  std::string value;  // as the lookup returns it, before the cut to the caller's buffer
  int line = 0;
};

struct ConfigSection {
  std::string name;
  int line = 0;
  // A later section of a name already seen: the lookup never reaches its keys.
  bool shadowed = false;
  std::vector<ConfigEntry> entries;
};

class ConfigLines {
 public:
  // `text` is the file's text in code page 936 (a file with a byte-order mark already decoded).
  // Lines end at CR, LF or CR LF; the first line is 1.
  static ConfigLines Scan(std::string_view text);

  const std::vector<ConfigSection>& sections() const { return sections_; }
  // The first section of the name, or null.
  const ConfigSection* FindSection(std::string_view name) const;
  // The first key of the name in the first section of the name, or null.
  const ConfigEntry* FindKey(std::string_view section, std::string_view key) const;
  // Where to point for a value: the key's line, else its section's, else 0 (nowhere).
  int LineOf(std::string_view section, std::string_view key) const;
  int line_count() const { return lineCount_; }

 private:
  std::vector<ConfigSection> sections_;
  std::unordered_map<std::string, size_t> firstOfName_;  // folded name -> index in sections_
  int lineCount_ = 0;
};

// Names compared as the profile lookup compares them: ASCII letters folded, both bytes of a
// double-byte character exactly (a trail byte may look like a letter).
bool SameProfileName(std::string_view a, std::string_view b);

}  // namespace tallix::check
