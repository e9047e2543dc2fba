// GetPrivateProfileStringA over small files written by each test: the lookup rules, Windows'
// own behaviour where a launcher's file may differ from the ideal, and the buffer contract.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "named_pipe.h"
#include "scratch_directory.h"

namespace {

using tallix::win32::testing::ScratchDirectory;

// The answer to one lookup: the copied text (up to the first zero) and the return value.
struct Answer {
  std::string text;
  DWORD returned;
};

// Needs a size of at least 1: the text is read up to a zero that the call must have written,
// because the buffer is filled with '#' and a size of 0 writes nothing. The zero-size check and
// the list checks therefore call the API directly.
Answer Lookup(const std::string& file, const char* section, const char* key, const char* fallback = "",
              DWORD size = 99) {
  std::vector<char> buffer(size + 1, '#');
  DWORD returned = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, file.c_str());
  return {std::string(buffer.data()), returned};
}

struct LookupCase {
  const char* name;
  // A std::string because some contents hold a zero byte, at which a C string would end.
  std::string content;
  const char* section;
  const char* key;
  const char* expected;  // with "<default>" as the default value
};

TEST(PrivateProfileLookup, FindsValuesAsWindowsDoes) {
  // Names match in any letter case, but just the first matching section is searched: with [A] and
  // [a] both present, k comes from [A]. Quotes are removed as a matching pair around the value, so
  // a lone quote character stays. The explicit length 17 carries the contents past their embedded
  // zero.
  const LookupCase cases[] = {
      {"CRLF lines", "[MainSet]\r\nButtonNum=3\r\nExitBtnX=40\r\n", "MainSet", "ExitBtnX", "40"},
      {"LF lines", "[MainSet]\nButtonNum=3\nExitBtnX=40\n", "MainSet", "ExitBtnX", "40"},
      {"CR-only lines", "[MainSet]\rButtonNum=3\rExitBtnX=40", "MainSet", "ExitBtnX", "40"},
      {"no final newline", "[MainSet]\r\nButtonNum=3", "MainSet", "ButtonNum", "3"},
      {"names in lower case", "[mainset]\nbuttonnum=3\n", "MainSet", "ButtonNum", "3"},
      {"asked in lower case", "[MainSet]\nBmpBackgroundPath=pic\\bg.bmp\n", "MainSet", "bmpBackgroundPath", "pic\\bg.bmp"},
      {"blanks around key and value", "[MainSet]\n  ExitBtnX \t=   40  \t\n", "MainSet", "ExitBtnX", "40"},
      {"double quotes", "[MainSet]\nExitBtnX=\"40\"\n", "MainSet", "ExitBtnX", "40"},
      {"single quotes", "[MainSet]\nExitBtnX = '40' \n", "MainSet", "ExitBtnX", "40"},
      {"blanks inside quotes kept", "[A]\nk=\"  a b  \"\n", "A", "k", "  a b  "},
      {"unterminated quote kept", "[A]\nk=\"abc\n", "A", "k", "\"abc"},
      {"mismatched quotes kept", "[A]\nk=\"abc'\n", "A", "k", "\"abc'"},
      {"a lone quote kept", "[A]\nk=\"\n", "A", "k", "\""},
      {"'=' inside the value", "[A]\nk=a=b\n", "A", "k", "a=b"},
      {"empty value is found, not the default", "[A]\nk=\n", "A", "k", ""},
      {"blank and comment lines", "; top\n\n[A]\n;k=9\n   ; k=8\n\nk=1\n", "A", "k", "1"},
      {"first duplicate key wins", "[A]\nk=1\nk=2\n", "A", "k", "1"},
      {"first duplicate section wins", "[A]\nk=1\n[B]\nk=3\n[a]\nk=2\n", "A", "k", "1"},
      {"later duplicate section not searched", "[A]\nk=1\n[A]\nj=2\n", "A", "j", "<default>"},
      {"line without '=' is no key", "[A]\nk\nk=2\n", "A", "k", "2"},
      {"only a line without '='", "[A]\nk\n", "A", "k", "<default>"},
      {"key before any section", "k=1\n[A]\nj=2\n", "A", "k", "<default>"},
      {"key of another section", "[A]\nj=1\n[B]\nk=2\n", "A", "k", "<default>"},
      {"missing section", "[A]\nk=1\n", "B", "k", "<default>"},
      {"zero byte ends the value", std::string("[A]\nk=ab\0cd\nj=2\n", 17), "A", "k", "ab"},
      {"line after a zero byte", std::string("[A]\nk=ab\0cd\nj=2\n", 17), "A", "j", "2"},
      {"Chinese value", "[Button1]\nBntTooltip=\xBF\xAA\xCA\xBC\xB0\xB2\xD7\xB0\n", "Button1", "BntTooltip",
       "\xBF\xAA\xCA\xBC\xB0\xB2\xD7\xB0"},
      // 0x81 0x5D is one character whose second byte is ']'.
      {"section name holding a ']' trail byte", "[\x81\x5D]\nk=1\n", "\x81\x5D", "k", "1"},
      // 0xB0 0x41 and 0xB0 0x61 are two characters differing only in a letter-like trail byte.
      {"trail bytes are not case-folded", "[\xB0\x41]\nk=1\n", "\xB0\x61", "k", "<default>"},
      {"line of 100 KB before the key", "[A]\nlong=" + std::string(100000, 'x') + "\nk=1\n", "A", "k", "1"},
      {"empty file", "", "A", "k", "<default>"},
  };
  ScratchDirectory dir;
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same file, so the answer has to come from the content just written
    // and not from the case before.
    std::string file = dir.Write("Config.ini", c.content);
    // The visible default tells a key with an empty value, which answers an empty text, from a key
    // that is not found.
    EXPECT_EQ(Lookup(file, c.section, c.key, "<default>").text, c.expected);
  }
}

// A launcher edited in Notepad may be saved with a byte-order mark; its values reach the
// program in code page 936 all the same, and the mark does not hide the first section.
TEST(PrivateProfileLookup, ConvertsFilesWithAByteOrderMark) {
  const std::string tooltip936 = "\xBF\xAA\xCA\xBC\xB0\xB2\xD7\xB0";  // 开始安装
  const std::string utf8 = "[MainSet]\r\nBntTooltip=\xE5\xBC\x80\xE5\xA7\x8B\xE5\xAE\x89\xE8\xA3\x85\r\n";
  std::u16string utf16 = u"[MainSet]\r\nBntTooltip=\u5F00\u59CB\u5B89\u88C5\r\n";
  std::string littleEndian("\xFF\xFE", 2), bigEndian("\xFE\xFF", 2);
  // Splits each unit by shifting, so the result does not depend on the host's byte order: U+5F00
  // becomes 00 5F in the little-endian file and 5F 00 in the big-endian one. ASCII characters add
  // zero bytes, which appending single chars keeps.
  for (char16_t unit : utf16) {
    littleEndian += static_cast<char>(unit & 0xFF);
    littleEndian += static_cast<char>(unit >> 8);
    bigEndian += static_cast<char>(unit >> 8);
    bigEndian += static_cast<char>(unit & 0xFF);
  }
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-16LE with mark", littleEndian},
      {"UTF-16BE with mark", bigEndian},
  };
  ScratchDirectory dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = dir.Write("Config.ini", c.content);
    EXPECT_EQ(Lookup(file, "MainSet", "BntTooltip").text, tooltip936);
  }
}

TEST(PrivateProfileLookup, CopiesAsManyBytesAsTheBufferHoldsAndAnswersTheCount) {
  const std::string longValue(120, 'v');
  // The count leaves out the closing zero, so a cut answer returns size - 1: 120 bytes into 99
  // give 98 and the zero. A default loses its trailing blanks and is cut by the same rule.
  const struct {
    const char* name;
    const char* key;
    const char* fallback;
    DWORD size;
    std::string text;
    DWORD returned;
  } cases[] = {
      {"fits", "short", "", 99, "abc", 3},
      {"120 bytes into 99", "long", "", 99, longValue.substr(0, 98), 98},
      {"cut to size - 1", "short", "", 3, "ab", 2},
      {"room for the terminator only", "short", "", 1, "", 0},
      {"default without its trailing blanks", "missing", "dflt  \t", 99, "dflt", 4},
      {"null default is empty", "missing", nullptr, 99, "", 0},
      {"default cut too", "missing", "default", 4, "def", 3},
  };
  ScratchDirectory dir;
  std::string file = dir.Write("Config.ini", "[A]\nshort=abc\nlong=" + longValue + "\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer = Lookup(file, "A", c.key, c.fallback, c.size);
    EXPECT_EQ(answer.text, c.text);
    EXPECT_EQ(answer.returned, c.returned);
  }

  // A size of 0 has no room even for the terminator, so the call may not write at all; the
  // surviving letters show that.
  char untouched[4] = "xyz";
  EXPECT_EQ(GetPrivateProfileStringA("A", "short", "", untouched, 0, file.c_str()), 0u);
  EXPECT_STREQ(untouched, "xyz");
}

TEST(PrivateProfileLookup, AnUnreadableFileGivesTheDefault) {
  ScratchDirectory dir;
  dir.MakeDirectory("folder.ini");
  std::string binary;
  // A fixed formula gives the same bytes on each run: i = 1 gives 989, cut to 0xDD. The largest
  // product, 4095 * 7919, still fits an int.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) >> 3);
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"missing file", dir.WindowsPath("absent.ini")},
      {"a folder", dir.WindowsPath("folder.ini")},
      {"binary content", dir.Write("binary.ini", binary)},
      {"missing folder on the way", dir.WindowsPath("no\\such\\Config.ini")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lookup(c.file, "MainSet", "ButtonNum", "<default>").text, "<default>");
  }
  // The reset makes sure that the error code comes from this lookup and not from the rows above,
  // one of which also asked for absent.ini. The answer itself is dropped.
  SetLastError(0);
  Lookup(dir.WindowsPath("absent.ini"), "MainSet", "ButtonNum");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(PrivateProfileLookup, APipeInPlaceOfTheFileGivesTheDefaultWithoutWaiting) {
  ScratchDirectory dir;
  tallix::testing::NamedPipe pipe(dir.NativePath("Config.ini"));
  ASSERT_TRUE(pipe.made());
  const std::string file = dir.WindowsPath("Config.ini");
  Answer text;
  UINT number = 0;
  // Opening a named pipe for reading normally blocks until a writer appears. The results are
  // captured by reference so that they can be checked after the call.
  EXPECT_TRUE(pipe.ReturnsWithoutWaiting([&] {
    text = Lookup(file, "MainSet", "BmpBackgroundPath", "<default>");
    number = GetPrivateProfileIntA("MainSet", "ButtonNum", 7, file.c_str());
  }));
  EXPECT_EQ(text.text, "<default>");
  EXPECT_EQ(number, 7u);
}

TEST(PrivateProfileLookup, SeesAnEditAtTheNextCall) {
  ScratchDirectory dir;
  std::string file = dir.Write("Config.ini", "[MainSet]\nBmpBackgroundPath=pic\\one.bmp\n");
  EXPECT_EQ(Lookup(file, "MainSet", "bmpBackgroundPath").text, "pic\\one.bmp");
  // Has the same length as the first content and is written soon after it, so a cached copy judged
  // by file size or a coarse time stamp would still answer one.bmp.
  dir.Write("Config.ini", "[MainSet]\nBmpBackgroundPath=pic\\two.bmp\n");
  EXPECT_EQ(Lookup(file, "MainSet", "bmpBackgroundPath").text, "pic\\two.bmp");
}

TEST(PrivateProfileLookup, FindsTheFileThroughACaseInsensitivePath) {
  ScratchDirectory dir;
  dir.Write("disc/config.ini", "[A]\nk=1\n");
  // Folder and file name both differ in case from what was written, so matching the last component
  // alone would not be enough.
  EXPECT_EQ(Lookup(dir.WindowsPath("DISC\\Config.INI"), "A", "k").text, "1");
}

// With a null section or key the answer is a list of names, each ending in a zero, the list
// in a second zero; a list that does not fit is cut and closed with two zeros.
TEST(PrivateProfileLookup, ListsSectionsAndKeys) {
  ScratchDirectory dir;
  std::string file = dir.Write("Config.ini", "[MainSet]\nButtonNum=2\nExitBtnX=1\n[Button1]\nk=v\n[mainset]\nj=1\n");
  // The returned count includes the zero after each name but not the one closing the list: 7 + 1 +
  // 7 + 1 is 16 for the sections, 9 + 1 + 8 + 1 is 19 for the keys. A cut list returns size - 2,
  // so 10 bytes hold MainSet, its zero and two more. The second mainset section adds neither its
  // name nor its key j.
  const struct {
    const char* name;
    const char* section;
    DWORD size;
    std::string list;  // every byte of the answer up to and including the closing zero
    DWORD returned;
  } cases[] = {
      {"sections, each once", nullptr, 64, std::string("MainSet\0Button1\0\0", 17), 16},
      {"keys of the first such section", "MAINSET", 64, std::string("ButtonNum\0ExitBtnX\0\0", 20), 19},
      {"keys of a missing section", "Nowhere", 64, std::string("\0", 1), 0},
      {"sections cut to fit", nullptr, 10, std::string("MainSet\0\0\0", 10), 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled with '#' so that the zeros compared below must have been written by the call.
    std::vector<char> buffer(c.size, '#');
    DWORD returned = GetPrivateProfileStringA(c.section, nullptr, "", buffer.data(), c.size, file.c_str());
    EXPECT_EQ(returned, c.returned);
    // Compares a fixed number of bytes, since reading up to a zero would stop after the first
    // name.
    EXPECT_EQ(std::string(buffer.data(), c.list.size()), c.list);
  }
}

}  // namespace
