// Any bytes as the Config.ini of a disc whose pictures and targets exist: the check and both
// forms of its report give a defined answer, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config_lines.h"
#include "disc_check.h"
#include "report_output.h"
#include "test_disc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix::check;
  static const testing::TestDisc disc;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ConfigLines::Scan(bytes);
  disc.WriteFile("Config.ini", bytes);
  const DiscReport report = CheckDisc(DiscInFolder(host::DiscFolder(disc.root())));
  FormatText(report, disc.root(), false);
  FormatJson(report, disc.root(), true);
  return 0;
}
