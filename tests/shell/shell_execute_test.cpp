// ShellExecuteExA with real files: a program that writes a file, a document handed to a
// recording xdg-open on PATH, names with blanks and shell characters, and the failure results.
#include <shellapi.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "kernel/path_mapping.h"

namespace fs = std::filesystem;

namespace {

std::string WindowsPath(const fs::path& p) { return tallix::win32::NativePathToWindows(p.string()); }

void WriteFile(const fs::path& p, const std::string& text, bool executable) {
  std::ofstream(p, std::ios::binary) << text;
  chmod(p.c_str(), executable ? 0755 : 0644);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The launched program runs detached, so its output appears some time after the call returns.
std::string WaitForFile(const fs::path& p) {
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(p)) {
      std::string text = ReadFile(p);
      if (!text.empty() && text.back() == '\n') return text;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "<nothing written to " + p.string() + ">";
}

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tallix-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    bin_ = root_ / "bin";
    fs::create_directory(bin_);
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin_.string() + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(root_);
  }

  // An xdg-open that writes its arguments, one per line, to a file beside it.
  fs::path InstallRecordingOpener() {
    const fs::path record = root_ / "opened.txt";
    WriteFile(bin_ / "xdg-open",
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '" + record.string() +
                  ".tmp'\necho >> '" + record.string() + ".tmp'\nmv '" + record.string() + ".tmp' '" +
                  record.string() + "'\n",
              true);
    return record;
  }

  BOOL Open(const std::string& file, const char* parameters = nullptr, const char* verb = "open") {
    info_ = {};
    info_.cbSize = sizeof info_;
    info_.fMask = SEE_MASK_FLAG_DDEWAIT;
    info_.lpVerb = verb;
    info_.lpFile = file.c_str();
    info_.lpParameters = parameters;
    info_.nShow = SW_SHOWNORMAL;
    return ShellExecuteExA(&info_);
  }

  fs::path root_, bin_;
  std::string oldPath_;
  SHELLEXECUTEINFOA info_{};
};

TEST_F(ShellExecuteTest, StartsAnExecutableScriptDirectlyWithItsArgumentsUnchanged) {
  InstallRecordingOpener();
  const fs::path out = root_ / "out.txt";
  const fs::path program = root_ / "run me; $(x).sh";
  WriteFile(program,
            "#!/bin/sh\n{ for a in \"$@\"; do printf '%s|' \"$a\"; done; printf 'sid=%s\\n' "
            "\"$(ps -o sid= -p $$ | tr -d ' ')\"; } > '" + out.string() + "'\n",
            true);
  ASSERT_TRUE(Open(WindowsPath(program), "\"a b\" ;x $(touch pwned) `id`"));
  EXPECT_GT(reinterpret_cast<INT_PTR>(info_.hInstApp), 32);
  const std::string written = WaitForFile(out);
  EXPECT_EQ(written.substr(0, written.find("sid=")), "a b|;x|$(touch|pwned)|`id`|");
  // Its own session: the session id is its own pid's group, never ours.
  EXPECT_NE(written.find("sid="), std::string::npos);
  EXPECT_EQ(written.find("sid=" + std::to_string(getsid(0)) + "\n"), std::string::npos) << written;
  EXPECT_FALSE(fs::exists(root_ / "pwned"));
  EXPECT_FALSE(fs::exists(root_ / "opened.txt")) << "a program must not go to xdg-open";
}

TEST_F(ShellExecuteTest, HandsDocumentsFoldersAndWindowsProgramsToXdgOpen) {
  const fs::path record = InstallRecordingOpener();
  fs::create_directory(root_ / "Docs Dir");
  WriteFile(root_ / "Docs Dir" / "Read Me;$(id).TXT", "text\n", false);
  WriteFile(root_ / "setup.exe", "MZ\x90\n", true);  // executable bit but not ours to run
  WriteFile(root_ / "noexec.sh", "#!/bin/sh\necho\n", false);

  struct Case {
    std::string windowsName;
    fs::path expectedNative;
  };
  const Case cases[] = {
      {WindowsPath(root_ / "Docs Dir" / "Read Me;$(id).TXT"), root_ / "Docs Dir" / "Read Me;$(id).TXT"},
      // The launcher lower-cases its targets; the disc's names keep their case.
      {WindowsPath(root_ / "docs dir" / "read me;$(id).txt"), root_ / "Docs Dir" / "Read Me;$(id).TXT"},
      {WindowsPath(root_ / "Docs Dir"), root_ / "Docs Dir"},
      {WindowsPath(root_ / "setup.exe"), root_ / "setup.exe"},
      {WindowsPath(root_ / "noexec.sh"), root_ / "noexec.sh"},
  };
  for (const Case& c : cases) {
    fs::remove(record);
    ASSERT_TRUE(Open(c.windowsName)) << c.windowsName << " error " << GetLastError();
    EXPECT_EQ(WaitForFile(record), c.expectedNative.string() + "|\n") << c.windowsName;
  }
}

TEST_F(ShellExecuteTest, AcceptsOnlyTheOpenVerb) {
  const fs::path record = InstallRecordingOpener();
  WriteFile(root_ / "doc.txt", "x\n", false);
  for (const char* verb : {static_cast<const char*>(nullptr), "", "open", "OPEN"}) {
    fs::remove(record);
    EXPECT_TRUE(Open(WindowsPath(root_ / "doc.txt"), nullptr, verb)) << (verb ? verb : "NULL");
    WaitForFile(record);
  }
  EXPECT_FALSE(Open(WindowsPath(root_ / "doc.txt"), nullptr, "print"));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(info_.hInstApp), SE_ERR_NOASSOC);
}

TEST_F(ShellExecuteTest, FailuresAreResultsNotCrashes) {
  WriteFile(root_ / "doc.txt", "x\n", false);
  struct Case {
    const char* what;
    std::string file;
    INT_PTR instance;
    DWORD error;
  };
  const Case cases[] = {
      {"missing file", WindowsPath(root_ / "nothing.txt"), SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"empty name", "", SE_ERR_FNF, ERROR_FILE_NOT_FOUND},
      {"no xdg-open on PATH", WindowsPath(root_ / "doc.txt"), SE_ERR_NOASSOC, 1155},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(Open(c.file)) << c.what;
    EXPECT_EQ(reinterpret_cast<INT_PTR>(info_.hInstApp), c.instance) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_FALSE(ShellExecuteExA(nullptr));
  SHELLEXECUTEINFOA zeroSize{};
  zeroSize.lpFile = "x";
  EXPECT_FALSE(ShellExecuteExA(&zeroSize));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ShellExecuteTest, ABrokenProgramFailsWithoutLeavingAChild) {
  // Executable, starts with "#!", but its interpreter does not exist.
  WriteFile(root_ / "broken", "#!/nonexistent/interpreter\n", true);
  EXPECT_FALSE(Open(WindowsPath(root_ / "broken")));
  EXPECT_LE(reinterpret_cast<INT_PTR>(info_.hInstApp), 32);
  EXPECT_NE(GetLastError(), 0u);
}

TEST_F(ShellExecuteTest, LeavesNoZombieBehind) {
  WriteFile(root_ / "quick", "#!/bin/sh\nexit 0\n", true);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Open(WindowsPath(root_ / "quick")));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Every process we started has been reaped (the intermediates) or was never ours.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellExecuteTest, ShellExecuteAReturnsTheInstanceValue) {
  const fs::path record = InstallRecordingOpener();
  WriteFile(root_ / "doc.txt", "x\n", false);
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", WindowsPath(root_ / "doc.txt").c_str(),
                                                    nullptr, nullptr, SW_SHOWNORMAL)),
            32);
  WaitForFile(record);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", WindowsPath(root_ / "none").c_str(),
                                                    nullptr, nullptr, SW_SHOWNORMAL)),
            SE_ERR_FNF);
}

}  // namespace
