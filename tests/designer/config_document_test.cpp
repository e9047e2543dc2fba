// The lossless Config.ini document as a table of files: the file before, one change, and the
// file after, byte for byte. A refused change leaves the file as it was.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "config_document.h"

namespace tallix::designer {
namespace {

// UTF-16 bytes with their mark, from UTF-16 text written in the test.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  // The mark is U+FEFF written in the order asked for, so the parser can tell the two orders apart
  // by the first two bytes. It is always added: no row gets UTF-16 without its mark from here.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // The loop goes by 16-bit units, not characters. An emoji such as U+1F600 is two units, D83D and
  // DE00; the bytes are swapped inside a unit but the units keep their order, so little-endian
  // gives 3D D8 00 DE.
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // Bytes are appended one at a time, so the zero half of an ASCII letter is kept: '[' becomes
    // 00 5B in big-endian and 5B 00 in little-endian. Building the text from a C string would stop
    // at the first such zero.
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

using Change = std::function<std::optional<EditRefusal>(ConfigDocument&)>;

// The change runs later, when the loop reaches its row. The closure copies the value but holds
// section and key as bare pointers, so pass literals or text that outlives the table. A
// std::string value also lets a row carry a zero character or bytes that are not UTF-8.
Change SetValue(const char* section, const char* key, std::string value) {
  // The answer of Set is handed on as it is, so the same helper serves the rows that must succeed
  // and those that must be refused.
  return [=](ConfigDocument& document) { return document.Set(section, key, value); };
}

// The count is the number of buttons before the deletion. With DeleteButton(2, 4), Button3 and
// Button4 become 2 and 3 and ButtonNum becomes 3, while a Button5 section lies past the count and
// keeps its name.
Change DeleteButton(int number, int count) {
  return [=](ConfigDocument& document) {
    document.DeleteButton(number, count);
    // An empty optional gives this lambda the return type that Change needs. For these rows the
    // check for a refusal therefore passes by itself, and the comparison of bytes is what judges
    // the result.
    return std::optional<EditRefusal>();
  };
}

// Both positions count from 1. The sections stay where they are in the file and their headers take
// new numbers: MoveButton(1, 3, 3) turns Button1 into Button3, Button2 into Button1 and Button3
// into Button2, so the headers then read 3, 1, 2 from top to bottom.
Change MoveButton(int from, int to, int count) {
  return [=](ConfigDocument& document) {
    document.MoveButton(from, to, count);
    return std::optional<EditRefusal>();
  };
}

// "安装" in code page 936, and a tooltip that needs both bytes of every character.
const std::string kInstallCp936 = "\xB0\xB2\xD7\xB0";

TEST(ConfigDocument, ChangesOnlyWhatIsEdited) {
  struct Case {
    const char* name;
    // A std::string rather than a C string, because the UTF-16 rows are full of zero bytes.
    std::string before;
    // A std::function, so a row can hold either what the helpers above return or a lambda of its
    // own, as the rows that add a section with several keys do.
    Change change;
    std::string after;
  };
  // Expected texts are written out whole, so a row also shows what must not move. In the row with
  // the stray byte, the mark and four units make 10 bytes and 'x' is the 11th; the new key has to
  // go in before it, or later units would be split at the wrong byte.
  const Case cases[] = {
      {"comment, unknown key and spacing around '=' kept; quotes kept around the new value",
       "; menu of the disc\r\n[MainSet]\r\nVendor = ours\r\nExitBtnX  =  \"40\"  \r\nExitBtnY=7\r\n",
       SetValue("MainSet", "ExitBtnX", "55"),
       "; menu of the disc\r\n[MainSet]\r\nVendor = ours\r\nExitBtnX  =  \"55\"  \r\nExitBtnY=7\r\n"},
      {"names matched ignoring case; the written spelling stays", "[mainset]\nbuttonnum = 3\n",
       SetValue("MainSet", "ButtonNum", "4"), "[mainset]\nbuttonnum = 4\n"},
      {"the first section and first key of a name are the ones read, so the ones written",
       "[A]\nk=1\nk=2\n[a]\nk=3\n", SetValue("A", "K", "9"), "[A]\nk=9\nk=2\n[a]\nk=3\n"},
      {"an empty value filled after the blanks that follow '='", "[A]\nk = \nj=\n", SetValue("A", "k", "v"),
       "[A]\nk = v\nj=\n"},
      {"a value the lookup would trim or unquote is written in quotes", "[A]\nk=1\n", SetValue("A", "k", " hi "),
       "[A]\nk=\" hi \"\n"},
      {"a value in quotes of its own keeps them", "[A]\nk=1\n", SetValue("A", "k", "'x'"), "[A]\nk=\"'x'\"\n"},
      {"a missing key goes after the section's last key, before what closes it",
       "[A]\nk=1\n; about B\n\n[B]\nk=2\n", SetValue("A", "j", "5"), "[A]\nk=1\nj=5\n; about B\n\n[B]\nk=2\n"},
      {"a missing key in a section without keys goes under its header", "[A]\n\n[B]\n", SetValue("A", "j", "5"),
       "[A]\nj=5\n\n[B]\n"},
      {"keys before the first header belong to no section", "k=1\n[A]\n", SetValue("A", "k", "2"), "k=1\n[A]\nk=2\n"},
      {"a missing section goes at the end, with the file's line ending", "[A]\r\nk=1\r\n", SetValue("B", "j", "2"),
       "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n"},
      {"a file ending in a blank line gets no second one", "[A]\nk=1\n\n", SetValue("B", "j", "2"),
       "[A]\nk=1\n\n[B]\nj=2\n"},
      {"a last line without its line break gets one before a new section", "[A]\nk=1", SetValue("B", "j", "2"),
       "[A]\nk=1\n\n[B]\nj=2\n"},
      {"a last line without its line break gets one before a new key", "[A]\nk=1", SetValue("A", "j", "2"),
       "[A]\nk=1\nj=2\n"},
      {"CR alone kept", "[A]\rk=1\r", SetValue("A", "j", "2"), "[A]\rk=1\rj=2\r"},
      {"the first line break sets the style", "[A]\nk=1\r\n", SetValue("B", "j", "2"), "[A]\nk=1\r\n\n[B]\nj=2\n"},
      {"an empty file gets the platform's line ending", "", SetValue("MainSet", "ButtonNum", "1"),
       "[MainSet]\r\nButtonNum=1\r\n"},
      {"code page 936 value written in code page 936", "[Button1]\r\nBntTooltip=old\r\n",
       SetValue("Button1", "BntTooltip", "安装"), "[Button1]\r\nBntTooltip=" + kInstallCp936 + "\r\n"},
      {"a section named in code page 936 found by its UTF-8 name", "[\xB0\xB2\xD7\xB0]\nk=1\n",
       SetValue("安装", "k", "2"), "[\xB0\xB2\xD7\xB0]\nk=2\n"},
      {"byte-order-marked UTF-8 stays so", "\xEF\xBB\xBF[A]\nk=1\n", SetValue("A", "k", "安装😀"),
       "\xEF\xBB\xBF[A]\nk=安装😀\n"},
      {"byte-order-marked UTF-16LE stays so", Utf16(u"[A]\r\nk=1\r\n", false), SetValue("A", "k", "安装😀"),
       Utf16(u"[A]\r\nk=安装😀\r\n", false)},
      {"byte-order-marked UTF-16BE stays so, new section too", Utf16(u"[A]\nk=1\n", true),
       SetValue("B", "j", "安装"), Utf16(u"[A]\nk=1\n\n[B]\nj=安装\n", true)},
      {"a stray last byte of UTF-16 stays last", Utf16(u"[A]\n", false) + "x", SetValue("A", "k", "1"),
       Utf16(u"[A]\nk=1\n", false) + "x"},

      {"deleting a button: its section goes whole, later headers renumbered with their spelling, ButtonNum set",
       "[MainSet]\r\nButtonNum=\"4\"\r\n\r\n[Button1]\r\nx=1\r\n\r\n[Button2]\r\nx=2\r\n\r\n[ button3 ]\r\nx=3\r\n"
       "; last\r\n[BUTTON4]\r\nx=4\r\n[Button5]\r\nx=5\r\n",
       DeleteButton(2, 4),
       "[MainSet]\r\nButtonNum=\"3\"\r\n\r\n[Button1]\r\nx=1\r\n\r\n[ button2 ]\r\nx=3\r\n"
       "; last\r\n[BUTTON3]\r\nx=4\r\n[Button5]\r\nx=5\r\n"},
      {"deleting a button takes the later copy of its section too, which would otherwise be read",
       "[MainSet]\nButtonNum=2\n[Button1]\nx=1\n[Button2]\nx=2\n[Button1]\nx=9\n", DeleteButton(1, 2),
       "[MainSet]\nButtonNum=1\n[Button1]\nx=2\n"},
      {"deleting the last button; a section not named as the launcher names it stays",
       "[MainSet]\nButtonNum=2\n[Button1]\n[Button02]\n[Button2]\nx=2", DeleteButton(2, 2),
       "[MainSet]\nButtonNum=1\n[Button1]\n[Button02]\n"},
      {"deleting a button whose section is missing still renumbers", "[MainSet]\nButtonNum=3\n[Button3]\nx=3\n",
       DeleteButton(2, 3), "[MainSet]\nButtonNum=2\n[Button2]\nx=3\n"},
      {"deleting in a UTF-16 file", Utf16(u"[MainSet]\nButtonNum=2\n[Button1]\n[Button2]\nx=2\n", false),
       DeleteButton(1, 2), Utf16(u"[MainSet]\nButtonNum=1\n[Button1]\nx=2\n", false)},
      {"a number outside the buttons changes nothing", "[MainSet]\nButtonNum=2\n[Button3]\n", DeleteButton(3, 2),
       "[MainSet]\nButtonNum=2\n[Button3]\n"},

      {"to the front: the button takes number 1, those before it one number up, spellings and the rest kept",
       "; menu\r\n[MainSet]\r\nButtonNum=3\r\n\r\n[Button1]\r\nx=1\r\n\r\n[ button2 ] ; two\r\nx=2\r\n"
       "[BUTTON3]\r\nx=3\r\n[Button4]\r\nx=4\r\n",
       MoveButton(3, 1, 3),
       "; menu\r\n[MainSet]\r\nButtonNum=3\r\n\r\n[Button2]\r\nx=1\r\n\r\n[ button3 ] ; two\r\nx=2\r\n"
       "[BUTTON1]\r\nx=3\r\n[Button4]\r\nx=4\r\n"},
      {"to the back: those after it one number down", "[Button1]\nx=1\n[Button2]\nx=2\n[Button3]\nx=3\n",
       MoveButton(1, 3, 3), "[Button3]\nx=1\n[Button1]\nx=2\n[Button2]\nx=3\n"},
      {"one step: two buttons swap; a copy the lookup never reaches follows its first",
       "[Button1]\nx=1\n[Button2]\nx=2\n[Button3]\nx=3\n[button2]\nx=9\n", MoveButton(2, 3, 3),
       "[Button1]\nx=1\n[Button3]\nx=2\n[Button2]\nx=3\n[button3]\nx=9\n"},
      {"a button without a section still moves the others", "[Button2]\nx=2\n[Button3]\nx=3\n", MoveButton(1, 3, 3),
       "[Button1]\nx=2\n[Button2]\nx=3\n"},
      {"sections not named as the launcher names them, or past its buttons, stay",
       "[Button01]\n[Button1]\nx=1\n[Button2]\nx=2\n[Button3]\n", MoveButton(2, 1, 2),
       "[Button01]\n[Button2]\nx=1\n[Button1]\nx=2\n[Button3]\n"},
      {"in a UTF-16 file, with numbers of two digits", Utf16(u"[Button9]\nx=9\n[Button10]\nx=10\n", true),
       MoveButton(10, 9, 10), Utf16(u"[Button10]\nx=9\n[Button9]\nx=10\n", true)},
      {"a number outside the buttons, or no move, changes nothing", "[Button1]\n[Button2]\n", MoveButton(3, 1, 2),
       "[Button1]\n[Button2]\n"},

      {"a section added after the last one", "[MainSet]\nButtonNum=1\n",
       [](ConfigDocument& d) { return d.AddSection("Button2", {{"BntTooltip", "安装"}, {"ButtonX", "10"}}); },
       "[MainSet]\nButtonNum=1\n\n[Button2]\nBntTooltip=" + kInstallCp936 + "\nButtonX=10\n"},
      {"adding a section the file has already sets its keys there", "[Button2]\nButtonX=1\nold=1\n\n[B]\n",
       [](ConfigDocument& d) { return d.AddSection("button2", {{"ButtonX", "10"}, {"ButtonY", "20"}}); },
       "[Button2]\nButtonX=10\nold=1\nButtonY=20\n\n[B]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh document for the row, so no edit carries over into the next one.
    ConfigDocument document = ConfigDocument::Parse(c.before);
    // Checked before the change, so that a loss in reading or writing back is not mistaken for a
    // fault of the edit.
    EXPECT_EQ(document.Serialize(), c.before);
    const std::optional<EditRefusal> refusal = c.change(document);
    // The message is read only if the expectation fails, which is when a refusal exists; on
    // success the streamed part is not evaluated and the empty optional is not dereferenced.
    EXPECT_FALSE(refusal.has_value()) << refusal->message;
    EXPECT_EQ(document.Serialize(), c.after);
  }
}

TEST(ConfigDocument, RefusesWhatTheFileCannotHoldAndChangesNothing) {
  struct Case {
    const char* name;
    std::string before;
    Change change;
    // A part of the message, not its full wording: the offending character or name, or a word for
    // the reason. Rewording a message is fine as long as this part stays in it.
    const char* messagePart;
  };
  // It has no byte order mark, so it is treated as code page 936, which is why the Hangul and
  // emoji rows are refused here.
  const std::string file = "[A]\r\nk=1\r\n";
  // In the two rows that add a section, the first key could be written and the second could not.
  // An edit that wrote keys as it went would leave k=1 in a new [B], or k=2 in [A], so all values
  // must be checked before the first is written. The row with a zero character gives the length 3,
  // since the literal alone would end after 'a'.
  const Case cases[] = {
      {"an emoji in code page 936", file, SetValue("A", "k", "ok 😀"), "😀"},
      {"Hangul in code page 936", file, SetValue("A", "k", "한"), "한"},
      {"in a new section too", file, SetValue("B", "k", "한"), "한"},
      {"in a new key too", file, SetValue("A", "j", "한"), "한"},
      {"a line break", file, SetValue("A", "k", "one\ntwo"), "line break"},
      {"a carriage return", Utf16(u"[A]\nk=1\n", false), SetValue("A", "k", "one\rtwo"), "line break"},
      {"a zero character", file, SetValue("A", "k", std::string("a\0b", 3)), "zero"},
      {"bytes that are not UTF-8", file, SetValue("A", "k", "\xFF"), "UTF-8"},
      {"a key that would end at '='", file, SetValue("A", "a=b", "1"), "a=b"},
      {"a section name that would end at ']'", file, SetValue("A]", "k", "1"), "A]"},
      {"one key of a new section that cannot be held refuses the section",
       file, [](ConfigDocument& d) { return d.AddSection("B", {{"k", "1"}, {"j", "한"}}); }, "한"},
      {"one key of an existing section that cannot be held refuses them all",
       file, [](ConfigDocument& d) { return d.AddSection("a", {{"k", "2"}, {"j", "한"}}); }, "한"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigDocument document = ConfigDocument::Parse(c.before);
    const std::optional<EditRefusal> refusal = c.change(document);
    // An assertion, not an expectation, because the next line dereferences the refusal. A row that
    // is wrongly accepted ends the test there, and the rows after it do not run.
    ASSERT_TRUE(refusal.has_value());
    EXPECT_NE(refusal->message.find(c.messagePart), std::string::npos) << refusal->message;
    // Refusal is all or nothing: the bytes must equal the file before the change, with no
    // half-made section or key left behind.
    EXPECT_EQ(document.Serialize(), c.before);
  }
}

TEST(ConfigDocument, GetFollowsTheLaunchersLookup) {
  struct Case {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    // No value means the lookup found no such key, which is different from a key whose value is
    // empty.
    std::optional<std::string> value;
  };
  // In the row where the first section wins, [A] has only x and the later [a] has k=2; the answer
  // is none, so the lookup does not go on to the second section. The row with a zero gives its
  // length, 12, so that "cd" after the zero is really in the file and has to be left out by the
  // lookup.
  const Case cases[] = {
      {"names in any case", "[mainset]\nbuttonnum=3\n", "MainSet", "ButtonNum", "3"},
      {"blanks and one pair of quotes dropped", "[A]\n  k =  \" v \"  \n", "A", "k", " v "},
      {"single quotes too, but not a mismatched pair", "[A]\nk='v'\nj='v\"\n", "A", "j", "'v\""},
      {"first section wins", "[A]\nx=1\n[a]\nk=2\n", "A", "k", std::nullopt},
      {"first key wins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
      {"comments and lines without '=' are no keys", "[A]\n;k=1\nk\n", "A", "k", std::nullopt},
      {"a header without its ']' still opens a section", "[A\nk=1\n", "A", "k", "1"},
      {"a zero ends the value", std::string("[A]\nk=ab\0cd\n", 12), "A", "k", "ab"},
      {"missing section", "[A]\nk=1\n", "B", "k", std::nullopt},
      {"code page 936 read as UTF-8", "[A]\nk=" + kInstallCp936 + "\n", "A", "k", "安装"},
      {"']' as the second byte of a character stays in the name", "[\x81]x]\nk=1\n", "\xE4\xB9\x9Ax", "k", "1"},
      {"a byte that is no character shows as U+FFFD", "[A]\nk=\xFFz\n", "A", "k", "\xEF\xBF\xBDz"},
      {"UTF-16", Utf16(u"[主]\r\nk = \"安装\"\r\n", false), "主", "K", "安装"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConfigDocument::Parse(c.file).Get(c.section, c.key), c.value);
  }
}

TEST(ConfigDocument, ReadsBackWhatWasSetAndKnowsItsEncoding) {
  // The first file already has the key, in quotes; the other three have just the header, so there
  // the first Set adds the key and the later ones replace it.
  const struct {
    std::string file;
    FileEncoding encoding;
  } files[] = {
      {"[MainSet]\r\nBntTooltip = \"old\"\r\n", FileEncoding::kCp936},
      {"\xEF\xBB\xBF[MainSet]\n", FileEncoding::kUtf8Bom},
      {Utf16(u"[MainSet]\n", false), FileEncoding::kUtf16LeBom},
      {Utf16(u"[MainSet]\n", true), FileEncoding::kUtf16BeBom},
  };
  for (const auto& f : files) {
    ConfigDocument document = ConfigDocument::Parse(f.file);
    EXPECT_EQ(document.encoding(), f.encoding);
    // The values go one after another into the same document, so each Set works on the text the
    // one before left. The padded and the quoted value would lose their blanks or quotes on
    // reading if they were written bare.
    for (const char* value : {"安装程序", "", " padded ", "\"quoted\"", "pic\\bg.bmp"}) {
      SCOPED_TRACE(value);
      // If Set were refused, the two reads below would just compare the previous value, so the
      // test stops here instead.
      ASSERT_FALSE(document.Set("MainSet", "BntTooltip", value).has_value());
      // Get must give back an actual value: for the empty text, a key that is missing would fail,
      // since an empty optional equals no string.
      EXPECT_EQ(document.Get("mainset", "bnttooltip"), value);
      // Read again from the serialised bytes, to show that the value survives in the file's own
      // encoding and not just in the document in memory.
      EXPECT_EQ(ConfigDocument::Parse(document.Serialize()).Get("MainSet", "BntTooltip"), value);
    }
  }
}

}  // namespace
}  // namespace tallix::designer
