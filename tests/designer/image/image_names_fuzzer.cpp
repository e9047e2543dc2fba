// Any bytes as a file name or a label: every rule gives a defined answer, never a crash, and
// the texts made for messages and labels hold what they promise.
#include <cstddef>
#include <cstdint>
#include <string>

#include "image_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix::designer;
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string shown = ShowableUtf8(name);
  if (!IsUtf8(shown) || (IsUtf8(name) && shown != name)) __builtin_trap();
  if (!IsUtf8(FoldCase(name)) || Utf16Units(name) > static_cast<int>(2 * size)) __builtin_trap();
  if (JolietPathCost(name) != 1 + 2 * Utf16Units(name)) __builtin_trap();
  WindowsNameProblem(name);
  const std::string label = SafeLabelFrom(name);
  if (!label.empty() && (!IsSafeLabel(label) || label.size() > static_cast<size_t>(kLabelCharacters))) __builtin_trap();
  return 0;
}
