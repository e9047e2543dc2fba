// The paths the page sends, as the launcher would resolve them on the disc: what stays inside
// is taken, whatever leads out is refused; and the files the page may pick from.
#include "disc_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "test_disc.h"

namespace tallix::designer::testing {
namespace {

class DiscWithLinks {
 public:
  DiscWithLinks() {
    disc.Build();
    disc.WriteFile("pic/Extra.bmp", "BM");
    disc.WriteFile("Inside/readme.txt", "in");
    Link("/etc", "out");                  // a folder outside
    Link("/etc/hostname", "host.bmp");     // a file outside
    Link("pic", "pictures");               // a folder inside
    Link("/nowhere/at/all", "dangling");   // leads nowhere, yet
    Link("loop", "loop");                  // round in a circle
    disc.WriteFile("LOWER/x.sh", "in");
    Link("/etc", "lower");                 // what "LOWER" becomes once a target is lower-cased
    std::string error;
    paths = DiscPaths::Open(disc.root(), &error);
  }
  void Link(const char* to, const char* name) { EXPECT_EQ(symlink(to, (disc.root() + "/" + name).c_str()), 0); }

  check::testing::TestDisc disc;
  std::optional<DiscPaths> paths;
};

TEST(DiscPaths, KeepsEveryPathInsideTheDisc) {
  DiscWithLinks fixture;
  ASSERT_TRUE(fixture.paths);
  const struct {
    const char* value;
    bool taken;
  } cases[] = {
      {"", true},
      {"pic\\bg.bmp", true},
      {"PIC\\BG.BMP", true},              // found as the launcher finds it, ignoring case
      {"pic/bg.bmp", true},
      {"  pic\\bg.bmp  ", true},          // the blanks the lookup drops
      {"pic\\new.bmp", true},             // not there yet, but inside
      {"new\\folder\\new.bmp", true},
      {"pictures\\bg.bmp", true},         // a link that stays inside
      {".\\pic\\bg.bmp", true},
      {"Inside", true},
      {"..\\..\\etc\\passwd", false},
      {"pic\\..\\..\\x.bmp", false},
      {"pic\\..\\bg.bmp", false},         // back inside, but no climbing at all
      {"pic\\. .\\x", false},             // Windows drops the blank: ".."
      {"...\\x", false},
      {"\\etc\\passwd", false},
      {"/etc/passwd", false},
      {" /etc/passwd", false},
      {"C:\\Windows\\win.ini", false},
      {"c:x.bmp", false},
      {"pic\\bg.bmp:stream", false},
      {"\\\\server\\share\\x.bmp", false},
      {"out\\passwd", false},
      {"OUT\\passwd", false},
      {"host.bmp", false},
      {"out", false},
      {"dangling", false},
      {"dangling\\x", false},
      {"loop", false},
      {"LOWER\\x.sh", false},             // as written it is inside; lower-cased, the link
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<check::Phrase> why = fixture.paths->RefusePath(c.value);
    EXPECT_EQ(!why.has_value(), c.taken) << (why ? why->en : "taken");
  }
}

TEST(DiscPaths, ListsTheFilesThePageMayPickAndNoneOutside) {
  DiscWithLinks fixture;
  ASSERT_TRUE(fixture.paths);
  const std::vector<std::string> bitmaps = fixture.paths->ListFiles(true);
  EXPECT_EQ(bitmaps, (std::vector<std::string>{"pic\\Extra.bmp", "pic\\b1h.bmp", "pic\\b1n.bmp", "pic\\b2h.bmp",
                                               "pic\\b2n.bmp", "pic\\bg.bmp", "pic\\exit1.bmp", "pic\\exit2.bmp"}));
  const std::vector<std::string> all = fixture.paths->ListFiles(false);
  for (const char* expected : {"Config.ini", "Inside\\", "Inside\\readme.txt", "pictures\\", "setup\\setup.sh", "LOWER\\"}) {
    EXPECT_NE(std::find(all.begin(), all.end(), expected), all.end()) << expected;
  }
  for (const char* outside : {"out\\", "host.bmp", "dangling", "loop", "lower\\", "pictures\\bg.bmp"}) {
    EXPECT_EQ(std::find(all.begin(), all.end(), outside), all.end()) << outside;
  }
}

}  // namespace
}  // namespace tallix::designer::testing
