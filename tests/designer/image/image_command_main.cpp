// The designer's page-less commands on their own, for the tests that drive them as a user
// would: --new DIR, and --image with its options.
#include <string>
#include <vector>

#include "disc_image.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments.front() == "--new") return tallix::designer::RunNewDiscCommand(arguments);
  return tallix::designer::RunImageCommand(arguments);
}
