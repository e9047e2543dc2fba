// FindOnPath: the order of $PATH, files that are not executable, and empty entries, which
// stand for the current directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/detached_spawn.h"

namespace fs = std::filesystem;

namespace {

// The fixture changes the working directory and PATH, which belong to the whole process, so both
// are saved before the change and put back afterwards.
class FindOnPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tallix-path-XXXXXX";
    // mkdtemp writes the final name into its argument, hence a writable array rather than a
    // literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // a/ holds a tool that cannot run, b/ and the root a runnable one, c/ nothing.
    for (const char* dir : {"a", "b", "c"}) fs::create_directory(root_ / dir);
    Write(root_ / "a" / "tool", 0644);
    Write(root_ / "b" / "tool", 0755);
    Write(root_ / "tool", 0755);
    oldDir_ = fs::current_path();
    // An empty PATH entry gives "./tool", which exists only while the root is the current
    // directory.
    fs::current_path(root_);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    // Leave the root before it is deleted, or the process would be left in a directory that no
    // longer exists.
    fs::current_path(oldDir_);
    fs::remove_all(root_);
  }
  static void Write(const fs::path& p, mode_t mode) {
    std::ofstream(p) << "#!/bin/sh\n";
    // The temporary stream is closed by now, and the mode is set explicitly because a newly
    // created file gets no execute bit.
    chmod(p.c_str(), mode);
  }
  std::string In(const std::string& dir) const { return (root_ / dir).string(); }

  fs::path root_, oldDir_;
  std::string oldPath_;
};

// With "c::b" the empty middle entry is reached before b, so "./tool" wins although b also holds a
// runnable one.
TEST_F(FindOnPathTest, SearchesEntriesInOrder) {
  struct Case {
    const char* what;
    std::string path;
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"first entry that has it", In("c") + ":" + In("b") + ":" + In("a"), "tool",
       In("b") + "/tool"},
      {"a file that cannot run is passed over", In("a") + ":" + In("b"), "tool", In("b") + "/tool"},
      {"empty entry in the middle", In("c") + "::" + In("b"), "tool", "./tool"},
      {"empty entry at the start", ":" + In("b"), "tool", "./tool"},
      {"empty entry at the end", In("c") + ":", "tool", "./tool"},
      {"nowhere", In("a") + ":" + In("c"), "tool", ""},
      {"a directory is not a program", In("c"), "..", ""},
      {"empty name", In("b"), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(tallix::win32::FindOnPath(c.name), c.expected);
  }
}

}  // namespace
