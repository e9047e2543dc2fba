// One forward pass over the lines builds the index. A line is a section header ("[name]"), an
// entry ("name=value"), or nothing (blank, a comment starting with ';', anything without '=').
// Entries before the first header and in any later section of an already seen name are never
// answered from, so they are not kept.
#include "kernel/profile_index.h"

#include "kernel/codepage.h"
#include "kernel/profile_text.h"

namespace tallix::win32 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

struct Line {
  enum Kind { Other, Section, Entry } kind = Other;
  std::string_view name;   // the section's or the key's name, trimmed
  std::string_view value;  // an entry's raw value, everything after the first '='
};

Line Classify(std::string_view raw) {
  Line line;
  std::string_view text = Trim(raw);
  if (text.empty() || text.front() == ';') return line;
  if (text.front() == '[') {
    // ']' may be the trail byte of a double-byte character, so the scan steps over those.
    size_t i = 1;
    while (i < text.size() && text[i] != ']') {
      i += (IsCp936LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    }
    line.kind = Line::Section;
    line.name = Trim(text.substr(1, std::min(i, text.size()) - 1));
    return line;
  }
  // '=' (0x3D) is below every trail byte, so a plain search cannot land inside a character.
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return line;
  line.kind = Line::Entry;
  line.name = Trim(text.substr(0, equals));
  line.value = text.substr(equals + 1);
  return line;
}

std::string CleanValue(std::string_view raw) {
  // A zero byte ends the value as it would end the string handed to the caller.
  raw = raw.substr(0, raw.find('\0'));
  std::string_view value = Trim(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

constexpr std::uint32_t kNotKept = UINT32_MAX;

}  // namespace

std::size_t ProfileIndex::HashKey::operator()(const KeyOf& k) const {
  return std::hash<std::string>()(k.foldedName) * 31 + k.section;
}

ProfileIndex::ProfileIndex(std::string text) : text_(std::move(text)) {
  const std::string_view all(text_);
  std::uint32_t current = kNotKept;
  size_t start = 0;
  // Lines end at CR, LF or both.
  while (start < all.size()) {
    size_t end = all.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = all.size();
    const Line line = Classify(all.substr(start, end - start));
    start = end + 1;
    if (line.kind == Line::Section) {
      const auto [it, added] =
          sectionByName_.emplace(FoldProfileName(line.name), static_cast<std::uint32_t>(sections_.size()));
      current = added ? it->second : kNotKept;
      if (added) sections_.push_back({line.name, static_cast<std::uint32_t>(entries_.size()), 0});
    } else if (line.kind == Line::Entry && current != kNotKept) {
      entryByName_.emplace(KeyOf{current, FoldProfileName(line.name)}, static_cast<std::uint32_t>(entries_.size()));
      entries_.push_back({line.name, line.value});
      ++sections_[current].entryCount;
    }
  }
}

const ProfileIndex::Section* ProfileIndex::FindSection(std::string_view section) const {
  auto it = sectionByName_.find(FoldProfileName(section));
  return it == sectionByName_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> ProfileIndex::Find(std::string_view section, std::string_view key) const {
  auto sectionIt = sectionByName_.find(FoldProfileName(section));
  if (sectionIt == sectionByName_.end()) return std::nullopt;
  auto entryIt = entryByName_.find(KeyOf{sectionIt->second, FoldProfileName(key)});
  if (entryIt == entryByName_.end()) return std::nullopt;
  return CleanValue(entries_[entryIt->second].value);
}

std::vector<std::string> ProfileIndex::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.emplace_back(s.name);
  return names;
}

std::vector<std::string> ProfileIndex::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* s = FindSection(section)) {
    for (std::uint32_t i = 0; i < s->entryCount; ++i) names.emplace_back(entries_[s->firstEntry + i].name);
  }
  return names;
}

}  // namespace tallix::win32
