// The command line as an author types it: help and the version wherever they stand, and a name
// beginning with "-" never made into a folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "designer_command.h"

namespace tallix::designer {
namespace {

namespace fs = std::filesystem;

TEST(DesignerCommand, AnswersHelpAndVersionAnywhereAndMakesNoFolderOfAnOption) {
  const fs::path scratch = fs::temp_directory_path() / ("tallix-designer-command-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path was = fs::current_path();
  fs::current_path(scratch);
  const struct {
    std::vector<std::string> line;
    int status;
    const char* says;  // on the standard output
  } cases[] = {
      {{"--help"}, 0, "usage: tallix-designer"},
      {{"--no-browser", "--help"}, 0, "usage: tallix-designer"},
      {{"--new", "--help"}, 0, "usage: tallix-designer"},
      {{"--image", "out.iso", "--help"}, 0, "usage: tallix-designer"},
      {{"--version"}, 0, "tallix-designer " TALLIX_VERSION "\n"},
      {{"--new", "-x"}, 3, ""},
      {{"--new", "--no-browser"}, 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.back());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunDesignerCommand(c.line), c.status);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.rfind(c.says, 0), 0u) << out;
  }
  EXPECT_TRUE(fs::is_empty(scratch)) << "an option was made into a folder";
  fs::current_path(was);
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace tallix::designer
