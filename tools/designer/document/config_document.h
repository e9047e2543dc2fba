// Config.ini as its author wrote it, edited without losing a byte of what was not edited:
// comments, blank lines, unknown keys and sections, key order, the spelling of names, the
// spacing around '=', quotation marks and line endings all stay as they were. Values go in and
// out as UTF-8; the file keeps its own encoding, and a text that encoding cannot hold is refused
// rather than written as '?'. It knows nothing of HTTP or of the launcher's windows, so it is
// tested as a table of files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallix::designer {

// How the file's bytes are text: code page 936 without a mark (what the launcher expects), or
// one of the byte-order-marked forms an editor may have saved it in.
enum class FileEncoding { kCp936, kUtf8Bom, kUtf16LeBom, kUtf16BeBom };

// Why an edit was not made, for the author (UTF-8).
struct EditRefusal {
  std::string message;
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
  // the old value stay around the new one). A key the section lacks is added after the section's
  // last key; a missing section is added at the end of the file. Refused, with the document
  // unchanged, when the file's encoding cannot hold the text or it holds a line break or NUL.
  std::optional<EditRefusal> Set(std::string_view section, std::string_view key, std::string_view utf8Value);

  // Removes button `number`'s section whole (from its header to the next section's header) and
  // renames the headers of the later buttons, up to `buttonCount`, one number down, then sets
  // ButtonNum to buttonCount - 1. `buttonCount` is ButtonNum as the launcher reads it.
  void DeleteButton(int number, int buttonCount);

  // Appends a section with the keys given in order, at the end of the file.
  std::optional<EditRefusal> AddSection(std::string_view name,
                                        const std::vector<std::pair<std::string, std::string>>& utf8Keys);

 private:
  // The representation is the implementer's: it must keep every byte of the file.
};

}  // namespace tallix::designer
