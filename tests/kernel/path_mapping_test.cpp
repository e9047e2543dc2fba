// Windows paths (code page 936, backslashes, any letter case) reaching real files, and the
// text conversions underneath.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "kernel/codepage.h"
#include "kernel/path_mapping.h"
#include "kernel/regular_file.h"
#include "scratch_directory.h"

namespace {

using namespace tallix::win32;
using tallix::win32::testing::ScratchDirectory;

TEST(CodePage936, ConvertsAndReplacesWhatCannotBeConverted) {
  // A byte that forms no character becomes U+FFFD and conversion resumes at the next byte: in the
  // last row 0xBF is replaced while 0x01 and z survive. Some literals are split before b because b
  // is a hex digit and would be read as part of the escape.
  const struct {
    const char* name;
    std::string cp936;
    std::string utf8;
  } toUtf8[] = {
      {"ASCII", "pic\\bg.bmp", "pic\\bg.bmp"},
      {"Chinese", "\xBF\xAA\xCA\xBC\xB0\xB2\xD7\xB0", "\xE5\xBC\x80\xE5\xA7\x8B\xE5\xAE\x89\xE8\xA3\x85"},
      {"euro sign of code page 936", "\x80", "\xE2\x82\xAC"},
      {"invalid byte", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"lead byte cut off at the end", "ab\xBF", "ab\xEF\xBF\xBD"},
      {"lead byte before a control character", "\xBF\x01z", "\xEF\xBF\xBD\x01z"},
  };
  for (const auto& c : toUtf8) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cp936ToUtf8(c.cp936), c.utf8);
  }
  // One question mark stands for a whole character that cannot be converted, so the four UTF-8
  // bytes of the emoji become one. The broken 0xC3 does not swallow the parenthesis after it.
  const struct {
    const char* name;
    std::string utf8;
    std::string cp936;
  } toCp936[] = {
      {"Chinese", "\xE9\x80\x80\xE5\x87\xBA", "\xCD\xCB\xB3\xF6"},
      {"character code page 936 lacks", "a\xF0\x9F\x98\x80" "b", "a?b"},
      {"invalid UTF-8", "a\xC3(b", "a?(b"},
  };
  for (const auto& c : toCp936) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCp936(c.utf8), c.cp936);
  }
  // The UTF-16 conversions are held to the same characters and bytes as the Chinese row above.
  EXPECT_EQ(Cp936ToUtf16("\xCD\xCB\xB3\xF6"), u"\u9000\u51FA");
  EXPECT_EQ(Utf16ToCp936(u"\u9000\u51FA"), "\xCD\xCB\xB3\xF6");
}

// A disc authored on Windows names its files in any case; the file system here does not.
TEST(PathMapping, MatchesEachComponentIgnoringCase) {
  ScratchDirectory dir;
  dir.Write("pic/bg.bmp", "");
  dir.Write("Setup/SETUP.EXE", "");
  dir.Write("\xE5\x9B\xBE\xE7\x89\x87/\xE8\x83\x8C\xE6\x99\xAF.bmp", "");  // 图片/背景.bmp
  dir.Write("\xE6\x98\x9E/x", "");                                         // 昞/x, 昞 is 0x95 0x5C
  dir.Write("\xE7\x99\x86", "");                                           // 癆, 0xB0 0x41
  dir.Write("Both/readme.TXT", "");
  dir.Write("Both/README.txt", "");
  const struct {
    const char* name;
    std::string windows;  // below the scratch directory
    std::string native;
  } cases[] = {
      {"exact case", "pic\\bg.bmp", "pic/bg.bmp"},
      {"upper case", "PIC\\BG.BMP", "pic/bg.bmp"},
      {"lower case of upper-case names", "setup\\setup.exe", "Setup/SETUP.EXE"},
      {"Chinese folder, extension in another case", "\xCD\xBC\xC6\xAC\\\xB1\xB3\xBE\xB0.BMP",
       "\xE5\x9B\xBE\xE7\x89\x87/\xE8\x83\x8C\xE6\x99\xAF.bmp"},
      {"a trail byte 0x5C is no separator", "\x95\x5C\\x", "\xE6\x98\x9E/x"},
      {"a letter-like trail byte is not folded", "\xB0\x61", "\xE7\x99\xAE"},
      {"several matches: the first in byte order", "both\\ReadMe.txt", "Both/README.txt"},
      {"missing folder kept as written", "Missing\\BG.BMP", "Missing/BG.BMP"},
      {"missing file kept as written", "pic\\None.bmp", "pic/None.bmp"},
      {"doubled and trailing separators", "PIC\\\\bg.bmp", "pic/bg.bmp"},
      {"trailing separator of a folder", "PIC\\", "pic/"},
      {"forward slashes too", "Pic/Bg.Bmp", "pic/bg.bmp"},
  };
  const std::string root = dir.WindowsPath() + "\\";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MapWindowsPathToNative(root + c.windows), dir.NativePath() + "/" + c.native);
  }
  // Remembered, twice over, the answers are the same.
  const PathLookupMemo memo;
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(MapWindowsPathToNative(root + c.windows), dir.NativePath() + "/" + c.native);
    }
  }
}

// A memo holds what it found while it lives, and only then: a burst of look-ups sees the
// folder as it was when it began.
TEST(PathMapping, AMemoSeesTheFolderAsItWasUntilItEnds) {
  ScratchDirectory dir;
  dir.Write("pic/bg.bmp", "");
  const std::string root = dir.WindowsPath() + "\\";
  {
    const PathLookupMemo memo;
    EXPECT_EQ(MapWindowsPathToNative(root + "PIC\\NEW.BMP"), dir.NativePath() + "/pic/NEW.BMP");
    dir.Write("pic/new.bmp", "");
    {
      const PathLookupMemo inner;  // nested: the outer one's memory
      EXPECT_EQ(MapWindowsPathToNative(root + "PIC\\NEW.BMP"), dir.NativePath() + "/pic/NEW.BMP");
    }
    EXPECT_EQ(MapWindowsPathToNative(root + "PIC\\NEW.BMP"), dir.NativePath() + "/pic/NEW.BMP");
  }
  EXPECT_EQ(MapWindowsPathToNative(root + "PIC\\NEW.BMP"), dir.NativePath() + "/pic/new.bmp");
}

// A file's version too: the burst sees the file as it first looked, the next one anew.
TEST(PathMapping, AMemoSeesAFilesVersionAsItFirstWasUntilItEnds) {
  ScratchDirectory dir;
  dir.Write("pic/bg.bmp", "BM");
  const std::string file = dir.NativePath() + "/pic/bg.bmp";
  std::optional<FileVersion> first;
  {
    const PathLookupMemo memo;
    first = RegularFileVersion(file);
    ASSERT_TRUE(first);
    dir.Write("pic/bg.bmp", "BM and more");
    EXPECT_EQ(RegularFileVersion(file)->size, first->size);
  }
  EXPECT_NE(RegularFileVersion(file)->size, first->size);
  {
    const PathLookupMemo memo;
    // Looked at by the mapping first: the same version as a look of its own gives.
    EXPECT_EQ(MapWindowsPathToNative(dir.WindowsPath("pic/bg.bmp")), file);
    const std::optional<FileVersion> second = RegularFileVersion(file);
    ASSERT_TRUE(second);
    EXPECT_NE(second->size, first->size);
    // Written by this thread and said so: looked at again.
    dir.Write("pic/bg.bmp", "B");
    EXPECT_EQ(RegularFileVersion(file)->size, second->size);
    PathLookupMemo::Forget(file);
    EXPECT_EQ(RegularFileVersion(file)->size, 1);
  }
}

TEST(PathMapping, TurnsHostPathsIntoWindowsPaths) {
  EXPECT_EQ(NativePathToWindows("/media/cdrom/tallix"), "\\media\\cdrom\\tallix");
  EXPECT_EQ(NativePathToWindows("/media/\xE5\x85\x89\xE7\x9B\x98/a"), "\\media\\\xB9\xE2\xC5\xCC\\a");
  // The root maps to the root, while an empty path stays empty and is not taken for it.
  EXPECT_EQ(MapWindowsPathToNative("\\"), "/");
  EXPECT_EQ(MapWindowsPathToNative(""), "");
}

TEST(FileAttributes, TellFilesFoldersAndMissingPathsApart) {
  ScratchDirectory dir;
  dir.Write("pic/bg.bmp", "BM");
  // This value has all bits set, the directory bit included, so failure must be ruled out before
  // that bit is tested.
  const DWORD missing = INVALID_FILE_ATTRIBUTES;
  // The error depends on where the path breaks. If just the last component is missing it is
  // ERROR_FILE_NOT_FOUND; if an earlier one is missing or is a file it is ERROR_PATH_NOT_FOUND.
  const struct {
    const char* name;
    std::string path;
    DWORD directoryBit;  // FILE_ATTRIBUTE_DIRECTORY, 0, or INVALID_FILE_ATTRIBUTES for missing
    DWORD error;
  } cases[] = {
      {"file", dir.WindowsPath("pic/bg.bmp"), 0, 0},
      {"file in another case", dir.WindowsPath("PIC/BG.bmp"), 0, 0},
      {"folder", dir.WindowsPath("pic"), FILE_ATTRIBUTE_DIRECTORY, 0},
      {"folder with trailing backslash", dir.WindowsPath("pic") + "\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"missing file", dir.WindowsPath("pic/none.bmp"), missing, ERROR_FILE_NOT_FOUND},
      {"missing folder", dir.WindowsPath("none/bg.bmp"), missing, ERROR_PATH_NOT_FOUND},
      {"a file used as a folder", dir.WindowsPath("pic/bg.bmp/x"), missing, ERROR_PATH_NOT_FOUND},
      {"empty path", "", missing, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the code left by the row before, which could otherwise pass for this row's answer.
    SetLastError(0);
    DWORD attributes = GetFileAttributesA(c.path.c_str());
    if (c.directoryBit == missing) {
      EXPECT_EQ(attributes, missing);
      EXPECT_EQ(GetLastError(), c.error);
    } else {
      ASSERT_NE(attributes, missing);
      EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, c.directoryBit);
    }
  }
}

}  // namespace
