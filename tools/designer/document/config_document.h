// Config.ini as its author wrote it, edited without losing a byte of what was not edited:
// comments, blank lines, unknown keys and sections, key order, the spelling of names, the
// spacing around '=', quotation marks and line endings all stay as they were. Values go in and
// out as UTF-8; the file keeps its own encoding, and a text that encoding cannot hold is refused
// rather than written as '?'. It knows nothing of HTTP or of the launcher's windows, so it is
// tested as a table of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tallix::designer {

// How the file's bytes are text: code page 936 without a mark (what the launcher expects), or
// one of the byte-order-marked forms an editor may have saved it in.
enum class FileEncoding { kCp936, kUtf8Bom, kUtf16LeBom, kUtf16BeBom };

// Why an edit was not made, for the author (UTF-8).
struct EditRefusal {
  std::string message;
  std::string zh = {};  // the same in Chinese, for the page; empty: said in English alone
};

class ConfigDocument {
 public:
  // Never fails: any bytes are a document, and an unedited one serialises to the same bytes.
  static ConfigDocument Parse(std::string_view fileBytes);

  // The bytes to write.
  std::string Serialize() const;
  FileEncoding encoding() const;

  // A value as the launcher's profile lookup finds it (names compared without regard to ASCII
  // case, the first section and the first key of a name winning, blanks around the value and one
  // pair of matching quotation marks dropped), as UTF-8; nullopt when the section or key is
  // missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Replaces the value of the key the lookup finds, and only its bytes (quotation marks around
  // the old value stay around the new one; a bare value that the lookup would not give back as
  // it is, with blanks at its ends or quotation marks around it, is put in double quotes). A key
  // the section lacks is added after the section's last key, before the blank lines and comments
  // that close it; a missing section is added at the end of the file, after a blank line. New
  // lines end as the file's lines do. Refused, with the document unchanged, when the file's
  // encoding cannot hold the text or it holds a line break or NUL.
  std::optional<EditRefusal> Set(std::string_view section, std::string_view key, std::string_view utf8Value);

  // Removes button `number`'s section whole (from its header to the next section's header; a
  // later section of the same name, which the lookup never reached, goes too) and renames the
  // headers of the later buttons, up to `buttonCount`, one number down, then sets ButtonNum to
  // buttonCount - 1. A renamed header keeps its spelling: only the number changes, so
  // "[ button4 ]" becomes "[ button3 ]". `buttonCount` is ButtonNum as the launcher reads it; a
  // `number` outside 1..buttonCount changes nothing.
  void DeleteButton(int number, int buttonCount);

  // Gives button `from` the number `to`, the buttons between moving one number towards the
  // place it left, so that the launcher, which makes its buttons in the order of their numbers,
  // stacks it elsewhere: earlier buttons lie over later ones. Only the numbers in the headers
  // change, as in DeleteButton; `from` or `to` outside 1..buttonCount changes nothing.
  void MoveButton(int from, int to, int buttonCount);

  // Appends a section with the keys given in order, at the end of the file. When the file
  // already has a section of the name (one the launcher would read first), the keys are set in
  // that one instead, since a second one would never be read. All or nothing.
  std::optional<EditRefusal> AddSection(std::string_view name,
                                        const std::vector<std::pair<std::string, std::string>>& utf8Keys);

 private:
  // The file is kept as its bytes; everything else is an index into them, built again after
  // each edit. Positions count code units of the text after the byte-order mark: bytes, or
  // 16-bit units for UTF-16.
  struct Line {
    enum class Kind { kOther, kSection, kEntry };
    Kind kind = Kind::kOther;
    std::size_t begin = 0;
    std::size_t contentEnd = 0;  // the line ending runs from here to `end`
    std::size_t end = 0;
    std::size_t nameBegin = 0;   // a section's or key's name, blanks dropped
    std::size_t nameEnd = 0;
    std::size_t valueBegin = 0;  // an entry's value as written runs from here to contentEnd
    std::string foldedName;      // the name as lookups compare it
  };
  struct Section {
    std::string foldedName;
    std::size_t headerLine = 0;
    std::size_t endLine = 0;  // the next section's header line, or the line count
  };

  void Index();
  std::uint32_t Unit(std::size_t position) const;
  std::size_t UnitCount() const;
  std::size_t ByteOffset(std::size_t position) const;
  std::string FoldedName(std::size_t begin, std::size_t end) const;
  std::optional<std::string> FoldedQuery(std::string_view utf8Name) const;
  std::string DecodeUnits(std::size_t begin, std::size_t end) const;
  std::string AsciiToNative(std::string_view ascii) const;
  std::optional<EditRefusal> EncodeText(std::string_view utf8Text, std::string& native) const;
  std::optional<EditRefusal> CheckName(std::string_view utf8Name, bool isSection) const;
  const Section* FindSection(std::string_view foldedSection) const;
  const Line* FindEntry(const Section& section, std::string_view foldedKey) const;
  std::string NewLinesAtEnd() const;
  std::optional<EditRefusal> AppendSection(std::string_view name,
                                           const std::vector<std::pair<std::string, std::string>>& utf8Keys);
  // Every header of a launcher's button (1..buttonCount) renamed to renumber(its number), or its
  // section dropped where that is 0; every other byte stays.
  void RenumberButtons(int buttonCount, const std::function<int(int)>& renumber);
  void Splice(std::size_t begin, std::size_t end, std::string_view nativeBytes);

  std::string bytes_;
  FileEncoding encoding_ = FileEncoding::kCp936;
  std::size_t bodyStart_ = 0;  // the byte-order mark's length
  std::string lineEnding_;     // in the file's encoding
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> firstSection_;  // folded name -> index in sections_
};

}  // namespace tallix::designer
