// CString: code page 936 aware searching, clamped substrings, formatting and the buffer protocol.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <string.h>

namespace {

// "配置\文件" style paths: 0xC5 0xE4 is one character, and 0xD7 0x5C is a character whose second
// byte is the backslash.
const char kTrailBackslash[] = "C:\\disc\\\xD7\x5C.exe";  // folder "disc", file "<char>.exe"

TEST(CStringSearch, StepsOverDoubleByteCharacters) {
  struct Case {
    const char* text;
    char ch;
    int find;
    int reverseFind;
  } cases[] = {
      {"a\\b\\c", '\\', 1, 3},
      {kTrailBackslash, '\\', 2, 7},          // the 0x5C at 10 is a trail byte
      {"\xD7\x5C", '\\', -1, -1},              // only a trail byte matches
      {"\xC5\xE4" "A", 'A', 2, 2},
      {"\xC5\x41", 'A', -1, -1},                // 0x41 as a trail byte
      {"", 'x', -1, -1},
      {"abc\xC5", '\xC5', 3, 3},                // a lone lead byte at the end is a character of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CString s(c.text);
    EXPECT_EQ(s.Find(c.ch), c.find);
    EXPECT_EQ(s.ReverseFind(c.ch), c.reverseFind);
  }
  EXPECT_EQ(CString("\xC5\x5C\\").Find("\\"), 2);
  EXPECT_EQ(CString("ab\xC5\x61" "a").Find("a", 1), 4);
}

TEST(CStringSearch, ProgramDirectoryIdiom) {
  // The launcher cuts the module path after its last backslash.
  const CString path(kTrailBackslash);
  EXPECT_STREQ(path.Left(path.ReverseFind('\\') + 1), "C:\\disc\\");
}

TEST(CStringSubstrings, ClampToTheString) {
  const CString s("abcdef");
  struct Case {
    CString actual;
    const char* expected;
  } cases[] = {
      {s.Left(2), "ab"},     {s.Left(0), ""},       {s.Left(-3), ""},     {s.Left(99), "abcdef"},
      {s.Mid(2), "cdef"},    {s.Mid(2, 2), "cd"},   {s.Mid(-1, 2), "ab"}, {s.Mid(4, 99), "ef"},
      {s.Mid(99), ""},       {s.Mid(1, -1), ""},    {s.Right(2), "ef"},   {s.Right(99), "abcdef"},
      {s.Right(-1), ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.actual, c.expected);
}

TEST(CStringBuilding, ConcatenationAndFormat) {
  CString dir("C:\\disc\\");
  CString path = dir + "bg.bmp";
  EXPECT_STREQ(path, "C:\\disc\\bg.bmp");
  path += '!';
  path += CString("?");
  EXPECT_STREQ(path, "C:\\disc\\bg.bmp!?");
  EXPECT_STREQ("x" + CString("y") + 'z', "xyz");
  EXPECT_STREQ(CString(static_cast<LPCSTR>(NULL)), "");

  CString s;
  s.Format("%s%d-%04X", "Button", 3, 0xBEEF);
  EXPECT_STREQ(s, "Button3-BEEF");
  // Longer than any small internal buffer.
  s.Format("%0300d", 7);
  EXPECT_EQ(s.GetLength(), 300);
  EXPECT_EQ(s[299], '7');
  CString& same = s;
  s = same;  // self-assignment keeps the text
  EXPECT_EQ(s.GetLength(), 300);
  s = static_cast<LPCSTR>(s) + 290;  // assigning a pointer into itself
  EXPECT_STREQ(s, "0000000007");
}

TEST(CStringBuilding, CaseAndComparison) {
  CString s("Setup\xC5\x41.EXE");
  s.MakeLower();
  EXPECT_STREQ(s, "setup\xC5\x41.exe");  // the trail byte 0x41 is not a letter
  EXPECT_TRUE(CString("abc") == "abc");
  EXPECT_TRUE("abd" > CString("abc"));
  EXPECT_TRUE(CString("ABC") != CString("abc"));
  EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
  EXPECT_TRUE(CString().IsEmpty());
  EXPECT_EQ(CString("abc")[7], '\0');
}

TEST(CStringBuffer, GetBufferAndRelease) {
  CString s("ab");
  char* buffer = s.GetBuffer(10);
  EXPECT_STREQ(buffer, "ab");
  strcpy(buffer, "written");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 7);
  EXPECT_STREQ(s, "written");

  buffer = s.GetBuffer(0);  // never shorter than the text
  s.ReleaseBuffer(3);
  EXPECT_STREQ(s, "wri");
}

TEST(CStringResources, MissingStringLoadsEmpty) {
  CString s("stale");
  EXPECT_FALSE(s.LoadString(0x7FFF));
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
