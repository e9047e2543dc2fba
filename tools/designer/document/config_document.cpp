// The file's lines are classified exactly as the launcher's profile lookup classifies them, so
// that "the key the lookup finds" here and there is the same line. Every character the lookup
// reacts to (blanks, ';', '[', ']', '=', quotation marks, line breaks) is ASCII, and in each of
// the file's encodings an ASCII code unit is that character and nothing else, except that in
// code page 936 ']' can be the second byte of a double-byte character; the header scan steps
// over those as the lookup does.
#include "config_document.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "iconv_codec.h"

namespace tallix::designer {
namespace {

bool IsBlank(std::uint32_t unit) { return unit == ' ' || unit == '\t' || unit == '\v' || unit == '\f'; }

bool IsCp936LeadByte(std::uint32_t unit) { return unit >= 0x81 && unit <= 0xFE; }

const char* CharsetOf(FileEncoding encoding) {
  switch (encoding) {
    case FileEncoding::kUtf8Bom:
      return "UTF-8";
    case FileEncoding::kUtf16LeBom:
      return "UTF-16LE";
    case FileEncoding::kUtf16BeBom:
      return "UTF-16BE";
    case FileEncoding::kCp936:
      break;
  }
  return "CP936";
}

const char* EncodingNameOf(FileEncoding encoding, bool chinese = false) {
  switch (encoding) {
    case FileEncoding::kUtf8Bom:
      return "UTF-8";
    case FileEncoding::kUtf16LeBom:
    case FileEncoding::kUtf16BeBom:
      return "UTF-16";
    case FileEncoding::kCp936:
      break;
  }
  return chinese ? "代码页 936" : "code page 936";
}

std::size_t UnitSizeOf(FileEncoding encoding) {
  return encoding == FileEncoding::kUtf16LeBom || encoding == FileEncoding::kUtf16BeBom ? 2 : 1;
}

// ASCII letters folded; with `cp936`, both bytes of a double-byte character kept as they are,
// since a second byte may look like a letter.
std::string FoldAscii(std::string_view text, bool cp936) {
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(folded[i]);
    if (cp936 && IsCp936LeadByte(c)) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

// A value written bare reads back as itself unless blanks at its ends would be dropped or its
// ends look like a pair of quotation marks; such a value is written inside double quotes.
bool NeedsQuotes(std::string_view value) {
  if (value.empty()) return false;
  if (IsBlank(static_cast<unsigned char>(value.front())) || IsBlank(static_cast<unsigned char>(value.back()))) {
    return true;
  }
  return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

std::string BareOrQuoted(std::string_view value) {
  if (!NeedsQuotes(value)) return std::string(value);
  // Appended rather than "\"" + string: gcc 12 at -O3 reports a false overlapping copy for that.
  std::string quoted = "\"";
  quoted.append(value);
  quoted += '"';
  return quoted;
}

EditRefusal Refuse(std::string message, std::string zh = {}) { return EditRefusal{std::move(message), std::move(zh)}; }

}  // namespace

ConfigDocument ConfigDocument::Parse(std::string_view fileBytes) {
  ConfigDocument document;
  document.bytes_ = std::string(fileBytes);
  auto startsWith = [&](std::string_view mark) { return fileBytes.substr(0, mark.size()) == mark; };
  // The same marks, in the same order, as the launcher's reading of the file.
  if (startsWith("\xEF\xBB\xBF")) {
    document.encoding_ = FileEncoding::kUtf8Bom;
    document.bodyStart_ = 3;
  } else if (startsWith("\xFF\xFE")) {
    document.encoding_ = FileEncoding::kUtf16LeBom;
    document.bodyStart_ = 2;
  } else if (startsWith("\xFE\xFF")) {
    document.encoding_ = FileEncoding::kUtf16BeBom;
    document.bodyStart_ = 2;
  }
  document.Index();

  // New lines end as the file's first line does; a file with no line break gets the
  // platform's own.
  std::string_view ending = "\r\n";
  for (const Line& line : document.lines_) {
    if (line.end == line.contentEnd) continue;
    ending = line.end - line.contentEnd == 2 ? "\r\n" : (document.Unit(line.contentEnd) == '\r' ? "\r" : "\n");
    break;
  }
  document.lineEnding_ = document.AsciiToNative(ending);
  return document;
}

std::string ConfigDocument::Serialize() const { return bytes_; }

FileEncoding ConfigDocument::encoding() const { return encoding_; }

std::uint32_t ConfigDocument::Unit(std::size_t position) const {
  const std::size_t at = ByteOffset(position);
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[i])); };
  switch (encoding_) {
    case FileEncoding::kUtf16LeBom:
      return byte(at) | (byte(at + 1) << 8);
    case FileEncoding::kUtf16BeBom:
      return (byte(at) << 8) | byte(at + 1);
    case FileEncoding::kCp936:
    case FileEncoding::kUtf8Bom:
      break;
  }
  return byte(at);
}

// An odd last byte of a UTF-16 file is no unit: it stays where it is, after everything.
std::size_t ConfigDocument::UnitCount() const { return (bytes_.size() - bodyStart_) / UnitSizeOf(encoding_); }

std::size_t ConfigDocument::ByteOffset(std::size_t position) const {
  return bodyStart_ + position * UnitSizeOf(encoding_);
}

void ConfigDocument::Index() {
  lines_.clear();
  sections_.clear();
  firstSection_.clear();
  const std::size_t count = UnitCount();
  std::size_t start = 0;
  while (start < count) {
    Line line;
    line.begin = start;
    std::size_t contentEnd = start;
    while (contentEnd < count && Unit(contentEnd) != '\r' && Unit(contentEnd) != '\n') ++contentEnd;
    line.contentEnd = contentEnd;
    line.end = contentEnd;
    if (line.end < count) {
      const bool crlf = Unit(line.end) == '\r' && line.end + 1 < count && Unit(line.end + 1) == '\n';
      line.end += crlf ? 2 : 1;
    }
    start = line.end;

    std::size_t first = line.begin;
    std::size_t last = line.contentEnd;
    while (first < last && IsBlank(Unit(first))) ++first;
    while (last > first && IsBlank(Unit(last - 1))) --last;
    if (first < last && Unit(first) == '[') {
      std::size_t close = first + 1;
      while (close < last && Unit(close) != ']') {
        const bool pair = encoding_ == FileEncoding::kCp936 && IsCp936LeadByte(Unit(close)) && close + 1 < last;
        close += pair ? 2 : 1;
      }
      line.kind = Line::Kind::kSection;
      line.nameBegin = first + 1;
      line.nameEnd = std::min(close, last);
    } else if (first < last && Unit(first) != ';') {
      std::size_t equals = first;
      while (equals < last && Unit(equals) != '=') ++equals;
      if (equals < last) {
        line.kind = Line::Kind::kEntry;
        line.nameBegin = first;
        line.nameEnd = equals;
        line.valueBegin = equals + 1;
      }
    }
    if (line.kind != Line::Kind::kOther) {
      while (line.nameBegin < line.nameEnd && IsBlank(Unit(line.nameBegin))) ++line.nameBegin;
      while (line.nameEnd > line.nameBegin && IsBlank(Unit(line.nameEnd - 1))) --line.nameEnd;
      line.foldedName = FoldedName(line.nameBegin, line.nameEnd);
    }
    if (line.kind == Line::Kind::kSection) {
      if (!sections_.empty()) sections_.back().endLine = lines_.size();
      firstSection_.emplace(line.foldedName, sections_.size());
      sections_.push_back({line.foldedName, lines_.size(), 0});
    }
    lines_.push_back(std::move(line));
  }
  if (!sections_.empty()) sections_.back().endLine = lines_.size();
}

std::string ConfigDocument::FoldedName(std::size_t begin, std::size_t end) const {
  const std::string_view raw(bytes_.data() + ByteOffset(begin), ByteOffset(end) - ByteOffset(begin));
  switch (encoding_) {
    case FileEncoding::kCp936:
      return FoldAscii(raw, true);
    case FileEncoding::kUtf8Bom:
      return FoldAscii(raw, false);
    case FileEncoding::kUtf16LeBom:
    case FileEncoding::kUtf16BeBom:
      break;
  }
  return FoldAscii(DecodeUnits(begin, end), false);
}

std::optional<std::string> ConfigDocument::FoldedQuery(std::string_view utf8Name) const {
  const bool ascii = std::all_of(utf8Name.begin(), utf8Name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (encoding_ != FileEncoding::kCp936 || ascii) return FoldAscii(utf8Name, false);
  // A name code page 936 cannot hold cannot be in the file.
  const std::optional<std::string> native = ConvertStrict(utf8Name, "UTF-8", "CP936");
  if (!native) return std::nullopt;
  return FoldAscii(*native, true);
}

std::string ConfigDocument::DecodeUnits(std::size_t begin, std::size_t end) const {
  const std::string_view raw(bytes_.data() + ByteOffset(begin), ByteOffset(end) - ByteOffset(begin));
  if (encoding_ != FileEncoding::kUtf16LeBom && encoding_ != FileEncoding::kUtf16BeBom &&
      std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(raw);
  }
  return DecodeLossy(raw, CharsetOf(encoding_), UnitSizeOf(encoding_));
}

std::string ConfigDocument::AsciiToNative(std::string_view ascii) const {
  std::string native;
  for (char c : ascii) {
    if (encoding_ == FileEncoding::kUtf16BeBom) native += '\0';
    native += c;
    if (encoding_ == FileEncoding::kUtf16LeBom) native += '\0';
  }
  return native;
}

std::optional<EditRefusal> ConfigDocument::EncodeText(std::string_view utf8Text, std::string& native) const {
  if (!IsValidUtf8(utf8Text)) return Refuse("The text is not valid UTF-8.", "这段文字不是有效的 UTF-8。");
  if (utf8Text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    return Refuse("A Config.ini value is one line: the text cannot hold a line break or a zero character.",
                  "Config.ini 的值只有一行：文字里不能有换行或零字符。");
  }
  const char* charset = CharsetOf(encoding_);
  std::optional<std::string> converted = ConvertStrict(utf8Text, "UTF-8", charset);
  // Code page 936 has characters that come back as others; only a round trip shows the text
  // is held as typed.
  if (!converted || ConvertStrict(*converted, charset, "UTF-8") != std::optional<std::string>(utf8Text)) {
    const std::string character = FirstCharacterNotHeld(utf8Text, charset);
    return Refuse("This Config.ini is in " + std::string(EncodingNameOf(encoding_)) + ", which cannot hold \"" + character +
                      "\". Use other characters.",
                  "这个 Config.ini 的编码是 " + std::string(EncodingNameOf(encoding_, true)) + "，容纳不了“" + character +
                      "”。请换用其他字符。");
  }
  native = std::move(*converted);
  return std::nullopt;
}

std::optional<EditRefusal> ConfigDocument::CheckName(std::string_view utf8Name, bool isSection) const {
  const char* what = isSection ? "section" : "key";
  if (utf8Name.empty()) return Refuse(std::string("A ") + what + " name cannot be empty.");
  if (IsBlank(static_cast<unsigned char>(utf8Name.front())) || IsBlank(static_cast<unsigned char>(utf8Name.back()))) {
    return Refuse(std::string("A ") + what + " name cannot begin or end with a blank.");
  }
  // Characters that would make the line something else, or end the name early.
  const bool breaksLine = isSection ? utf8Name.find(']') != std::string_view::npos
                                    : utf8Name.find('=') != std::string_view::npos || utf8Name.front() == '[' ||
                                          utf8Name.front() == ';';
  if (breaksLine) return Refuse(std::string("The ") + what + " name \"" + std::string(utf8Name) + "\" cannot be written.");
  std::string native;
  return EncodeText(utf8Name, native);
}

const ConfigDocument::Section* ConfigDocument::FindSection(std::string_view foldedSection) const {
  const auto found = firstSection_.find(std::string(foldedSection));
  return found == firstSection_.end() ? nullptr : &sections_[found->second];
}

const ConfigDocument::Line* ConfigDocument::FindEntry(const Section& section, std::string_view foldedKey) const {
  for (std::size_t i = section.headerLine + 1; i < section.endLine; ++i) {
    if (lines_[i].kind == Line::Kind::kEntry && lines_[i].foldedName == foldedKey) return &lines_[i];
  }
  return nullptr;
}

std::optional<std::string> ConfigDocument::Get(std::string_view section, std::string_view key) const {
  const std::optional<std::string> foldedSection = FoldedQuery(section);
  const std::optional<std::string> foldedKey = FoldedQuery(key);
  if (!foldedSection || !foldedKey) return std::nullopt;
  const Section* found = FindSection(*foldedSection);
  const Line* entry = found != nullptr ? FindEntry(*found, *foldedKey) : nullptr;
  if (entry == nullptr) return std::nullopt;
  // A zero ends the value, as it ends the string the lookup hands back.
  std::size_t end = entry->valueBegin;
  while (end < entry->contentEnd && Unit(end) != 0) ++end;
  std::size_t begin = entry->valueBegin;
  while (begin < end && IsBlank(Unit(begin))) ++begin;
  while (end > begin && IsBlank(Unit(end - 1))) --end;
  if (end - begin >= 2 && (Unit(begin) == '"' || Unit(begin) == '\'') && Unit(end - 1) == Unit(begin)) {
    ++begin;
    --end;
  }
  return DecodeUnits(begin, end);
}

void ConfigDocument::Splice(std::size_t begin, std::size_t end, std::string_view nativeBytes) {
  bytes_.replace(ByteOffset(begin), ByteOffset(end) - ByteOffset(begin), nativeBytes);
  Index();
}

std::optional<EditRefusal> ConfigDocument::Set(std::string_view section, std::string_view key,
                                               std::string_view utf8Value) {
  if (auto refusal = CheckName(section, true)) return refusal;
  if (auto refusal = CheckName(key, false)) return refusal;
  std::string nativeValue;
  if (auto refusal = EncodeText(utf8Value, nativeValue)) return refusal;

  const Section* found = FindSection(*FoldedQuery(section));
  if (found == nullptr) return AppendSection(section, {{std::string(key), std::string(utf8Value)}});

  if (const Line* entry = FindEntry(*found, *FoldedQuery(key))) {
    std::size_t begin = entry->valueBegin;
    std::size_t end = entry->contentEnd;
    while (begin < end && IsBlank(Unit(begin))) ++begin;
    while (end > begin && IsBlank(Unit(end - 1))) --end;
    const bool quoted = end - begin >= 2 && (Unit(begin) == '"' || Unit(begin) == '\'') && Unit(end - 1) == Unit(begin);
    if (quoted) {
      Splice(begin + 1, end - 1, nativeValue);
    } else {
      std::string text;
      EncodeText(BareOrQuoted(utf8Value), text);
      Splice(begin, end, text);
    }
    return std::nullopt;
  }

  // After the section's last key, so that blank lines and comments that close the section
  // stay between it and the next one.
  std::size_t after = found->headerLine;
  for (std::size_t i = found->headerLine + 1; i < found->endLine; ++i) {
    if (lines_[i].kind == Line::Kind::kEntry) after = i;
  }
  const Line& previous = lines_[after];
  std::string text = previous.end == previous.contentEnd ? lineEnding_ : std::string();
  std::string line;
  EncodeText(std::string(key) + "=" + BareOrQuoted(utf8Value), line);
  text += line + lineEnding_;
  Splice(previous.end, previous.end, text);
  return std::nullopt;
}

// New lines at the end of the file start on a line of their own, after a blank line that
// parts them from what was there.
std::string ConfigDocument::NewLinesAtEnd() const {
  if (lines_.empty()) return {};
  const Line& last = lines_.back();
  std::string text = last.end == last.contentEnd ? lineEnding_ : std::string();
  bool lastIsBlank = true;
  for (std::size_t i = last.begin; i < last.contentEnd; ++i) lastIsBlank = lastIsBlank && IsBlank(Unit(i));
  if (!lastIsBlank) text += lineEnding_;
  return text;
}

std::optional<EditRefusal> ConfigDocument::AppendSection(
    std::string_view name, const std::vector<std::pair<std::string, std::string>>& utf8Keys) {
  std::string text;
  std::string header = "[";
  header.append(name);
  header += ']';
  if (auto refusal = EncodeText(header, text)) return refusal;
  text += lineEnding_;
  for (const auto& [key, value] : utf8Keys) {
    if (auto refusal = CheckName(key, false)) return refusal;
    std::string line;
    if (auto refusal = EncodeText(key + "=" + BareOrQuoted(value), line)) return refusal;
    text += line + lineEnding_;
  }
  Splice(UnitCount(), UnitCount(), NewLinesAtEnd() + text);
  return std::nullopt;
}

std::optional<EditRefusal> ConfigDocument::AddSection(
    std::string_view name, const std::vector<std::pair<std::string, std::string>>& utf8Keys) {
  if (auto refusal = CheckName(name, true)) return refusal;
  const Section* existing = FindSection(*FoldedQuery(name));
  if (existing == nullptr) return AppendSection(name, utf8Keys);
  // A second section of the name would never be read: the keys go into the one the lookup
  // reads instead, all of them or none.
  const std::string before = bytes_;
  for (const auto& [key, value] : utf8Keys) {
    if (auto refusal = Set(name, key, value)) {
      bytes_ = before;
      Index();
      return refusal;
    }
  }
  return std::nullopt;
}

void ConfigDocument::RenumberButtons(int buttonCount, const std::function<int(int)>& renumber) {
  std::string result = bytes_.substr(0, bodyStart_);
  bool dropping = false;
  for (const Line& line : lines_) {
    const std::string_view bytes(bytes_.data() + ByteOffset(line.begin), ByteOffset(line.end) - ByteOffset(line.begin));
    if (line.kind == Line::Kind::kSection) {
      dropping = false;
      // Only headers the lookup of "ButtonK" finds are the launcher's buttons: "Button02" or a
      // section past ButtonNum is the author's own, and stays as written.
      const std::string_view name = line.foldedName;
      const std::string_view digits = name.substr(std::min<std::size_t>(6, name.size()));
      long long k = 0;
      const bool canonical = name.substr(0, 6) == "button" && !digits.empty() && digits.size() <= 10 &&
                             digits.front() != '0' &&
                             std::from_chars(digits.data(), digits.data() + digits.size(), k).ptr ==
                                 digits.data() + digits.size();
      if (canonical && k >= 1 && k <= buttonCount) {
        const int to = renumber(static_cast<int>(k));
        // Every section of the name is renumbered or dropped alike: a later copy the lookup never
        // reached would otherwise come forward as another button.
        dropping = to == 0;
        if (dropping) continue;
        if (to != k) {
          // Only the number inside the brackets changes; the rest of the header, the spelling
          // of "Button" and the blanks included, stays as written.
          const std::size_t digitsAt = ByteOffset(line.nameEnd - digits.size()) - ByteOffset(line.begin);
          const std::size_t digitsEnd = ByteOffset(line.nameEnd) - ByteOffset(line.begin);
          result.append(bytes.substr(0, digitsAt));
          result.append(AsciiToNative(std::to_string(to)));
          result.append(bytes.substr(digitsEnd));
          continue;
        }
      }
    }
    if (!dropping) result.append(bytes);
  }
  result.append(bytes_.substr(ByteOffset(UnitCount())));
  bytes_ = std::move(result);
  Index();
}

void ConfigDocument::DeleteButton(int number, int buttonCount) {
  if (number < 1 || number > buttonCount) return;
  RenumberButtons(buttonCount, [number](int k) { return k == number ? 0 : k > number ? k - 1 : k; });
  Set("MainSet", "ButtonNum", std::to_string(buttonCount - 1));
}

void ConfigDocument::MoveButton(int from, int to, int buttonCount) {
  if (from < 1 || from > buttonCount || to < 1 || to > buttonCount || from == to) return;
  RenumberButtons(buttonCount, [from, to](int k) {
    if (k == from) return to;
    if (from < to && k > from && k <= to) return k - 1;
    if (to < from && k >= to && k < from) return k + 1;
    return k;
  });
}

}  // namespace tallix::designer
