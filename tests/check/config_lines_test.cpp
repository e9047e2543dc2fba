// The line scanner finds what the profile lookup finds, and says on which line.
#include <gtest/gtest.h>

#include "config_lines.h"

namespace tallix::check {
namespace {

// Small texts are scanned with ConfigLines::Scan, and the result is asked for a key's value and
// for the line to report. The first test covers the lookup rules and the second how repeated
// sections are marked. Each text is scanned on its own.
TEST(ConfigLines, FindsTheFirstSectionAndKeyOfANameOnTheirLines) {
  struct Case {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    // The key's line if it is found, otherwise its section's line, or 0 when the section is
    // missing too.
    int line;           // LineOf
    const char* value;  // of the key; null when the key is missing
  };
  const Case cases[] = {
      {"plain", "[MainSet]\nButtonNum=3\n", "MainSet", "ButtonNum", 2, "3"},
      {"case ignored", "[mainset]\r\nbuttonnum = 3\r\n", "MainSet", "ButtonNum", 2, "3"},
      {"CR LF is one line break, a lone CR another", "; a\r\n\r[MainSet]\r\nButtonNum=1\n", "MainSet", "ButtonNum", 4, "1"},
      {"first key wins", "[A]\nk=1\nk=2\n", "A", "k", 2, "1"},
      {"first section wins", "[A]\nx=1\n[B]\n[A]\nk=2\n", "A", "k", 1, nullptr},
      {"quotes and blanks dropped", "[A]\n  k =  \" v \"  \n", "A", "k", 2, " v "},
      {"comment and lines without '=' ignored", "[A]\n;k=1\nk\nk=2\n", "A", "k", 4, "2"},
      {"missing section points nowhere", "[A]\nk=1\n", "B", "k", 0, nullptr},
      {"missing key points at its section", "\n[A]\nj=1\n", "A", "k", 2, nullptr},
      {"']' as a trail byte stays in the name", std::string("[\x81]x]\nk=1\n"), "\x81]x", "k", 2, "1"},
      {"a zero byte ends the value", std::string("[A]\nk=ab\0cd\n", 12), "A", "k", 2, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ConfigLines lines = ConfigLines::Scan(c.text);
    EXPECT_EQ(lines.LineOf(c.section, c.key), c.line);
    const ConfigEntry* entry = lines.FindKey(c.section, c.key);
    if (c.value == nullptr) {
      EXPECT_EQ(entry, nullptr);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->value, c.value);
    }
  }
}

TEST(ConfigLines, MarksLaterSectionsOfANameAsShadowed) {
  // [a] repeats [A] with case ignored, and the final line break does not start a fourth line.
  const ConfigLines lines = ConfigLines::Scan("[A]\n[B]\n[a]\n");
  ASSERT_EQ(lines.sections().size(), 3u);
  EXPECT_FALSE(lines.sections()[0].shadowed);
  EXPECT_FALSE(lines.sections()[1].shadowed);
  EXPECT_TRUE(lines.sections()[2].shadowed);
  EXPECT_EQ(lines.line_count(), 3);
}

}  // namespace
}  // namespace tallix::check
