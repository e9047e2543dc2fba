// The C run-time and kernel helpers whose Windows behaviour differs from the host's.
#include <gtest/gtest.h>
#include <mbstring.h>
#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/c_runtime.h"
#include "kernel/path_mapping.h"

namespace {

// Pins exact results for number parsing, bounded double-byte copying, string comparison, scaling,
// module names and code page conversion. The tests share no state; several walk a table of inputs,
// with SCOPED_TRACE naming the row that failed. Each check of GetLastError starts from a cleared
// code or a different one, so a stale value cannot pass. The module name tests take their expected
// path from ExecutableAsWindowsPath, which does not use the API under test.
TEST(RuntimeAtoi, ConvertsTheLeadingNumberAndSaturates) {
  // Conversion stops at the first character that cannot continue the number: "0x10" gives 0 from
  // its leading '0', and "- 5" gives 0 because a space parts the sign from the digit. One past
  // either limit clamps to that limit instead of wrapping.
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"", 0},
      {"40", 40},
      {"  \t40  ", 40},
      {"\n\v\f\r7", 7},
      {"12px", 12},
      {"-8", -8},
      {"+5", 5},
      {"word", 0},
      {"- 5", 0},
      {"0x10", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tallix::win32::WindowsAtoi(c.text), c.value);
  }
}

// The destination starts filled with 'X' so that every byte written, and every byte not
// written, shows.
TEST(RuntimeMbsnbcpy, NeverCutsADoubleByteCharacterInHalf) {
  const struct {
    const char* name;
    std::string source;
    // Counted in bytes, not characters. With count 3, \xBF\xAA fills two bytes and the lead byte
    // \xCA has no room for its trail byte, so a zero takes the third and the rest stays 'X'.
    size_t count;
    std::string destination;  // all 8 bytes afterwards
  } cases[] = {
      {"count reached: not terminated", "abcdef", 3, std::string("abcXXXXX")},
      {"source ends first: zero-filled up to count", "ab", 5, std::string("ab\0\0\0XXX", 8)},
      {"whole characters", "\xBF\xAA\xCA\xBC", 4, std::string("\xBF\xAA\xCA\xBCXXXX")},
      {"character at the cut dropped", "\xBF\xAA\xCA\xBC", 3, std::string("\xBF\xAA\0XXXXX", 8)},
      {"character at the cut after ASCII", "a\xBF\xAA", 2, std::string("a\0XXXXXX", 8)},
      {"lead byte before the end of the string", "a\xBF", 4, std::string("a\0\0\0XXXX", 8)},
      {"trail byte that looks like '\\'", "\x95\x5Cz", 3, std::string("\x95\x5CzXXXXX")},
      {"count 0", "abc", 0, std::string("XXXXXXXX")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned char destination[8];
    std::memset(destination, 'X', sizeof destination);
    _mbsnbcpy(destination, reinterpret_cast<const unsigned char*>(c.source.c_str()), c.count);
    // Compared by length, since a copy that reaches the count leaves no terminator.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(destination), 8), c.destination);
  }
}

TEST(KernelStrings, CopyCompareAndScaleAsWindowsDoes) {
  char buffer[8];
  // The size includes the terminator, so 3 leaves room for two characters.
  EXPECT_STREQ(lstrcpynA(buffer, "abcdef", 3), "ab");
  EXPECT_STREQ(lstrcpynA(buffer, "abc", 8), "abc");
  EXPECT_EQ(lstrcmpiA("MainSet", "mainset"), 0);
  // Plain byte order would put 'B' (0x42) before 'a' (0x61).
  EXPECT_LT(lstrcmpiA("a", "B"), 0);
  EXPECT_NE(lstrcmpiA("\xB0\x41", "\xB0\x61"), 0);  // two characters, not one in two cases

  // Halves round away from zero: 5*1/2 is 2.5 and gives 3, 7*-1/2 is -3.5 and gives -4. A zero
  // denominator or a result beyond int gives -1, yet INT_MAX*2/2 must succeed, so the product
  // needs more than 32 bits.
  const struct {
    int number, numerator, denominator, result;
  } mulDiv[] = {
      {10, 3, 2, 15}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, -1, 2, -4}, {1, 1, 0, -1}, {INT_MAX, 2, 1, -1}, {INT_MAX, 2, 2, INT_MAX},
  };
  for (const auto& c : mulDiv) {
    SCOPED_TRACE(std::to_string(c.number) + "*" + std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result);
  }
}

std::string ExecutableAsWindowsPath() {
  char native[4096];
  ssize_t length = readlink("/proc/self/exe", native, sizeof native);
  // readlink adds no terminator, so its length bounds the string; a failure (-1) becomes length 0
  // rather than a huge size_t.
  return tallix::win32::NativePathToWindows(std::string(native, length > 0 ? static_cast<size_t>(length) : 0));
}

TEST(ModuleFileName, IsTheExecutableWithBackslashes) {
  const std::string expected = ExecutableAsWindowsPath();
  ASSERT_FALSE(expected.empty());
  char buffer[MAX_PATH * 4];
  DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), expected);
  EXPECT_EQ(length, expected.size());
  EXPECT_EQ(std::string(buffer).find('/'), std::string::npos);
  EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, sizeof buffer), length);
}

TEST(ModuleFileName, CutsToASmallBufferAndSaysSo) {
  const std::string expected = ExecutableAsWindowsPath();
  // The last size equals the path's length, one byte short once the terminator is counted, so only
  // the final character is lost. Size 1 leaves an empty string.
  const DWORD sizes[] = {1, 5, static_cast<DWORD>(expected.size())};
  for (DWORD size : sizes) {
    SCOPED_TRACE(size);
    char buffer[MAX_PATH * 4];
    // With no zeros in the buffer beforehand, a missing terminator would show as trailing '#' in
    // the comparison.
    std::memset(buffer, '#', sizeof buffer);
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, size), size);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(buffer), expected.substr(0, size - 1));
  }
  SetLastError(0);
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234), nullptr, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleHandle, IsOneFixedHandleForThisProgram) {
  HMODULE self = GetModuleHandleA(nullptr);
  EXPECT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), self);
  EXPECT_EQ(GetModuleHandleA("no-such-library.dll"), nullptr);
}

TEST(CodePageApi, ConvertsCodePage936AndUtf8UnderTheBufferRules) {
  EXPECT_EQ(GetACP(), 936u);
  const char* text = "\xCD\xCB\xB3\xF6";  // 退出
  // Length -1 converts the terminator too: two double-byte characters plus the zero make 3.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 3);
  WCHAR wide[8] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 3);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide)), u"\u9000\u51FA");

  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\xFF", 2, wide, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));

  char narrow[16] = {};
  // The surrogate pair is one character outside code page 936, so it becomes a single '?'; with
  // 'a' and the terminator that makes 3 bytes.
  const WCHAR smile[] = {0xD83D, 0xDE00, 'a', 0};
  BOOL usedDefault = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, smile, -1, narrow, sizeof narrow, nullptr, &usedDefault), 3);
  EXPECT_STREQ(narrow, "?a");
  EXPECT_TRUE(usedDefault);
  // Relies on wide still holding the two characters after the failed calls above. An explicit
  // length of 2 leaves out the terminator, and each character takes three UTF-8 bytes, hence 6.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 2, narrow, sizeof narrow, nullptr, nullptr), 6);
  EXPECT_EQ(std::string(narrow, 6), "\xE9\x80\x80\xE5\x87\xBA");
}

}  // namespace
