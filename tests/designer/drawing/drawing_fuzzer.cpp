// Any text as a recipe read back from a disc's Config.ini: a defined answer, never a crash or a
// hang, and what is understood is written back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix::drawing;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find('|');
  std::string error;
  ButtonStyle style;
  if (ParseButtonStyle(text.substr(0, split), split == std::string_view::npos ? "" : text.substr(split + 1), style, &error)) {
    ButtonStyle again;
    if (!ParseButtonStyle(FormatStyle(style), FormatColours(style), again, &error) || !(again == style)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  BackgroundStyle background;
  if (ParseBackground(text, background, &error)) {
    BackgroundStyle again;
    if (!ParseBackground(FormatBackground(background), again, &error) || !(again == background)) std::abort();
  }
  if (SplitLines(text).size() > static_cast<size_t>(kMaxLines)) std::abort();
  return 0;
}
