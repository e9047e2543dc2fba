// tallix-check: a console program on both systems.
#include <string>
#include <vector>

#include "check_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return tallix::check::RunCheckCommand(arguments);
}
