// Dialog templates arrive from resource files; any bytes must parse or be refused, never crash.
#include <cstddef>
#include <cstdint>

#include "dialog/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parsed = tallix::win32::ParseDialogTemplate(data, size);
  if (parsed) {
    for (const auto& item : parsed->items) (void)item.title.AsResourceName();
  }
  return 0;
}
