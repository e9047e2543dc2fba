// The command as the author meets it: lines an editor can jump to, a summary, the exit status,
// the locale's language, and the same findings as JSON.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "check_command.h"
#include "test_disc.h"

namespace tallix::check::testing {
namespace {

// What one run leaves to compare: the value RunCheckCommand returned and what it wrote to standard
// output. Standard error is not captured.
struct CommandRun {
  int status;
  std::string out;
};

// Runs the command inside the test process. LC_ALL is overwritten on each call and stays set
// afterwards, so the default "C" also undoes the Chinese locale of an earlier run.
CommandRun RunCommand(const std::vector<std::string>& arguments, const char* lang = "C") {
  setenv("LC_ALL", lang, 1);
  ::testing::internal::CaptureStdout();
  // The status is taken before the capture is read, because reading it ends the capture and must
  // come after the last output.
  const int status = RunCheckCommand(arguments);
  return {status, ::testing::internal::GetCapturedStdout()};
}

TEST(CheckCommand, PrintsFindingsAsFileLineSeverityTextThenASummary) {
  TestDisc disc;
  disc.lines[1] = "ButtonNum=3";      // an error on line 2
  disc.lines[15] = "ButtonY=40px";    // a warning on line 16
  disc.Build();

  const CommandRun english = RunCommand({disc.root()});
  // One error and one warning give 2: the worst finding decides the status, not the number of
  // findings.
  EXPECT_EQ(english.status, 2);
  EXPECT_EQ(english.out,
            "Config.ini:2: error: ButtonNum is 3 but there is no [Button3] section: the launcher still makes button 3 "
            "from defaults, an invisible button over (0, 0)-(360, 43) that swallows drags there and opens the disc's "
            "folder when clicked\n"
            "Config.ini:16: warning: ButtonY=40px is not a whole number: the launcher reads it as 40\n"
            "tallix-check: " + disc.root() + ": 1 error, 1 warning\n");

  const CommandRun chinese = RunCommand({disc.root()}, "zh_CN.UTF-8");
  EXPECT_EQ(chinese.status, 2);
  // Only the text after the severity is translated; the file, the line number and the word
  // "warning" are the same in both languages.
  EXPECT_NE(chinese.out.find("Config.ini:16: warning: ButtonY=40px 不是整数：启动器会把它读作 40\n"), std::string::npos)
      << chinese.out;
  EXPECT_NE(chinese.out.find(": 1 个错误，1 个警告\n"), std::string::npos) << chinese.out;
}

TEST(CheckCommand, StatusSaysCleanWarningsOrErrors) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each edits a fresh
    // disc before Build().
    void (*spoil)(TestDisc&);
    int status;
  };
  const Case cases[] = {
      {"clean", [](TestDisc&) {}, 0},
      {"a warning", [](TestDisc& d) { d.lines.push_back("ButonX=1"); }, 1},
      {"an error", [](TestDisc& d) { d.Remove("pic/bg.bmp"); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDisc disc;
    c.spoil(disc);
    disc.Build();
    EXPECT_EQ(RunCommand({disc.root()}).status, c.status);
    // JSON output must not change the status a script sees.
    EXPECT_EQ(RunCommand({"--json", disc.root()}).status, c.status);
  }
  // 3 means that no check took place, which keeps a bad folder or option apart from a disc with
  // errors (2).
  EXPECT_EQ(RunCommand({"/no/such/folder"}).status, 3);
  EXPECT_EQ(RunCommand({"--frobnicate"}).status, 3);
}

TEST(CheckCommand, JsonCarriesTheSameFindingsInAscii) {
  TestDisc disc;
  disc.lines.push_back("ButonX=1");
  disc.Build();
  const CommandRun run = RunCommand({"--json", disc.root()}, "zh_CN.UTF-8");
  EXPECT_EQ(run.out,
            "{\n  \"disc\": \"" + disc.root() + "\",\n  \"face\": {\"width\": 360, \"height\": 200},\n"
            "  \"findings\": [\n"
            "    {\"file\": \"Config.ini\", \"line\": 25, \"severity\": \"warning\", \"code\": \"unknown-key\", "
            "\"message\": \"\\u542f\\u52a8\\u5668\\u4e0d\\u8ba4\\u8bc6 [Button2] \\u4e2d\\u7684\\u952e ButonX\\uff0c"
            "\\u4f1a\\u5ffd\\u7565\\u5b83\\uff08\\u662f\\u5426\\u5e94\\u4e3a ButtonX\\uff1f\\uff09\"}\n"
            "  ],\n  \"errors\": 0,\n  \"warnings\": 1,\n  \"status\": 1\n}\n");
}

// Help and the version are answered and nothing else is done; a folder whose name begins with
// "-" is taken only after "--", never an option mistyped.
TEST(CheckCommand, AnswersHelpAndVersionAndTakesADashedFolderOnlyAfterTheEnd) {
  const CommandRun version = RunCommand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tallix-check ") + TALLIX_VERSION + "\n");
  // Help wins although --json comes first and no folder is given.
  const CommandRun help = RunCommand({"--json", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: tallix-check"), std::string::npos);
  EXPECT_EQ(RunCommand({"-weird"}).status, 3);
  TestDisc disc;
  disc.Build();
  EXPECT_EQ(RunCommand({"--", disc.root()}).status, 0);
}

}  // namespace
}  // namespace tallix::check::testing
