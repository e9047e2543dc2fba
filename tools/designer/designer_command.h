// The command line of tallix-designer. Its first argument may name one of the program's
// commands (see the table in designer_command.cpp); without one it designs a disc:
//
//   tallix-designer [--port N] [--no-browser] [DISC]
#pragma once

#include <string>
#include <vector>

namespace tallix::designer {

// The arguments after the program's name; returns the exit status.
int RunDesignerCommand(const std::vector<std::string>& arguments);

// Designing the disc in the page: serves it until Ctrl+C.
int RunServeCommand(const std::vector<std::string>& arguments);

}  // namespace tallix::designer
