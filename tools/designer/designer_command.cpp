#include "designer_command.h"

#include <cstdio>

namespace tallix::designer {
namespace {

struct Command {
  const char* name;   // the first argument that selects it
  const char* usage;  // one line of the help
  int (*run)(const std::vector<std::string>& arguments);  // given the arguments after the name
};

// The commands beside designing; each adds its row.
const std::vector<Command> kCommands = {};

void PrintUsage(std::FILE* stream) {
  std::fputs(
      "usage: tallix-designer [--port N] [--no-browser] [DISC]\n"
      "Designs the disc in the folder DISC (default: the current folder) in the browser: serves the\n"
      "designer's page on 127.0.0.1 and opens it.\n"
      "  --port N       listen on port N (default: a free port)\n"
      "  --no-browser   only print the page's address\n",
      stream);
  for (const Command& command : kCommands) {
    std::fprintf(stream, "       tallix-designer %s\n", command.usage);
  }
}

}  // namespace

int RunDesignerCommand(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    PrintUsage(stdout);
    return 0;
  }
  if (!arguments.empty()) {
    for (const Command& command : kCommands) {
      if (arguments[0] == command.name) {
        return command.run(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
      }
    }
  }
  const int status = RunServeCommand(arguments);
  if (status == 2) PrintUsage(stderr);
  return status;
}

}  // namespace tallix::designer
