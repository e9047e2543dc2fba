// The two binary forms differ in their headers and item headers; strings, ordinals, fonts and
// the DWORD alignment of items (counted from the start of the template) are shared.
#include "dialog/dialog_template.h"

#include <algorithm>
#include <cstring>

#include "kernel/codepage.h"

namespace tallix::win32 {
namespace {

// In a classic template these two bytes are the high half of the style, so the check in
// ParseDialogTemplate also wants the word before them to be 1.
constexpr WORD kExtendedSignature = 0xFFFF;

// A cursor over the template bytes whose failure sticks: once ok_ is false, Read returns zeros and
// stays where it is. Callers can therefore read a run of fields and test ok() once at the end.
// offset_ never passes size_, which keeps the subtraction size_ - offset_ from wrapping around.
class TemplateReader {
 public:
  TemplateReader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

  bool ok() const { return ok_; }

  template <typename T>
  T Read() {
    T value{};
    if (!ok_ || size_ - offset_ < sizeof(T)) {
      ok_ = false;
      return value;
    }
    // Copied rather than cast, because a DWORD may start at an offset that is not a multiple of
    // four.
    std::memcpy(&value, data_ + offset_, sizeof(T));
    offset_ += sizeof(T);
    return value;
  }

  // A zero-terminated UTF-16 string, as code page 936.
  std::string ReadString() {
    std::u16string text;
    // When the bytes run out before the terminator, the text so far is still returned; only ok()
    // tells the caller it is incomplete.
    while (ok_) {
      const WORD unit = Read<WORD>();
      if (!ok_ || unit == 0) break;
      text.push_back(static_cast<char16_t>(unit));
    }
    return Utf16ToCp936(text);
  }

  NameOrOrdinal ReadNameOrOrdinal() {
    NameOrOrdinal field;
    // The first word decides the form: 0 is an absent field, 0xFFFF announces an ordinal in the
    // next word, and anything else is already the first character of a name.
    WORD first = Read<WORD>();
    if (!ok_ || first == 0) return field;
    field.present = true;
    if (first == 0xFFFF) {
      field.isOrdinal = true;
      field.ordinal = Read<WORD>();
      return field;
    }
    // Steps back over that character so that ReadString sees the whole name.
    offset_ -= sizeof(WORD);
    field.name = ReadString();
    return field;
  }

  void AlignTo(std::size_t boundary) {
    // Rounds up to the next multiple: offset 18 with boundary 4 gives 20, and 20 stays 20.
    const std::size_t aligned = (offset_ + boundary - 1) / boundary * boundary;
    if (aligned > size_) {
      // The last item may end the template without padding; only reading more fails.
      offset_ = size_;
      return;
    }
    offset_ = aligned;
  }

  std::vector<BYTE> ReadBytes(std::size_t count) {
    if (!ok_ || size_ - offset_ < count) {
      ok_ = false;
      return {};
    }
    std::vector<BYTE> bytes(data_ + offset_, data_ + offset_ + count);
    offset_ += count;
    return bytes;
  }

 private:
  const BYTE* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

void ReadItemTail(TemplateReader& reader, DialogItemDesc& item) {
  NameOrOrdinal windowClass = reader.ReadNameOrOrdinal();
  if (windowClass.isOrdinal) {
    item.className = PredefinedClassName(windowClass.ordinal);
  } else {
    item.className = windowClass.name;
  }
  item.title = reader.ReadNameOrOrdinal();
  const WORD extra = reader.Read<WORD>();
  if (extra != 0) {
    reader.AlignTo(2);
    item.creationData = reader.ReadBytes(extra);
  }
}

}  // namespace

// The pointer for a name belongs to this object and is good only while the object lives and its
// name is unchanged.
LPCSTR NameOrOrdinal::AsResourceName() const {
  if (!present) return nullptr;
  if (isOrdinal) return MAKEINTRESOURCEA(ordinal);
  return name.c_str();
}

const char* PredefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return "";
  }
}

std::optional<DialogTemplateDesc> ParseDialogTemplate(const void* data, std::size_t size) {
  if (data == nullptr) return std::nullopt;
  TemplateReader reader(static_cast<const BYTE*>(data), size);
  DialogTemplateDesc dialog;

  const WORD version = reader.Read<WORD>();
  const WORD signature = reader.Read<WORD>();
  if (!reader.ok()) return std::nullopt;
  dialog.extended = version == 1 && signature == kExtendedSignature;
  // Starts again at offset 0, since in the classic form the four bytes just examined are the style
  // itself.
  reader = TemplateReader(static_cast<const BYTE*>(data), size);

  WORD itemCount = 0;
  if (dialog.extended) {
    reader.Read<WORD>();
    reader.Read<WORD>();
    dialog.helpId = reader.Read<DWORD>();
    dialog.exStyle = reader.Read<DWORD>();
    dialog.style = reader.Read<DWORD>();
  } else {
    dialog.style = reader.Read<DWORD>();
    dialog.exStyle = reader.Read<DWORD>();
  }
  itemCount = reader.Read<WORD>();
  dialog.x = reader.Read<short>();
  dialog.y = reader.Read<short>();
  dialog.cx = reader.Read<short>();
  dialog.cy = reader.Read<short>();
  dialog.menu = reader.ReadNameOrOrdinal();
  dialog.windowClass = reader.ReadNameOrOrdinal();
  dialog.title = reader.ReadString();
  // The font fields exist in the bytes only under this style bit; reading them without it would
  // consume the start of the first item.
  if (dialog.style & DS_SETFONT) {
    DialogFont font;
    font.pointSize = reader.Read<WORD>();
    if (dialog.extended) {
      font.weight = reader.Read<WORD>();
      font.italic = reader.Read<BYTE>();
      font.charset = reader.Read<BYTE>();
    }
    font.faceName = reader.ReadString();
    dialog.font = font;
  }
  if (!reader.ok()) return std::nullopt;

  // An item takes at least 18 bytes, so a count the bytes cannot hold reserves nothing extra.
  dialog.items.reserve(std::min<std::size_t>(itemCount, size / 18));
  for (WORD i = 0; i < itemCount; ++i) {
    // Strings can leave the offset between DWORD boundaries: a classic header without menu, class
    // or font and with a one-letter title ends at 26, so its first item starts at 28.
    reader.AlignTo(4);
    DialogItemDesc item;
    if (dialog.extended) {
      item.helpId = reader.Read<DWORD>();
      item.exStyle = reader.Read<DWORD>();
      item.style = reader.Read<DWORD>();
    } else {
      item.style = reader.Read<DWORD>();
      item.exStyle = reader.Read<DWORD>();
    }
    item.x = reader.Read<short>();
    item.y = reader.Read<short>();
    item.cx = reader.Read<short>();
    item.cy = reader.Read<short>();
    // Only the chosen read runs, so the cursor moves four bytes or two.
    item.id = dialog.extended ? reader.Read<DWORD>() : reader.Read<WORD>();
    ReadItemTail(reader, item);
    // One item cut short rejects the whole template.
    if (!reader.ok()) return std::nullopt;
    dialog.items.push_back(std::move(item));
  }
  return dialog;
}

}  // namespace tallix::win32
