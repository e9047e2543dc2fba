/*
 * Turns the text of Config.ini into sections and entries with line numbers in one forward pass,
 * then answers lookups by name. Scan keeps repeated sections too, but its index holds only the
 * first of each folded name; FindSection asks that index, and FindKey walks the entries of the
 * section found. Storing and seeking both fold names through FoldName, so they agree on what
 * counts as the same name. The pointers handed out lead into the ConfigLines object and must not
 * outlive it.
 */
#include "config_lines.h"

#include <windows.h>

#include <algorithm>

namespace tallix::check {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsLeadByte(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE; }

// What the lookup hands back for a raw value: up to a zero byte, blanks dropped, then one
// matching pair of double or single quotation marks.
std::string CleanValue(std::string_view raw) {
  raw = raw.substr(0, raw.find('\0'));
  std::string_view value = Trim(raw);
  // The size test leaves a lone quotation mark alone. Blanks inside the quotation marks survive,
  // since trimming came first.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (size_t i = 0; i < folded.size(); ++i) {
    // Steps over the trail byte, which may have the value of a capital letter and must stay as it
    // is.
    if (IsLeadByte(folded[i])) {
      ++i;
    } else if (folded[i] >= 'A' && folded[i] <= 'Z') {
      folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
    }
  }
  return folded;
}

}  // namespace

bool SameProfileName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldName(a) == FoldName(b);
}

ConfigLines ConfigLines::Scan(std::string_view text) {
  ConfigLines result;
  ConfigSection* current = nullptr;
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // Counted before blank lines and comments are skipped, so the numbers match the file.
    ++line;
    const std::string_view raw = Trim(text.substr(start, end - start));
    start = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;

    if (raw.empty() || raw.front() == ';') continue;
    if (raw.front() == '[') {
      size_t i = 1;
      while (i < raw.size() && raw[i] != ']') i += (IsLeadByte(raw[i]) && i + 1 < raw.size()) ? 2 : 1;
      ConfigSection section;
      // Without a closing bracket the name runs to the end of the line: "[Main" gives "Main".
      section.name = std::string(Trim(raw.substr(1, std::min(i, raw.size()) - 1)));
      section.line = line;
      // The index stored is the place this section is about to take. For a repeated name emplace
      // changes nothing and reports false, which marks the section as shadowed.
      section.shadowed = !result.firstOfName_.emplace(FoldName(section.name), result.sections_.size()).second;
      result.sections_.push_back(std::move(section));
      // Set anew after each push, because a growing vector may move its sections.
      current = &result.sections_.back();
      continue;
    }
    // '=' lies below every trail byte, so a plain search cannot land inside a character.
    const size_t equals = raw.find('=');
    if (equals == std::string_view::npos || current == nullptr) continue;
    current->entries.push_back({std::string(Trim(raw.substr(0, equals))), CleanValue(raw.substr(equals + 1)), line});
  }
  result.lineCount_ = line;
  return result;
}

const ConfigSection* ConfigLines::FindSection(std::string_view name) const {
  const auto found = firstOfName_.find(FoldName(name));
  return found == firstOfName_.end() ? nullptr : &sections_[found->second];
}

const ConfigEntry* ConfigLines::FindKey(std::string_view section, std::string_view key) const {
  const ConfigSection* found = FindSection(section);
  if (found == nullptr) return nullptr;
  for (const ConfigEntry& entry : found->entries) {
    if (SameProfileName(entry.name, key)) return &entry;
  }
  return nullptr;
}

int ConfigLines::LineOf(std::string_view section, std::string_view key) const {
  if (const ConfigEntry* entry = FindKey(section, key)) return entry->line;
  const ConfigSection* found = FindSection(section);
  return found != nullptr ? found->line : 0;
}

}  // namespace tallix::check
