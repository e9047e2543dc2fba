/*
 * Runs a table of raw parameter strings through SplitWindowsParameters and compares the whole
 * argument list, so a lost, extra or empty argument fails.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace tallix::win32 {
namespace {

struct SplitCase {
  const char* parameters;
  std::vector<std::string> expected;
};

// Backslashes are halved only before a quote: three and a quote give one backslash and a literal
// quote, while two before a letter both stay.
TEST(SplitWindowsParametersTest, FollowsTheWindowsQuotingRules) {
  const SplitCase cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"\"", {""}},
      {"\"a \"\"q\"\" b\"", {"a \"q\" b"}},
      {"a\\\\b", {"a\\\\b"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"C:\\Program Files\\x", {"C:\\Program", "Files\\x"}},
      {"; $(touch /tmp/x) `id` | & > *", {";", "$(touch", "/tmp/x)", "`id`", "|", "&", ">", "*"}},
      {"\"unterminated tail", {"unterminated tail"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitWindowsParameters(c.parameters), c.expected) << "parameters: " << c.parameters;
  }
}

}  // namespace
}  // namespace tallix::win32
