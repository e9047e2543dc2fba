// tallix-designer: a disc's menu designed in the browser, drawn by the launcher's own code.
#include <string>
#include <vector>

#include "designer_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return tallix::designer::RunDesignerCommand(arguments);
}
