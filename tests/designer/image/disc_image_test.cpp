// The disc image's findings on a clean disc spoiled one way at a time, with no image while an
// error stands; xorriso's run through stand-ins that report progress, fail, warn or hang; and a
// new disc's layout. The image itself, read back with the real xorriso, is image_e2e.py's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <sstream>

#include "disc_image.h"
#include "test_disc.h"

namespace tallix::designer {
namespace {
namespace fs = std::filesystem;
using check::Severity;
using check::testing::TestDisc;

// A private folder removed with everything in it.
class Folder {
 public:
  // mkdtemp writes the name it chose over the X's, so it needs a writable array and not a pointer
  // to a literal. The path is copied into path_ before the array goes out of scope.
  Folder() {
    char pattern[] = "/tmp/tallix-image-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  // Uses the overload with an error code, because an exception leaving a destructor would end the
  // test program.
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // With a copy, two objects would own one path, and the first to be destroyed would delete the
  // folder under the other.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // The stream is a temporary, closed at the end of its statement. The bytes are therefore on file
  // before anyone reads them, and a script is no longer open for writing when it is run, which
  // Linux would refuse. chmod comes afterwards so that the mode is exact whatever the umask. The
  // path is returned so that callers can run the file or take its parent.
  fs::path Write(const std::string& relative, const std::string& bytes, mode_t mode = 0644) const {
    const fs::path path = path_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened gives an empty string, so a comparison with the wanted bytes fails
// instead of throwing.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What is in a folder, names only: a temporary left behind shows here.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  // Only the folder's own entries, not those deeper down. They come in no particular order, hence
  // the sort before a comparison with a fixed list.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Repeats whole strings, so a piece may be a character of several bytes: 61 times a three-byte
// character is 183 bytes, but 61 UTF-16 units.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The clean test disc, launchers beside it and an image file in a folder of its own; a stand-in
// xorriso that writes down that it ran, so an image that should not be tried is seen tried.
struct ImageFixture {
  TestDisc disc;
  Folder launchers;
  Folder out;
  ImageRequest request;
  // Members are initialized in the order of declaration, so out has to stand above this line.
  fs::path ranMarker = out.path() / "xorriso-ran";

  // Leaves a request that CheckImage has nothing to say about: disc built, three launchers in
  // place, output outside the disc. Each test then spoils one thing.
  ImageFixture() {
    // The literal is split because E is a hexadecimal digit: "\x7fELF" would read on into the
    // letters and not mean the byte 7F.
    launchers.Write("tallix", "\x7f" "ELF stand-in");
    launchers.Write("autorun.sh", "#!/bin/sh\n");
    launchers.Write("Tallix.exe", "MZ stand-in");
    disc.Build();
    request.disc = disc.root();
    request.output = out.path() / "disc.iso";
    request.launchers = launchers.path();
    request.xorriso = StandIn("touch '" + ranMarker.string() + "'\nexit 1\n").string();
  }

  // A stand-in xorriso: the script's body, with $out set to the image file it was asked for.
  fs::path StandIn(const std::string& body) const {
    // The script's loop looks for the argument that starts with "stdio:" and cuts that prefix off,
    // so stdio:/tmp/a/disc.iso gives /tmp/a/disc.iso in $out. Numbered names keep a second script
    // from overwriting the default one, and mode 0755 makes it executable.
    return launchers.Write("xorriso-" + std::to_string(++standIns_),
                           "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in stdio:*) out=\"${a#stdio:}\" ;; esac; done\n" + body,
                           0755);
  }
  void Write(const std::string& relative, const std::string& bytes = "x") const { disc.WriteFile(relative, bytes); }

 private:
  // Mutable because StandIn is const and still has to count its scripts.
  mutable int standIns_ = 0;
};

// Turns findings into lines such as "error background-missing Config.ini:3". The line number is
// left out unless it is above zero, and a finding without a path ends in a blank, which is why the
// label rows expect "error label-too-long " with one. Sorting makes the order of the findings
// irrelevant, but a row that expects several must list them sorted.
std::vector<std::string> Described(const std::vector<ImageFinding>& findings) {
  std::vector<std::string> out;
  for (const ImageFinding& f : findings) {
    out.push_back(std::string(f.severity == Severity::kError ? "error " : "warning ") + f.code + " " + f.path +
                  (f.line > 0 ? ":" + std::to_string(f.line) : ""));
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ImageFindings, EachFaultIsReportedWithItsPathAndNoImageIsWrittenWhileAnErrorStands) {
  // With ".bmp" these make 61 + 4 = 65 units, one over the limit of 64, and 60 + 4 = 64, just
  // within it.
  const std::string han61 = Repeat("长", 61), han60 = Repeat("长", 60);
  // Characters beyond the first 65,536 take two UTF-16 units: 35 characters, 66 units.
  const std::string faces = Repeat("\xF0\x9F\x98\x80", 31) + ".txt";
  // Five nested folders cost 5 x 41 = 205 and fit, while the sixth brings 246. The row below
  // expects one finding, at that sixth folder, and none for the file inside it.
  const std::string deep = "a2345678901234567890";  // 20 characters: 41 of the 240 a level
  struct Case {
    const char* name;
    std::function<void(ImageFixture&)> change;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the clean disc", [](ImageFixture&) {}, {}},
      {"a name of 64 UTF-16 units is whole", [&](ImageFixture& f) { f.Write("pic/" + han60 + ".bmp"); }, {}},
      {"a name of 65 units", [&](ImageFixture& f) { f.Write("pic/" + han61 + ".bmp"); },
       {"error joliet-name-too-long pic\\" + han61 + ".bmp"}},
      {"a name of 66 units in 35 characters", [&](ImageFixture& f) { f.Write("docs/" + faces); },
       {"error joliet-name-too-long docs\\" + faces}},
      {"names differing only in case", [](ImageFixture& f) { f.Write("docs/README.TXT"); },
       {"error names-differ-only-in-case docs\\readme.txt"}},
      {"letters beyond ASCII differing only in case", [](ImageFixture& f) {
         // In the rows about case, the finding names whichever of the two sorts later by bytes: ä
         // is C3 A4 and Ä is C3 84, just as "readme.txt" sorts after "README.TXT".
         f.Write("docs/\xC3\x84rger.txt");  // Ärger
         f.Write("docs/\xC3\xA4rger.txt");  // ärger
       },
       {"error names-differ-only-in-case docs\\\xC3\xA4rger.txt"}},
      {"a file and a folder differing only in case", [](ImageFixture& f) { f.Write("Setup"); },
       {"error names-differ-only-in-case setup"}},
      {"names Windows cannot hold", [](ImageFixture& f) {
         // Three separate reasons: a character Windows reserves, a device name that stays reserved
         // with an extension, and a dot at the end.
         f.Write("docs/a:b.txt");
         f.Write("docs/con.txt");
         f.Write("docs/note.");
       },
       {"error name-not-for-windows docs\\a:b.txt", "error name-not-for-windows docs\\con.txt",
        "error name-not-for-windows docs\\note."}},
      {"a path too long for Joliet: only where it starts", [&](ImageFixture& f) {
         f.Write(Repeat(deep + "/", 6) + "file.txt");
       },
       {"error joliet-path-too-long " + Repeat(deep + "\\", 5) + deep}},
      {"a name in code page 936, not UTF-8", [](ImageFixture& f) { f.Write("docs/\xB6\xC1\xCE\xD2.txt"); },
       {"error name-not-utf8 docs\\" + Repeat("\xEF\xBF\xBD", 4) + ".txt"}},
      {"a symbolic link", [](ImageFixture& f) { fs::create_symlink("/etc", fs::path(f.disc.root()) / "docs" / "etc"); },
       {"error symbolic-link docs\\etc"}},
      {"a pipe", [](ImageFixture& f) { mkfifo((fs::path(f.disc.root()) / "docs" / "pipe").c_str(), 0644); },
       {"error not-a-file docs\\pipe"}},
      {"a label of 32 is whole", [](ImageFixture& f) { f.request.label = Repeat("L", 32); }, {}},
      {"a label of 33", [](ImageFixture& f) { f.request.label = Repeat("L", 33); }, {"error label-too-long "}},
      {"a label in other characters", [](ImageFixture& f) { f.request.label = "My disc"; },
       {"error label-characters "}},
      {"a label over 16 with the disc's own autorun.inf", [](ImageFixture& f) {
         // 17 characters are within the 32 that an image label may have, so this is a warning and
         // not an error; it takes the disc's own autorun.inf as well.
         f.request.label = Repeat("L", 17);
         f.Write("AUTORUN.INF", "[autorun]\r\n");
       },
       {"warning label-cut-on-windows "}},
      {"no Tallix.exe among the launchers", [](ImageFixture& f) { fs::remove(f.launchers.path() / "Tallix.exe"); },
       {"error launcher-missing Tallix.exe"}},
      {"the disc's own launcher", [](ImageFixture& f) { f.Write("TALLIX.EXE"); },
       {"warning launcher-replaces-disc-file TALLIX.EXE"}},
      {"the image inside the disc", [](ImageFixture& f) {
         fs::create_directory(fs::path(f.disc.root()) / "out");
         f.request.output = fs::path(f.disc.root()) / "out" / "disc.iso";
       },
       {"error image-inside-disc out\\disc.iso"}},
      {"the checker's error", [](ImageFixture& f) { f.disc.Remove("pic/bg.bmp"); },
       {"error background-missing Config.ini:3"}},
      {"the checker left to the caller", [](ImageFixture& f) {
         // The same fault as in the row above, now expected to go unreported because the caller
         // asked for no checker.
         f.disc.Remove("pic/bg.bmp");
         f.request.withChecker = false;
       },
       {}},
      {"the designer's own files stay off, whatever their names", [&](ImageFixture& f) {
         // The next two names would break rules if they counted: ".tallix-save-" and 61 characters
         // make 74 units, and a colon is not for Windows.
         f.Write("Config.ini.bak");
         f.Write(".tallix-save-" + han61);
         f.Write("pic/.tallix-import:1");
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageFixture f;
    c.change(f);
    EXPECT_EQ(Described(CheckImage(f.request)), c.expected);

    // rfind with position 0 can match only at the start of the text, so this asks whether a line
    // begins with "error".
    const bool errors = std::any_of(c.expected.begin(), c.expected.end(),
                                    [](const std::string& e) { return e.rfind("error", 0) == 0; });
    if (!errors) continue;
    const ImageResult result = BuildDiscImage(f.request);
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(fs::exists(f.ranMarker)) << "xorriso ran";
    EXPECT_FALSE(fs::exists(f.request.output));
  }
}

TEST(ImageFindings, AMissingLauncherNamesTheCommandThatMakesIt) {
  ImageFixture f;
  fs::remove(f.launchers.path() / "tallix");
  const std::vector<ImageFinding> findings = CheckImage(f.request);
  // Asserted because the next lines read the first finding.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_NE(findings[0].text.en.find("scripts/disc-build --windows --out " + f.launchers.path().string()),
            std::string::npos)
      << findings[0].text.en;
}

TEST(ImageLabel, TheDefaultIsTheFolderNameInSafeCapitals) {
  // Each run of other characters becomes one underscore, and none stays at either end. The last
  // two rows show the cut at 32: 26 letters and six digits fill it exactly, but with a blank after
  // "01234" the 32nd character would be an underscore, so 31 remain. A name with nothing left
  // falls back to TALLIX.
  const struct {
    const char* folder;
    const char* label;
  } cases[] = {
      {"/discs/demo", "DEMO"},
      {"/discs/my disc-2.0/", "MY_DISC_2_0"},
      {"/discs/演示Demo光盘v2", "DEMO_V2"},
      {"/discs/光盘", "TALLIX"},
      {"/discs/__a__b__", "A_B"},
      {"/discs/abcdefghijklmnopqrstuvwxyz0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
      {"/discs/abcdefghijklmnopqrstuvwxyz01234 56", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultLabel(c.folder), c.label) << c.folder;
}

// xorriso's part, played by stand-ins.
TEST(ImageRun, ProgressFailureWarningCancelAndAMissingXorriso) {
  struct Case {
    const char* name;
    std::string script;  // empty: no xorriso at all
    bool cancelOnProgress;
    bool written;
    // The exact sequence of reports: 0 before xorriso says anything, and 100 only when the image
    // was written.
    std::vector<double> progress;
    const char* failure;  // in the English text
  };
  // In the first row the updates end once in a carriage return and once in a line feed, and both
  // must be read. Of the second update only 50.0% counts, not the fifo and buffer figures behind
  // it, and the line about added files has no percentage and reports nothing. The warning row
  // leaves a complete image and exit status 0 and must still fail.
  const Case cases[] = {
      {"progress, then the image",
       "printf 'xorriso : UPDATE :  12.50%% done\\r'\n"
       "printf 'xorriso : UPDATE : Writing:      100s   50.0%%   fifo  10%%  buf  50%%\\n'\n"
       "echo 'xorriso : UPDATE :       7 files added in 1 seconds'\n"
       "printf 'the image' > \"$out\"\n",
       false, true, {0, 12.5, 50, 100}, nullptr},
      {"a failure half-way", "printf 'half' > \"$out\"\necho 'libisofs: FAILURE : No space left on device' >&2\nexit 5\n",
       false, false, {0}, "exit status 5"},
      {"a warning: the image would differ from the folder",
       "printf 'the image' > \"$out\"\necho 'libisofs: WARNING : File \"/x\" can'\\''t be added to Joliet tree'\n", false,
       false, {0}, "can't be added to Joliet tree"},
      {"cancelled while it writes",
       "printf 'half' > \"$out\"\necho 'xorriso : UPDATE :  3.00% done'\nexec sleep 60\n", true,
       false, {0, 3}, "cancelled"},
      {"no xorriso", "", false, false, {0}, "is not installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageFixture f;
    f.request.xorriso = c.script.empty() ? (f.out.path() / "no-such-xorriso").string() : f.StandIn(c.script).string();
    const std::string before = "the image from before";
    // An older image already lies at the output path, so a failure must leave it untouched and a
    // success must replace it.
    std::ofstream(f.request.output, std::ios::binary) << before;

    std::atomic<bool> cancel{false};
    std::vector<double> seen;
    ImageProgress progress;
    progress.cancel = &cancel;
    progress.onPercent = [&](double percent) {
      seen.push_back(percent);
      // The report of 0 does not cancel, so cancellation comes only after the script has written
      // half an image and announced 3%.
      if (c.cancelOnProgress && percent > 0) cancel = true;
    };
    const ImageResult result = BuildDiscImage(f.request, progress);
    EXPECT_EQ(result.written, c.written);
    // Compared exactly, which works because 3, 12.5, 50 and 100 have exact binary values.
    EXPECT_EQ(seen, c.progress);
    EXPECT_EQ(Read(f.request.output), c.written ? "the image" : before) << "the file of the name was not left alone";
    EXPECT_EQ(Names(f.out.path()), std::vector<std::string>{"disc.iso"}) << "something left beside the image";
    if (c.failure != nullptr) {
      ASSERT_TRUE(result.failure.has_value());
      EXPECT_NE(result.failure->en.find(c.failure), std::string::npos) << result.failure->en;
    }
  }
}

TEST(ImageRun, ACancelledXorrisoIsStoppedAndReaped) {
  ImageFixture f;
  const fs::path pidFile = f.out.path() / "pid";
  // The script's exec replaces the shell with sleep under the same process number, so the number
  // written from $$ is that of the process to be stopped.
  f.request.xorriso =
      f.StandIn("echo $$ > '" + pidFile.string() + "'\necho 'xorriso : UPDATE :  1.00% done'\nexec sleep 60\n").string();
  std::atomic<bool> cancel{false};
  ImageProgress progress;
  progress.cancel = &cancel;
  progress.onPercent = [&](double percent) { cancel = percent > 0; };
  EXPECT_FALSE(BuildDiscImage(f.request, progress).written);
  const pid_t pid = std::stoi(Read(pidFile));
  // Signal 0 sends nothing and only asks whether the process exists. One that has ended but was
  // not waited for still exists to kill, so failure here means both stopped and reaped.
  EXPECT_NE(kill(pid, 0), 0) << "the stand-in still runs, or was not reaped";
}

TEST(ImageCommand, ExitStatus) {
  ImageFixture f;
  const std::string disc = f.disc.root(), out = f.request.output.string(), launchers = f.launchers.path().string();
  // The checker's error ends the command before xorriso is needed, so the first call expects 2.
  // The other two are wrong command lines, one without a disc and one with two labels, and expect
  // 3.
  f.disc.Remove("pic/bg.bmp");
  EXPECT_EQ(RunImageCommand({"--image", out, "--launchers", launchers, disc}), 2);
  EXPECT_EQ(RunImageCommand({"--image", out}), 3);
  EXPECT_EQ(RunImageCommand({"--image", out, "--label", "A", "--label", "B", disc}), 3);
  EXPECT_FALSE(fs::exists(out));
}

TEST(NewDisc, LaysOutOnlyWhereNothingIsLost) {
  // Written out as bytes, with CR LF line ends and the tooltip in code page 936, so a change of
  // encoding or line ending in the layout is noticed.
  const std::string config =
      "[MainSet]\r\nButtonNum=0\r\nBmpBackgroundPath=\r\nExitBtnbmp1=\r\nExitBtnbmp2=\r\nExitBtnX=0\r\nExitBtnY=0\r\n"
      "BntTooltip=\xCD\xCB\xB3\xF6\r\n";
  struct Case {
    const char* name;
    std::function<fs::path(const Folder&)> prepare;  // answers the folder to lay out in
    bool laidOut;
  };
  const Case cases[] = {
      {"a new folder", [](const Folder& f) { return f.path() / "新光盘"; }, true},
      {"an empty folder", [](const Folder& f) { return f.path(); }, true},
      {"a folder with a file", [](const Folder& f) { return f.Write("disc/notes.txt", "mine").parent_path(); }, false},
      {"a file", [](const Folder& f) { return f.Write("disc", "mine"); }, false},
      {"a folder whose parent is missing", [](const Folder& f) { return f.path() / "no" / "disc"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder scratch;
    const fs::path folder = c.prepare(scratch);
    // Taken after prepare has run, so what the row itself put there is part of the state a refusal
    // must keep.
    std::vector<std::string> before;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(scratch.path())) before.push_back(e.path());

    const std::optional<check::Phrase> refusal = NewDisc(folder);
    EXPECT_EQ(!refusal.has_value(), c.laidOut) << (refusal ? refusal->en : "");
    if (c.laidOut) {
      EXPECT_EQ(Names(folder), (std::vector<std::string>{"Config.ini", "Pic"}));
      EXPECT_EQ(Read(folder / "Config.ini"), config);
      // The folder for pictures has to exist and be empty.
      EXPECT_TRUE(fs::is_directory(folder / "Pic") && fs::is_empty(folder / "Pic"));
      continue;
    }
    std::vector<std::string> after;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(scratch.path())) after.push_back(e.path());
    EXPECT_EQ(after, before) << "a refused layout changed the folder";
  }
  EXPECT_EQ(NewDiscConfigBytes(), config);
}

}  // namespace
}  // namespace tallix::designer
