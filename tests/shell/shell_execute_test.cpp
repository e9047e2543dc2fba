// ShellExecuteExA with real files: a program that writes a file, a document handed to a
// recording xdg-open on PATH, names with blanks and shell characters, scripts without their
// execute bit, the descriptors a started program gets, and the failure results with the boxes
// that tell of them, late ones included.
//
// No case may reach the machine's own xdg-open or anything it opens: PATH holds only the
// case's stub and a folder of the few tools the stubs and scripts use. A stub that may outlive
// its case sends its output away, so that nothing waiting for the end of ours waits for it.
#include <shellapi.h>
#include <windows.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend/headless/headless_display.h"
#include "kernel/path_mapping.h"
#include "shell/open_failure.h"
#include "shell/script_interpreter.h"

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

// Whether this process has no child left, without reaping one.
bool NoChildLeft() {
  siginfo_t info{};
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
}

// Runs the thread's message loop, as the launcher's runs, until `done` or 10 s have passed.
// The headless display's clock moves only when told to: each turn moves it past any timer.
bool PumpMessagesUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    tallix::win32::HeadlessDisplay::Instance().AdvanceClock(1000);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// What a pipe's other end wrote until every writer closed it; the marker when that took more
// than 10 s.
std::string ReadToEnd(int fd) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    struct pollfd readable = {fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) return text + "<still open>";
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return text;
    text.append(buffer, static_cast<size_t>(got));
  }
}

// "ls -l /proc/self/fd/" as descriptor -> what it names, leaving out the folder ls reads.
std::map<int, std::string> ListedDescriptors(const std::string& listing) {
  std::map<int, std::string> descriptors;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    const size_t nameStart = line.rfind(' ', arrow - 1) + 1;
    const std::string target = line.substr(arrow + 4);
    if (target.size() > 3 && target.compare(target.size() - 3, 3, "/fd") == 0) continue;
    descriptors[std::stoi(line.substr(nameStart, arrow - nameStart))] = target;
  }
  return descriptors;
}

std::string DescriptorTarget(int fd) {
  char target[256] = {};
  const ssize_t got = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  return got > 0 ? std::string(target, static_cast<size_t>(got)) : std::string();
}

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tallix-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    bin_ = root_ / "bin";
    fs::create_directory(bin_);
    const fs::path tools = root_ / "tools";
    fs::create_directory(tools);
    for (const char* tool : {"sh", "mv", "ps", "tr", "sleep", "ls"}) {
      for (const char* dir : {"/usr/bin/", "/bin/"}) {
        if (access((std::string(dir) + tool).c_str(), X_OK) == 0) {
          fs::create_symlink(std::string(dir) + tool, tools / tool);
          break;
        }
      }
    }
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin_.string() + ":" + tools.string()).c_str(), 1);
    boxes_.clear();
    tallix::win32::GetShellHooks().showError = [](const char* text, const char* caption) {
      boxes_.push_back({text, caption});
    };
  }
  void TearDown() override {
    // Removing the folder also ends every stub that waits for its release.
    fs::remove_all(root_);
    EXPECT_TRUE(PumpMessagesUntil(NoChildLeft)) << "an opener is still watched";
    tallix::win32::GetShellHooks().showError = nullptr;
    setenv("PATH", oldPath_.c_str(), 1);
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

  // An xdg-open that sends its output away, waits until the case releases it (or its folder
  // goes), then runs `then` (a line of shell).
  void InstallHeldOpener(const std::string& then) {
    WriteFile(bin_ / "xdg-open",
              "#!/bin/sh\nexec >/dev/null 2>&1\nwhile [ -d '" + root_.string() + "' ] && [ ! -e '" +
                  Release().string() + "' ]; do sleep 0.02; done\n" + then + "\n",
              true);
  }
  fs::path Release() const { return root_ / "release"; }

  BOOL Open(const std::string& file, const char* parameters = nullptr, const char* verb = "open", ULONG mask = 0) {
    info_ = {};
    info_.cbSize = sizeof info_;
    info_.fMask = SEE_MASK_FLAG_DDEWAIT | mask;
    info_.lpVerb = verb;
    info_.lpFile = file.c_str();
    info_.lpParameters = parameters;
    info_.nShow = SW_SHOWNORMAL;
    return ShellExecuteExA(&info_);
  }

  struct Box {
    std::string text, caption;
  };
  // The boxes the shell asked to show.
  static inline std::vector<Box> boxes_;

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

// Files on a disc often lose their execute bit; a script is then started through the
// interpreter its "#!" line names, never through a shell of ours.
TEST_F(ShellExecuteTest, StartsAScriptWithoutExecuteBitThroughItsInterpreter) {
  const fs::path record = InstallRecordingOpener();
  const fs::path out = root_ / "out.txt";
  const std::string body = "for a in \"$@\"; do printf '%s|' \"$a\"; done > '" + out.string() + "'\necho >> '" +
                           out.string() + "'\n";
  const struct {
    const char* what;
    std::string firstLine;
  } cases[] = {
      {"interpreter alone", "#!/bin/sh"},
      {"blanks and an argument", "#! \t/usr/bin/env  sh "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(out);
    const fs::path script = root_ / "setup; $(x).sh";
    WriteFile(script, c.firstLine + "\n" + body, false);
    ASSERT_TRUE(Open(WindowsPath(script), "\"a b\" $(touch pwned)")) << GetLastError();
    EXPECT_EQ(WaitForFile(out), "a b|$(touch|pwned)|\n");
    EXPECT_TRUE(boxes_.empty());
  }
  EXPECT_FALSE(fs::exists(root_ / "pwned"));
  EXPECT_FALSE(fs::exists(record)) << "a script must not go to xdg-open";
}

TEST(InterpreterLine, IsReadAsTheSystemReadsIt) {
  using tallix::win32::ParseInterpreterLine;
  const struct {
    const char* what;
    std::string head;
    std::optional<std::pair<std::string, std::string>> expected;
  } cases[] = {
      {"interpreter", "#!/bin/sh\necho", std::pair{"/bin/sh", ""}},
      {"one argument, blanks around", "#!  /usr/bin/env   python3 -u \t\nx", std::pair{"/usr/bin/env", "python3 -u"}},
      {"no line end before the end of the file", "#!/bin/sh", std::pair{"/bin/sh", ""}},
      {"line longer than the system reads", "#!/bin/sh " + std::string(300, 'x') + "\n", std::nullopt},
      {"relative interpreter", "#!sh\n", std::nullopt},
      {"nothing after the mark", "#!\n", std::nullopt},
      {"no mark", "/bin/sh\n", std::nullopt},
      {"zero byte in the name", std::string("#!/bin/s\0h\n", 12), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto line = ParseInterpreterLine(c.head);
    ASSERT_EQ(line.has_value(), c.expected.has_value());
    if (line) {
      EXPECT_EQ(line->interpreter, c.expected->first);
      EXPECT_EQ(line->argument, c.expected->second);
    }
  }
}

TEST_F(ShellExecuteTest, HandsDocumentsFoldersAndWindowsProgramsToXdgOpen) {
  const fs::path record = InstallRecordingOpener();
  fs::create_directory(root_ / "Docs Dir");
  WriteFile(root_ / "Docs Dir" / "Read Me;$(id).TXT", "text\n", false);
  WriteFile(root_ / "setup.exe", "MZ\x90\n", true);  // executable bit but not ours to run
  WriteFile(root_ / "SETUP2.EXE", "MZ\x90\n", false);  // as a disc has it: no execute bit
  // Windows command scripts, even when they look like ours.
  WriteFile(root_ / "install.bat", "#!/bin/sh\necho\n", true);
  WriteFile(root_ / "run.cmd", "@echo off\r\n", false);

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
      {WindowsPath(root_ / "setup2.exe"), root_ / "SETUP2.EXE"},
      {WindowsPath(root_ / "install.bat"), root_ / "install.bat"},
      {WindowsPath(root_ / "run.cmd"), root_ / "run.cmd"},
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

// Each failure gives FALSE, its error code, and the system's box naming the file and the
// cause, unless the caller asked for no box.
TEST_F(ShellExecuteTest, FailuresAreResultsAndABoxUnlessNoUiIsAsked) {
  WriteFile(root_ / "doc.txt", "x\n", false);
  fs::create_directory(root_ / "folder");
  fs::copy_file("/bin/true", root_ / "program");
  chmod((root_ / "program").c_str(), 0644);
  WriteFile(root_ / "lost.sh", "#!/nonexistent/sh\necho\n", false);
  WriteFile(root_ / "relative.sh", "#!sh\necho\n", false);
  const auto noOpener = [this] { fs::remove(bin_ / "xdg-open"); };
  const auto failingOpener = [this] { WriteFile(bin_ / "xdg-open", "#!/bin/sh\nexit 4\n", true); };
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string file;
    INT_PTR instance;
    DWORD error;
    std::string named;  // beside the file, what the box must name
  };
  const Case cases[] = {
      {"missing file", [] {}, WindowsPath(root_ / "nothing.txt"), SE_ERR_FNF, ERROR_FILE_NOT_FOUND, ""},
      {"empty name", [] {}, "", SE_ERR_FNF, ERROR_FILE_NOT_FOUND, ""},
      {"document, no xdg-open on PATH", noOpener, WindowsPath(root_ / "doc.txt"), SE_ERR_NOASSOC, 1155, ""},
      {"document, xdg-open fails", failingOpener, WindowsPath(root_ / "doc.txt"), SE_ERR_NOASSOC, 1155, ""},
      {"folder, xdg-open fails", failingOpener, WindowsPath(root_ / "folder"), SE_ERR_NOASSOC, 1155, ""},
      {"program without execute bit", [] {}, WindowsPath(root_ / "program"), SE_ERR_ACCESSDENIED,
       ERROR_ACCESS_DENIED, ""},
      {"script whose interpreter is missing", [] {}, WindowsPath(root_ / "lost.sh"), SE_ERR_FNF,
       ERROR_FILE_NOT_FOUND, "/nonexistent/sh"},
      {"script naming no absolute interpreter", [] {}, WindowsPath(root_ / "relative.sh"), SE_ERR_ACCESSDENIED,
       ERROR_ACCESS_DENIED, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallRecordingOpener();
    c.prepare();
    for (bool noUi : {false, true}) {
      SCOPED_TRACE(noUi ? "SEE_MASK_FLAG_NO_UI" : "with UI");
      boxes_.clear();
      SetLastError(0);
      EXPECT_FALSE(Open(c.file, nullptr, "open", noUi ? SEE_MASK_FLAG_NO_UI : 0));
      EXPECT_EQ(reinterpret_cast<INT_PTR>(info_.hInstApp), c.instance);
      EXPECT_EQ(GetLastError(), c.error);
      if (noUi) {
        EXPECT_TRUE(boxes_.empty());
        continue;
      }
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].caption, c.file);
      EXPECT_NE(boxes_[0].text.find("\xA1\xB0" + c.file + "\xA1\xB1"), std::string::npos)
          << "the file, in quotation marks: " << boxes_[0].text;
      if (!c.named.empty()) {
        EXPECT_NE(boxes_[0].text.find(c.named), std::string::npos) << boxes_[0].text;
      }
    }
  }
  EXPECT_FALSE(ShellExecuteExA(nullptr));
  SHELLEXECUTEINFOA zeroSize{};
  zeroSize.lpFile = "x";
  EXPECT_FALSE(ShellExecuteExA(&zeroSize));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// xdg-open hands the target over and returns; one still running after a moment has found a
// program and may be running it, and is not waited out. Should it fail later all the same, the
// person sees the box a failure within the wait gives, from the message loop; without a box
// to show, nothing is watched.
TEST_F(ShellExecuteTest, AnOpenerIsNotWaitedOutAndItsLateFailureGetsTheSameBox) {
  WriteFile(root_ / "doc.txt", "x\n", false);
  const std::string doc = WindowsPath(root_ / "doc.txt");
  WriteFile(bin_ / "xdg-open", "#!/bin/sh\nexit 4\n", true);
  ASSERT_FALSE(Open(doc));
  ASSERT_EQ(boxes_.size(), 1u);
  const Box failedAtOnce = boxes_[0];

  const struct {
    const char* what;
    int exitCode;
    ULONG mask;
    bool box;
  } cases[] = {
      {"fails later", 4, 0, true},
      {"opens later", 0, 0, false},
      {"fails later, no UI asked", 4, SEE_MASK_FLAG_NO_UI, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.clear();
    fs::remove(Release());
    InstallHeldOpener("exit " + std::to_string(c.exitCode));
    // It returns while the opener is still held.
    ASSERT_TRUE(Open(doc, nullptr, "open", c.mask));
    EXPECT_GT(reinterpret_cast<INT_PTR>(info_.hInstApp), 32);
    EXPECT_TRUE(boxes_.empty());
    // Watched only where a box can follow; otherwise the opener is the system's at once.
    EXPECT_EQ(NoChildLeft(), c.mask == SEE_MASK_FLAG_NO_UI);
    WriteFile(Release(), "", false);
    ASSERT_TRUE(PumpMessagesUntil([&] { return NoChildLeft() && (!c.box || !boxes_.empty()); }));
    if (!c.box) {
      EXPECT_TRUE(boxes_.empty());
      continue;
    }
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, failedAtOnce.text);
    EXPECT_EQ(boxes_[0].caption, failedAtOnce.caption);
  }
}

// However it is started, a program gets /dev/null, our output and error, and none of the
// other descriptors we hold, close-on-exec or not. Here our output is a pipe, as under a test
// harness: the program's listing arrives through it, and the pipe ends with the program, with
// nothing of ours left holding it.
TEST_F(ShellExecuteTest, ProgramsInheritOnlyTheStandardStreams) {
  const std::string listDescriptors = "#!/bin/sh\nexec ls -l /proc/self/fd/\n";
  WriteFile(root_ / "list.sh", listDescriptors, true);
  WriteFile(root_ / "list-read-only.sh", listDescriptors, false);
  WriteFile(root_ / "doc.txt", "x\n", false);
  WriteFile(bin_ / "xdg-open", listDescriptors, true);
  const int inherited = open("/dev/null", O_RDONLY);  // deliberately not close-on-exec
  ASSERT_GE(inherited, 0);
  const struct {
    const char* what;
    std::string file;
    ULONG mask;
  } cases[] = {
      {"program", WindowsPath(root_ / "list.sh"), 0},
      {"script without execute bit", WindowsPath(root_ / "list-read-only.sh"), 0},
      {"opener", WindowsPath(root_ / "doc.txt"), 0},
      {"opener, no UI asked", WindowsPath(root_ / "doc.txt"), SEE_MASK_FLAG_NO_UI},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    struct stat pipeInfo;
    ASSERT_EQ(fstat(output[1], &pipeInfo), 0);
    std::fflush(stdout);
    const int ourOutput = dup(STDOUT_FILENO);
    dup2(output[1], STDOUT_FILENO);
    const BOOL opened = Open(c.file, nullptr, "open", c.mask);
    dup2(ourOutput, STDOUT_FILENO);
    close(ourOutput);
    close(output[1]);
    const std::string listing = ReadToEnd(output[0]);
    close(output[0]);
    ASSERT_TRUE(opened) << GetLastError();
    const std::map<int, std::string> expected = {
        {0, "/dev/null"},
        {1, "pipe:[" + std::to_string(pipeInfo.st_ino) + "]"},
        {2, DescriptorTarget(STDERR_FILENO)},
    };
    EXPECT_EQ(ListedDescriptors(listing), expected) << listing;
  }
  close(inherited);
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
