// A single forward pass over the lines of the text for every lookup: a launcher asks a few
// dozen questions of a file of a few kilobytes, so there is nothing worth building up.
#include "kernel/profile_text.h"

#include <cstring>
#include <unordered_set>

#include "kernel/codepage.h"

namespace tallix::win32 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// One line of the file and what it is.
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

// Calls `visit(line)` for each line until it returns false. Lines end at CR, LF or both.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (!visit(Classify(text.substr(start, end - start)))) return;
    start = end + 1;
  }
}

// Walks the entries of the first section named `section`, stopping early when `visit` says so.
template <typename Visit>
void ForEachEntryOfSection(std::string_view text, std::string_view section, Visit visit) {
  enum { Before, Inside } state = Before;
  ForEachLine(text, [&](const Line& line) {
    if (line.kind == Line::Section) {
      if (state == Inside) return false;
      if (ProfileNamesEqual(line.name, section)) state = Inside;
      return true;
    }
    if (state == Inside && line.kind == Line::Entry) return visit(line);
    return true;
  });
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

std::string SwapUtf16ByteOrder(std::string_view bytes) {
  std::string swapped(bytes);
  for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
  return swapped;
}

std::string Utf16BytesToCp936(std::string_view bytes, bool bigEndian) {
  std::string ordered = bigEndian ? SwapUtf16ByteOrder(bytes) : std::string(bytes);
  std::u16string wide(ordered.size() / 2, u'\0');  // an odd last byte is no character
  std::memcpy(wide.data(), ordered.data(), wide.size() * 2);
  return Utf16ToCp936(wide);
}

// The name with its ASCII letters in lower case, double-byte characters untouched; two names
// are equal for the profile exactly when their folded forms are.
std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char c = folded[i];
    if (IsCp936LeadByte(c)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

}  // namespace

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (IsCp936LeadByte(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (fold(x) != fold(y)) return false;
  }
  return true;
}

std::string DecodeProfileBytes(std::string_view fileBytes) {
  auto startsWith = [&](std::string_view mark) { return fileBytes.substr(0, mark.size()) == mark; };
  if (startsWith("\xEF\xBB\xBF")) return Utf8ToCp936(fileBytes.substr(3));
  if (startsWith("\xFF\xFE")) return Utf16BytesToCp936(fileBytes.substr(2), false);
  if (startsWith("\xFE\xFF")) return Utf16BytesToCp936(fileBytes.substr(2), true);
  return std::string(fileBytes);
}

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key) {
  std::optional<std::string> found;
  ForEachEntryOfSection(text, section, [&](const Line& line) {
    if (!ProfileNamesEqual(line.name, key)) return true;
    found = CleanValue(line.value);
    return false;
  });
  return found;
}

std::vector<std::string> ListProfileSections(std::string_view text) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;  // folded names, so that many sections stay linear
  ForEachLine(text, [&](const Line& line) {
    if (line.kind == Line::Section && seen.insert(FoldName(line.name)).second) names.emplace_back(line.name);
    return true;
  });
  return names;
}

std::vector<std::string> ListProfileKeys(std::string_view text, std::string_view section) {
  std::vector<std::string> names;
  ForEachEntryOfSection(text, section, [&](const Line& line) {
    names.emplace_back(line.name);
    return true;
  });
  return names;
}

}  // namespace tallix::win32
