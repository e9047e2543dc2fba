// Any bytes are a Config.ini: parsed and written unedited they are the same bytes, and an edit
// made with a piece of them as the value either is refused with the file unchanged or reads
// back as that value, while deleting and adding buttons never fails; moving a button in the
// order and back gives the very bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tallix::designer::ConfigDocument;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ConfigDocument document = ConfigDocument::Parse(bytes);
  if (document.Serialize() != bytes) std::abort();

  const std::string_view value = bytes.substr(size - std::min<size_t>(size, 12));
  const char* sections[] = {"MainSet", "Button1", "button2", "Button9"};
  const char* keys[] = {"ButtonNum", "BntTooltip", "buttonx"};
  const unsigned pick = size > 0 ? data[0] : 0;
  const char* section = sections[pick % 4];
  const char* key = keys[(pick / 4) % 3];

  {
    ConfigDocument reordered = ConfigDocument::Parse(bytes);
    const int from = 1 + static_cast<int>(pick % 4), to = 1 + static_cast<int>((pick / 16) % 4);
    reordered.MoveButton(from, to, 4);
    reordered.MoveButton(to, from, 4);
    if (reordered.Serialize() != bytes) std::abort();
  }

  const std::string before = document.Serialize();
  if (document.Set(section, key, value)) {
    if (document.Serialize() != before) std::abort();
  } else if (document.Get(section, key) != std::optional<std::string>(value)) {
    std::abort();
  }

  document.DeleteButton(1 + static_cast<int>(pick % 3), 3);
  document.AddSection("Button3", {{"BntTooltip", std::string(value)}, {"ButtonX", "5"}});
  document.Get("MainSet", "ButtonNum");
  return 0;
}
