// Whether Config.ini is code page 936 text, the only text both builds of the launcher read the
// same way. Windows reads a profile file as text of the system's code page unless it starts with
// a UTF-16 byte-order mark; a UTF-8 file, with or without its mark, is read byte for byte as
// code page 936, so its Chinese comes out as mojibake (and a mark before the first section
// hides that section on Windows).
#include "config_encoding.h"

#include "text_codec.h"

namespace tallix::check {
namespace {

bool HasHighBytes(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Calls `visit(line, number)` for each line; stops when it returns true. Returns that number.
template <typename Visit>
int FirstLine(std::string_view text, Visit visit) {
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    if (visit(text.substr(start, end - start))) return number;
    start = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
  }
  return 0;
}

const Phrase kSaveAs936 = {
    "save it as GBK (code page 936; \"ANSI\" in Notepad on a Chinese Windows)",
    "请另存为 GBK 编码（代码页 936，中文 Windows 记事本中的“ANSI”）"};

}  // namespace

std::string CheckConfigEncoding(const std::string& bytes, Findings& findings) {
  const std::string_view text(bytes);
  if (text.substr(0, 2) == "\xFF\xFE") return Utf16LeToCp936(text.substr(2));
  if (text.substr(0, 2) == "\xFE\xFF") {
    std::string swapped(text.substr(2));
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    return Utf16LeToCp936(swapped);
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    findings.Error(1, "utf8-with-bom",
                   Compose({"Config.ini is saved as UTF-8 with a byte-order mark, not as code page 936 text: "
                            "Windows reads it byte for byte as code page 936, so Chinese texts and names come out "
                            "garbled and a section on the first line is not found; {0}",
                            "Config.ini 保存为带字节顺序标记（BOM）的 UTF-8，而不是代码页 936 文本：Windows 会按代码页 936 "
                            "逐字节读取，中文文字和文件名会变成乱码，第一行的节也找不到；{0}"},
                           {kSaveAs936}));
    // Tallix on Linux reads the mark and converts, as it converts a UTF-16 file.
    return Utf8ToCp936(text.substr(3));
  }
  if (!HasHighBytes(text)) return bytes;
  if (IsUtf8Text(text)) {
    const int line = FirstLine(text, [](std::string_view l) { return HasHighBytes(l); });
    findings.Error(line, "utf8-without-bom",
                   Compose({"Config.ini is UTF-8 text without a byte-order mark, not code page 936: the launcher "
                            "reads it as code page 936, so tooltips show as garbled characters and names with "
                            "Chinese characters are not found; {0}",
                            "Config.ini 是不带字节顺序标记的 UTF-8 文本，而不是代码页 936：启动器按代码页 936 读取，"
                            "提示文字会显示为乱码，含中文的文件名也找不到；{0}"},
                           {kSaveAs936}));
    return bytes;
  }
  if (!IsCp936Text(text)) {
    const int line = FirstLine(text, [](std::string_view l) { return !IsCp936Text(l); });
    findings.Error(line, "not-cp936",
                   Compose({"this line holds bytes that are not code page 936 text: the launcher shows them as "
                            "garbled characters; {0}",
                            "这一行含有不属于代码页 936 的字节：启动器会显示为乱码；{0}"},
                           {kSaveAs936}));
  }
  return bytes;
}

}  // namespace tallix::check
