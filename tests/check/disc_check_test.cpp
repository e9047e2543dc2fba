// One fault at a time on a clean disc: each must give exactly its finding, on its line, and
// nothing else; the clean disc gives none.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "check_memo.h"
#include "disc_check.h"
#include "test_disc.h"

namespace tallix::check::testing {
namespace {

// The tests build a small disc in a temporary state of their choosing, run CheckDisc on it and
// compare the findings. A row's function alters the TestDisc first and Build comes after, since it
// is what yields the disc to check. Some rows must stay silent, others must give one exact
// finding, and the last tests look at the computed rectangles and button sizes. Describe turns a
// report into text so that a failed check shows all that was found.
std::string Describe(const DiscReport& report) {
  std::string out;
  for (const Finding& f : report.findings.Sorted()) {
    out += "  " + std::to_string(f.line) + " " + (f.severity == Severity::kError ? "error " : "warning ") + f.code +
           ": " + f.text.en + "\n";
  }
  return out.empty() ? "  (none)\n" : out;
}

TEST(DiscCheck, CleanDiscHasNoFindings) {
  TestDisc disc;
  const DiscReport report = CheckDisc(disc.Build());
  EXPECT_EQ(report.findings.Status(), 0) << Describe(report);
  EXPECT_TRUE(report.windowOpens);
  EXPECT_EQ(report.faceWidth, TestDisc::kFaceWidth);
  EXPECT_EQ(report.faceHeight, TestDisc::kFaceHeight);
}

// What the launcher copes with on its own is no finding.
TEST(DiscCheck, WhatTheLauncherHandlesIsNoFinding) {
  struct Case {
    const char* name;
    std::function<void(TestDisc&)> change;
  };
  const Case cases[] = {
      // Started through the interpreter its first line names.
      {"script without its execute bit", [](TestDisc& d) { d.Chmod("setup/setup.sh", 0644); }},
      {"target a folder", [](TestDisc& d) { d.lines[11] = "OpenFilePath=docs"; }},
      {"target written in another case: the launcher lower-cases it anyway", [](TestDisc& d) {
         // The target is named in mixed case while the clean disc already has setup/setup.sh,
         // which is what the lower-cased path names.
         d.WriteFile("setup/Setup.sh", "#!/bin/sh\n", 0755);
         d.lines[11] = "OpenFilePath=setup\\Setup.sh";
       }},
      {"the same picture for both looks", [](TestDisc& d) { d.lines[12] = "Buttonbmp1=pic\\b1h.bmp"; }},
      // The second byte of 癆 in code page 936 is 'A': the launcher's lower-casing passes over it.
      {"a Chinese target whose second byte is a capital letter", [](TestDisc& d) {
         d.WriteFile("docs/癆.txt", "x");
         d.lines[19] = "OpenFilePath=docs\\癆.txt";
       }},
      {"a UTF-16 file with its byte-order mark", [](TestDisc& d) {
         const std::string text = d.ConfigBytes();
         // Code page 936 never gives more UTF-16 units than it had bytes, so the byte count is a
         // large enough buffer; the resize then cuts it to the number really converted.
         std::vector<WCHAR> wide(text.size());
         wide.resize(static_cast<size_t>(
             MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()))));
         std::string utf16 = "\xFF\xFE";
         for (const WCHAR c : wide) {
           // Low byte first, to match the FF FE mark: a line feed becomes 0A 00.
           utf16 += static_cast<char>(c & 0xFF);
           utf16 += static_cast<char>(c >> 8);
         }
         d.rawConfig = utf16;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDisc disc;
    c.change(disc);
    const DiscReport report = CheckDisc(disc.Build());
    EXPECT_EQ(report.findings.Status(), 0) << Describe(report);
  }
}

struct Fault {
  const char* name;
  std::function<void(TestDisc&)> spoil;
  Severity severity;
  const char* code;
  // Counted from one; 0 when there is no line to point at, as with a missing Config.ini.
  int line;
};

// A PNG file's first bytes.
const std::string kPngStart("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

// A bitmap whose header promises more rows than the file holds.
std::string CutBitmap() {
  std::string bytes = BmpBytes(Pixels(TestDisc::kFaceWidth, TestDisc::kFaceHeight, 0x203040));
  // The header is at the front and survives the cut, so it still states the full height.
  return bytes.substr(0, bytes.size() / 2);
}

// A bitmap that carries a PNG inside (compression 5): not a bitmap the loader makes.
std::string PngInBitmap() {
  std::string bytes = BmpBytes(Pixels(8, 8, 0x203040));
  // The file header takes 14 bytes and the compression field starts 16 bytes into the info header.
  // The field is little-endian, so setting its first byte is enough for a small value.
  bytes[14 + 16] = 5;
  return bytes;
}

// A bitmap whose information header claims a size Windows does not read (OS/2 2.x's 64 bytes).
std::string Os2InfoHeaderBitmap() {
  std::string bytes = BmpBytes(Pixels(8, 8, 0x203040));
  bytes[14] = 64;
  return bytes;
}

const Fault kFaults[] = {
    {"background missing", [](TestDisc& d) { d.Remove("pic/bg.bmp"); }, Severity::kError, "background-missing", 3},
    {"background not set", [](TestDisc& d) { d.lines[2] = "; no background"; }, Severity::kError, "background-not-set", 1},
    {"background is a PNG under a .bmp name", [](TestDisc& d) { d.WriteFile("pic/bg.bmp", kPngStart + "rest"); },
     Severity::kError, "background-other-format", 3},
    {"background cut short", [](TestDisc& d) { d.WriteFile("pic/bg.bmp", CutBitmap()); }, Severity::kError,
     "background-truncated", 3},
    {"background of a kind not loaded", [](TestDisc& d) { d.WriteFile("pic/bg.bmp", PngInBitmap()); }, Severity::kError,
     "background-unsupported", 3},
    {"background with an OS/2 2.x header", [](TestDisc& d) { d.WriteFile("pic/bg.bmp", Os2InfoHeaderBitmap()); },
     Severity::kError, "background-unsupported", 3},
    {"background is text", [](TestDisc& d) { d.WriteFile("pic/bg.bmp", "just some text\n"); }, Severity::kError,
     "background-not-bmp", 3},
    {"Config.ini missing", [](TestDisc& d) { d.writeConfig = false; }, Severity::kError, "config-missing", 0},
    {"UTF-8 without a byte-order mark", [](TestDisc& d) { d.rawConfig = [&] {
       std::string text;
       for (const std::string& line : d.lines) text += line + "\r\n";
       return text;
     }(); },
     Severity::kError, "utf8-without-bom", 8},
    {"UTF-8 with a byte-order mark", [](TestDisc& d) { d.rawConfig = "\xEF\xBB\xBF" + [&] {
       std::string text;
       for (const std::string& line : d.lines) text += line + "\r\n";
       return text;
     }(); },
     Severity::kError, "utf8-with-bom", 1},
    {"bytes that are no code page 936", [](TestDisc& d) { d.rawConfig = d.ConfigBytes() + "; \xFF\r\n"; },
     Severity::kError, "not-cp936", 25},
    {"ButtonNum beyond the sections", [](TestDisc& d) { d.lines[1] = "ButtonNum=3"; }, Severity::kError,
     "button-section-missing", 2},
    {"hover picture missing", [](TestDisc& d) { d.Remove("pic/b1h.bmp"); }, Severity::kError, "hover-picture-missing", 14},
    {"normal picture missing", [](TestDisc& d) { d.Remove("pic/b1n.bmp"); }, Severity::kError, "normal-picture-missing", 13},
    {"exit hover picture is a PNG", [](TestDisc& d) { d.WriteFile("pic/exit2.bmp", kPngStart); }, Severity::kError,
     "hover-picture-other-format", 5},
    {"exit normal picture not set", [](TestDisc& d) { d.lines[3] = "ExitBtnbmp1="; }, Severity::kError,
     "normal-picture-not-set", 4},
    {"target missing", [](TestDisc& d) { d.lines[11] = "OpenFilePath=setup\\install.sh"; }, Severity::kError,
     "target-missing", 12},
    {"target not set", [](TestDisc& d) { d.lines[11] = "OpenFilePath="; }, Severity::kWarning, "target-not-set", 12},
    {"value cut at 98 bytes", [](TestDisc& d) { d.lines[10] = "BntTooltip=" + std::string(120, 'x'); }, Severity::kError,
     "value-cut", 11},
    {"button off the face", [](TestDisc& d) { d.lines[14] = "ButtonX=330"; }, Severity::kWarning, "button-off-face", 15},
    {"buttons overlap", [](TestDisc& d) { d.lines[23] = "ButtonY=60"; }, Severity::kWarning, "buttons-overlap", 23},
    {"pictures of different sizes", [](TestDisc& d) { d.WritePicture("pic/b1n.bmp", ButtonPicture(70, 40, 0xC01010)); },
     Severity::kWarning, "picture-sizes-differ", 13},
    {"pale fringe",
     [](TestDisc& d) {
       Pixels p = ButtonPicture(80, 40, 0x10C010);
       p.at(3, 0) = p.at(0, 3) = 0xF0F0E8;  // beside the white corner
       d.WritePicture("pic/b1h.bmp", p);
     },
     Severity::kWarning, "pale-fringe", 14},
    {"white inside the picture",
     [](TestDisc& d) {
       Pixels p = ButtonPicture(80, 40, 0x10C010);
       p.Fill(30, 15, 40, 20, kWhite);
       d.WritePicture("pic/b1h.bmp", p);
     },
     Severity::kWarning, "white-holes", 14},
    {"target is a Windows program",
     [](TestDisc& d) {
       d.WriteFile("setup/setup.exe", std::string("MZ\x90\0", 4));
       d.lines[11] = "OpenFilePath=setup\\setup.exe";
     },
     Severity::kWarning, "target-windows-program", 12},
    {"Windows batch file", [](TestDisc& d) {
       d.WriteFile("setup/setup.bat", "@echo off\r\n");
       d.lines[11] = "OpenFilePath=setup\\setup.bat";
     },
     Severity::kWarning, "target-windows-program", 12},
    {"program without its execute bit", [](TestDisc& d) {
       d.WriteFile("setup/setup", std::string("\x7F" "ELF\2\1\1\0", 8), 0644);
       d.lines[11] = "OpenFilePath=setup\\setup";
     },
     Severity::kWarning, "target-not-executable", 12},
    {"script without its execute bit naming no interpreter", [](TestDisc& d) {
       d.WriteFile("setup/setup.sh", "#!sh\necho setup\n", 0644);
     },
     Severity::kWarning, "target-not-executable", 12},
    {"script for an interpreter this system lacks", [](TestDisc& d) {
       d.WriteFile("setup/setup.sh", "#!/no/such/interpreter\necho setup\n", 0755);
     },
     Severity::kWarning, "target-interpreter-missing", 12},
    {"section beyond ButtonNum", [](TestDisc& d) { d.lines.insert(d.lines.end(), {"", "[Button3]", "ButtonX=1"}); },
     Severity::kWarning, "section-beyond-count", 26},
    {"unknown key", [](TestDisc& d) { d.lines.push_back("ButonX=5"); }, Severity::kWarning, "unknown-key", 25},
    // The designer's own keys are known, whatever their length; a misspelled one is not.
    {"misspelled designer key", [](TestDisc& d) {
       d.lines.insert(d.lines.end(), {"DesignerWords=说明", "DesignerColours=" + std::string(120, 'c'), "DesignerWord=x"});
     },
     Severity::kWarning, "unknown-key", 27},
    {"unknown section", [](TestDisc& d) { d.lines.push_back("[Buton3]"); }, Severity::kWarning, "unknown-section", 25},
    {"duplicate key", [](TestDisc& d) { d.lines.push_back("ButtonY=150"); }, Severity::kWarning, "duplicate-key", 25},
    {"duplicate section", [](TestDisc& d) { d.lines.insert(d.lines.end(), {"[button1]", "ButtonX=5"}); },
     Severity::kWarning, "duplicate-section", 25},
    {"not a number", [](TestDisc& d) { d.lines[15] = "ButtonY=40px"; }, Severity::kWarning, "not-a-number", 16},
    {"face larger than 1366 x 768", [](TestDisc& d) { d.WritePicture("pic/bg.bmp", Pixels(1400, 800, 0x203040)); },
     Severity::kWarning, "face-too-large", 3},
    {"found only by ignoring case", [](TestDisc& d) { d.lines[2] = "BmpBackgroundPath=Pic\\BG.bmp"; }, Severity::kWarning,
     "case-only", 3},
};

TEST(DiscCheck, EachFaultGivesItsOwnFindingAndNothingElse) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    TestDisc disc;
    fault.spoil(disc);
    const DiscReport report = CheckDisc(disc.Build());
    const std::vector<Finding> findings = report.findings.Sorted();
    // Guards the index below and also catches side effects, where one fault brings a second
    // finding. It ends the whole test, so later rows are not tried after a failure.
    ASSERT_EQ(findings.size(), 1u) << Describe(report);
    EXPECT_EQ(findings[0].code, fault.code) << Describe(report);
    EXPECT_EQ(findings[0].line, fault.line) << Describe(report);
    EXPECT_EQ(findings[0].severity, fault.severity) << Describe(report);
    // Only the presence of both languages is checked here; parts of the English wording are
    // checked in the next test.
    EXPECT_FALSE(findings[0].text.en.empty());
    EXPECT_FALSE(findings[0].text.zh.empty());
  }
}

// The consequences the author is told are the launcher's own: the rectangle an invisible
// button covers, what it opens, which picture shows.
TEST(DiscCheck, ConsequencesAreComputedAsTheLauncherBuildsTheButtons) {
  struct Case {
    const char* name;
    std::function<void(TestDisc&)> spoil;
    const char* expected;  // part of the English text
  };
  // An invisible button reaches from its own corner to the lower right of the first rectangle,
  // (360, 43). From (20, 40) that leaves a strip three pixels high; the second button starts at y
  // = 100, below the rectangle, so nothing is left of it. The exit button falls back to an area of
  // 70 x 30 instead.
  const Case cases[] = {
      {"missing section", [](TestDisc& d) { d.lines[1] = "ButtonNum=3"; },
       "invisible button over (0, 0)-(360, 43) that swallows drags there and opens the disc's folder"},
      {"hover picture missing, button inside the first rectangle", [](TestDisc& d) { d.Remove("pic/b1h.bmp"); },
       "invisible button over (20, 40)-(360, 43) that swallows drags there and opens \"setup\\setup.sh\""},
      {"hover picture missing, button below the first rectangle", [](TestDisc& d) { d.Remove("pic/b2h.bmp"); },
       "has no area on the face"},
      {"normal picture missing", [](TestDisc& d) { d.Remove("pic/b1n.bmp"); }, "shows its hover picture all the time"},
      {"exit hover picture missing", [](TestDisc& d) { d.Remove("pic/exit2.bmp"); },
       "invisible 70 x 30 area at (300, 10) that still closes the launcher"},
      {"white hole", [](TestDisc& d) {
         Pixels p = ButtonPicture(80, 40, 0x10C010);
         // The right and bottom edges are exclusive: 10 columns by 5 rows make the 50 pixels in
         // the message, the first at (30, 15).
         p.Fill(30, 15, 40, 20, kWhite);
         d.WritePicture("pic/b1h.bmp", p);
       },
       "has 50 white pixels inside the picture (the first at (30, 15))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDisc disc;
    c.spoil(disc);
    const DiscReport report = CheckDisc(disc.Build());
    ASSERT_FALSE(report.findings.Sorted().empty());
    // Only the first finding in sorted order is searched, and only for a part of its text, so the
    // words around that part may change.
    EXPECT_NE(report.findings.Sorted()[0].text.en.find(c.expected), std::string::npos) << Describe(report);
  }
}

// Where the buttons stand and what takes their clicks, for a tool that outlines them: the size a
// button takes from its hover picture, the rectangle it was made with when that picture does not
// load (none when the rectangle is empty), and the defaults' (0, 0)-(426, 43) for one without a
// section.
TEST(DiscCheck, PlacementsAreTheButtonsAsTheLauncherSizesThem) {
  TestDisc disc;
  disc.lines[1] = "ButtonNum=3";
  disc.Remove("pic/b2h.bmp");
  const DiscReport report = CheckDisc(disc.Build());
  std::string placements;
  for (const ButtonPlacement& b : report.buttons) {
    placements += std::to_string(b.number) + ": " + std::to_string(b.x) + "," + std::to_string(b.y) + " " +
                  std::to_string(b.width) + "x" + std::to_string(b.height) + "\n";
  }
  EXPECT_EQ(placements,
            "0: 300,10 40x24\n"
            "1: 20,40 80x40\n"
            "2: 20,100 0x0\n"
            "3: 0,0 426x43\n");
  // Made with (16, 16)-(426, 43) and no picture: an invisible area of 410 x 27.
  disc.lines[23] = "ButtonY=16";
  disc.lines[22] = "ButtonX=16";
  const DiscReport moved = CheckDisc(disc.Build());
  EXPECT_EQ(moved.buttons[2].width, 410);
  EXPECT_EQ(moved.buttons[2].height, 27);
}

}  // namespace
}  // namespace tallix::check::testing

namespace tallix::check::testing {
namespace {

// A check that keeps what it read gives what a check from nothing gives, as the disc's files
// change under it: each changed file is read again, the others are taken as kept.
TEST(DiscCheck, WhatIsKeptForTheNextCheckIsWhatAFreshCheckFinds) {
  TestDisc disc;
  disc.lines.push_back("[Button3]");
  disc.lines.push_back("Buttonbmp1=pic\\b1n.bmp");
  disc.lines.push_back("Buttonbmp2=pic\\b1n.bmp");
  disc.lines.push_back("OpenFilePath=setup\\setup.sh");
  disc.lines[1] = "ButtonNum=3";
  const DiscLocation location = disc.Build();
  // Only files whose times have settled are kept at all.
  std::this_thread::sleep_for(std::chrono::milliseconds(3200));
  CheckMemo memo;
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing changed: all taken as kept", [] {}},
      {"a picture becomes another size", [&] { disc.WritePicture("pic/b1n.bmp", ButtonPicture(60, 30, 0xC01010)); }},
      {"a picture gains white holes", [&] {
         Pixels p = ButtonPicture(80, 40, 0x10C010);
         p.Fill(30, 10, 40, 20, 0xFFFFFF);
         disc.WritePicture("pic/b1h.bmp", p);
       }},
      {"a picture goes", [&] { disc.Remove("pic/b2h.bmp"); }},
      {"a target loses its execute bit", [&] { disc.WriteFile("setup/setup.sh", "echo setup\n", 0644); }},
  };
  for (const auto& step : steps) {
    step.change();
    const std::string kept = Describe(CheckDisc(location, &memo)), fresh = Describe(CheckDisc(location));
    EXPECT_EQ(kept, fresh) << step.what;
    // Once more, now that the changed files are in the memo as well.
    EXPECT_EQ(Describe(CheckDisc(location, &memo)), fresh) << step.what;
  }
  EXPECT_FALSE(memo.pictures.empty());
  EXPECT_FALSE(memo.targets.empty());
}

// Random edits of a small disc, as a designer makes them between checks (moves, pictures named
// anew or wrongly, lines added above a section, buttons added past the sections, another
// background): after each, the kept check finds what a check from nothing finds, line for line,
// and places every button where it does.
TEST(DiscCheck, KeptFindingsFollowRandomEditsAsAFreshCheckFindsThem) {
  TestDisc disc;
  disc.WritePicture("pic/small.bmp", ButtonPicture(60, 30, 0x208020));
  Pixels holed = ButtonPicture(80, 40, 0x10C010);
  holed.Fill(30, 10, 40, 20, 0xFFFFFF);
  disc.WritePicture("pic/holed.bmp", holed);
  disc.WriteFile("pic/text.bmp", "not a picture");
  disc.WritePicture("pic/bg2.bmp", Pixels(200, 120, 0x304050));
  const std::vector<std::string> pictures = {"pic\\b1n.bmp", "pic\\b1h.bmp", "pic\\B2N.bmp", "pic\\b2h.bmp", "pic\\small.bmp",
                                             "pic\\holed.bmp", "pic\\text.bmp", "pic\\gone.bmp", ""};
  struct Button {
    int x = 20, y = 40;
    std::string normal = "pic\\b1n.bmp", hover = "pic\\b1h.bmp", target = "setup\\setup.sh";
    int blanks = 1;  // lines before its section
  };
  std::vector<Button> buttons(5);
  int count = 5;
  std::string background = "pic\\bg.bmp";
  auto write = [&] {
    disc.lines = {"[MainSet]", "ButtonNum=" + std::to_string(count), "BmpBackgroundPath=" + background,
                  "ExitBtnbmp1=pic\\exit1.bmp", "ExitBtnbmp2=pic\\exit2.bmp", "ExitBtnX=300", "ExitBtnY=10"};
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Button& b = buttons[i];
      for (int n = 0; n < b.blanks; ++n) disc.lines.push_back("");
      disc.lines.push_back("[Button" + std::to_string(i + 1) + "]");
      disc.lines.push_back("OpenFilePath=" + b.target);
      if (!b.normal.empty()) disc.lines.push_back("Buttonbmp1=" + b.normal);
      if (!b.hover.empty()) disc.lines.push_back("Buttonbmp2=" + b.hover);
      disc.lines.push_back("ButtonX=" + std::to_string(b.x));
      disc.lines.push_back("ButtonY=" + std::to_string(b.y));
    }
    return disc.Build();
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(3200));
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  CheckMemo memo;
  for (int step = 0; step < 200; ++step) {
    Button& b = buttons[static_cast<size_t>(pick(static_cast<int>(buttons.size())))];
    switch (pick(7)) {
      case 0:
      case 1: b.x = pick(400) - 40, b.y = pick(80) - 20; break;  // near the top, where a button without a picture keeps an area
      case 2: b.normal = pictures[static_cast<size_t>(pick(static_cast<int>(pictures.size())))]; break;
      case 3: b.hover = pictures[static_cast<size_t>(pick(static_cast<int>(pictures.size())))]; break;
      case 4: b.blanks = pick(3); break;
      case 5: count = 3 + pick(5); break;
      case 6: background = pick(3) ? "pic\\bg.bmp" : "pic\\bg2.bmp"; break;
    }
    if (pick(4) == 0) b.target = pick(2) ? "docs\\readme.txt" : "setup\\setup.sh";
    const DiscLocation location = write();
    const DiscReport kept = CheckDisc(location, &memo), fresh = CheckDisc(location);
    ASSERT_EQ(Describe(kept), Describe(fresh)) << "step " << step;
    ASSERT_EQ(kept.buttons.size(), fresh.buttons.size()) << "step " << step;
    for (size_t i = 0; i < kept.buttons.size(); ++i) {
      const ButtonPlacement &k = kept.buttons[i], &f = fresh.buttons[i];
      EXPECT_TRUE(k.number == f.number && k.x == f.x && k.y == f.y && k.width == f.width && k.height == f.height)
          << "step " << step << ", button " << f.number;
    }
  }
  EXPECT_FALSE(memo.buttons.empty());
}

}  // namespace
}  // namespace tallix::check::testing
