/*
 * Scans the text once from left to right, building one pending argument that is stored at an
 * unquoted blank or at the end.
 */
#include "shell/command_line.h"

namespace tallix::win32 {

std::vector<std::string> SplitWindowsParameters(std::string_view parameters) {
  std::vector<std::string> arguments;
  std::string current;
  // Tracked apart from `current` being empty, so `""` still yields an empty argument.
  bool inArgument = false;
  bool quoted = false;
  size_t i = 0;
  while (i < parameters.size()) {
    const char c = parameters[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) {
        arguments.push_back(std::move(current));
        // A moved-from string has an unspecified value, so it is emptied before reuse.
        current.clear();
        inArgument = false;
      }
      ++i;
      continue;
    }
    inArgument = true;
    if (c == '\\') {
      size_t count = 0;
      // The whole run is counted first because what follows decides its meaning: three backslashes
      // and a quote give `\"`, with quoting unchanged.
      while (i < parameters.size() && parameters[i] == '\\') {
        ++count;
        ++i;
      }
      if (i < parameters.size() && parameters[i] == '"') {
        current.append(count / 2, '\\');
        if (count % 2 == 1) {
          current.push_back('"');
          ++i;
        }
        // With an even count the quote is handled as a quote on the next pass.
      } else {
        current.append(count, '\\');
      }
      continue;
    }
    if (c == '"') {
      // Tested before the toggle, so `"a""b"` gives `a"b`.
      if (quoted && i + 1 < parameters.size() && parameters[i + 1] == '"') {
        current.push_back('"');
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    current.push_back(c);
    ++i;
  }
  // An unclosed quote is accepted, its blanks kept.
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}

}  // namespace tallix::win32
