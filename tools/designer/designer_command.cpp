#include "designer_command.h"

#include <algorithm>
#include <cstdio>

#include "disc_image.h"

namespace tallix::designer {
namespace {

// `tallix-designer --new DIR [--port N] [--no-browser]`: the new disc laid out, then designed.
// A DIR that begins with "-" is an option mistyped, never a folder to make, unless it is given
// after "--" (`--new -- -odd-name`).
int RunNewThenServe(const std::vector<std::string>& arguments) {
  std::vector<std::string> line = arguments;
  auto at = std::find(line.begin(), line.end(), "--new");
  if (at != line.end() && at + 2 < line.end() && *(at + 1) == "--") {
    line.erase(at + 1);
    at = std::find(line.begin(), line.end(), "--new");
  } else if (at != line.end() && at + 1 != line.end() && !(at + 1)->empty() && (*(at + 1))[0] == '-') {
    return RunNewDiscCommand({"--new"});
  }
  if (at == line.end() || at + 1 == line.end()) return RunNewDiscCommand({"--new"});
  const int made = RunNewDiscCommand({"--new", *(at + 1)});
  if (made != 0) return made;
  std::vector<std::string> serve(line.begin(), at);
  serve.insert(serve.end(), at + 2, line.end());
  serve.push_back(*(at + 1));
  return RunServeCommand(serve);
}

struct Command {
  const char* name;   // the option that selects it, wherever it stands on the line
  const char* usage;  // its line of the help
  int (*run)(const std::vector<std::string>& arguments);  // given the whole line
};

// The commands beside designing a disc that exists.
const std::vector<Command> kCommands = {
    {"--new", "--new DIR [--port N] [--no-browser]", RunNewThenServe},
    {"--image", "--image OUT.iso [--label NAME] [--launchers DIR] DISC", RunImageCommand},
};

void PrintUsage(std::FILE* stream) {
  std::fputs(
      "usage: tallix-designer [--port N] [--no-browser] [DISC]\n"
      "Designs the disc in the folder DISC (default: the current folder) in the browser: serves the\n"
      "designer's page on 127.0.0.1 and opens it.\n"
      "  --port N       listen on port N (default: a free port)\n"
      "  --no-browser   only print the page's address\n",
      stream);
  for (const Command& command : kCommands) std::fprintf(stream, "       tallix-designer %s\n", command.usage);
}

}  // namespace

int RunDesignerCommand(const std::vector<std::string>& arguments) {
  // Asked for anywhere before "--", help and the version are all that is done.
  for (const std::string& a : arguments) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if (a == "--version") {
      std::puts("tallix-designer " TALLIX_VERSION);
      return 0;
    }
  }
  for (const Command& command : kCommands) {
    if (std::find(arguments.begin(), arguments.end(), command.name) != arguments.end()) return command.run(arguments);
  }
  const int status = RunServeCommand(arguments);
  if (status == 2) PrintUsage(stderr);
  return status;
}

}  // namespace tallix::designer
