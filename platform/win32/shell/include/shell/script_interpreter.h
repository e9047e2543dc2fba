// The "#!" line of a script: the interpreter the system would start it with, read by us for a
// script the system will not start because its execute bit is missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallix::win32 {

struct InterpreterLine {
  std::string interpreter;  // an absolute host path
  std::string argument;     // the one optional argument; empty when there is none
};

// Read as Linux reads it: "#!", blanks, the interpreter up to the next blank, then the rest of
// the line without its outer blanks as a single argument. The line must end within the
// first 256 bytes. nullopt when the text has no such line, or names no absolute path.
std::optional<InterpreterLine> ParseInterpreterLine(std::string_view head);

// The same for the file at `path` (a regular file; never waits on anything else).
std::optional<InterpreterLine> ReadInterpreterLine(const std::string& path);

}  // namespace tallix::win32
