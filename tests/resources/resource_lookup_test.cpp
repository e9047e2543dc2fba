// Lookups over the resources of fixtures/lookup.rc, which this test embeds the way the
// program embeds its own: names of every form, languages, string tables, an icon group.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/res_file.h"
#include "resources/resource_table.h"

namespace {

// The length comes from SizeofResource, not from a terminator, so zero bytes inside a resource
// survive. A failed lookup yields the marker "<null>", which the caller's comparison reports as an
// ordinary mismatch.
std::string Bytes(HRSRC found) {
  HGLOBAL loaded = LoadResource(nullptr, found);
  auto *data = static_cast<const char *>(LockResource(loaded));
  if (data == nullptr) return "<null>";
  return std::string(data, SizeofResource(nullptr, found));
}

struct FindCase {
  const char *what;
  // Name and type may be small integers cast to pointers by MAKEINTRESOURCEA, so a case must not
  // print them as text; `what` labels the trace instead.
  LPCSTR name;
  LPCSTR type;
  const char *bytes;  // null: not found
  DWORD error;
};

TEST(FindResource, NamesOfEveryFormAndTheErrorsOfEachMiss) {
  const FindCase cases[] = {
      {"ordinal", MAKEINTRESOURCEA(7), RT_RCDATA, "seven", 0},
      {"ordinal written as #n", "#7", RT_RCDATA, "seven", 0},
      {"type written as #n", MAKEINTRESOURCEA(7), "#10", "seven", 0},
      {"name in another case", "pAyLoAd", RT_RCDATA, "\x01\x02\x03\x04xyz", 0},
      {"# without digits is a name", "#seven", RT_RCDATA, nullptr, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"missing name", MAKEINTRESOURCEA(8), RT_RCDATA, nullptr, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"missing type", MAKEINTRESOURCEA(7), RT_BITMAP, nullptr, ERROR_RESOURCE_TYPE_NOT_FOUND},
      // Neutral first, then the system's Chinese, then English.
      {"two languages", "Greeting", RT_RCDATA, "\xc4\xe3\xba\xc3", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the error first keeps a code left by an earlier case from satisfying the check on a
    // miss.
    SetLastError(0);
    HRSRC found = FindResourceA(nullptr, c.name, c.type);
    if (c.bytes == nullptr) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(GetLastError(), c.error);
    } else {
      EXPECT_EQ(Bytes(found), c.bytes);
    }
  }
}

TEST(FindResource, TheProgramsOwnModuleHandleWorksAndOthersDoNot) {
  HMODULE self = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(self, MAKEINTRESOURCEA(7), RT_RCDATA);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SizeofResource(self, found), 5u);
  EXPECT_NE(LoadResource(self, found), nullptr);
  EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(0x1234), MAKEINTRESOURCEA(7), RT_RCDATA), nullptr);
}

TEST(FindResource, ForeignHandlesGiveNoDataInsteadOfBeingFollowed) {
  int not_a_resource = 0;
  auto bogus = reinterpret_cast<HRSRC>(&not_a_resource);
  EXPECT_EQ(LoadResource(nullptr, bogus), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, bogus), 0u);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

// MAKELANGID keeps the primary language in the low ten bits and the sublanguage above them. The
// last request is therefore 0x0400: not equal to the neutral language 0, but with the same primary
// language 0, so the entry is found.
TEST(FindResourceEx, ExactLanguageThenPrimaryLanguageThenNothing) {
  const struct {
    WORD language;
    const char *bytes;
  } cases[] = {
      {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "hello"},
      {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), "\xc4\xe3\xba\xc3"},
      {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), "\xc4\xe3\xba\xc3"},
      {MAKELANGID(0x07, SUBLANG_DEFAULT), nullptr},  // German: no such entry
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.language);
    // The Ex form takes the type before the name, the reverse of FindResourceA.
    HRSRC found = FindResourceExA(nullptr, RT_RCDATA, "GREETING", c.language);
    if (c.bytes == nullptr) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
    } else {
      EXPECT_EQ(Bytes(found), c.bytes);
    }
  }
  // The neutral "7" is found through the primary-language fallback of a specific request.
  EXPECT_EQ(Bytes(FindResourceExA(nullptr, RT_RCDATA, "#7", MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT))),
            "seven");
}

// String id sits in block id / 16 + 1 at slot id % 16. So 15 is the last slot of block 1, 16 the
// first of block 2, and 101 is slot 5 of block 7.
TEST(LoadString, StringsAcrossBlocksInCodePage936) {
  const struct {
    UINT id;
    const char *text;  // empty: missing
  } cases[] = {
      {0, "zero"},     {15, "fifteen"}, {16, "sixteen"}, {1, ""},  {17, ""},  {4000, ""},
      {101, "\xb9\xd8\xd3\xda Tallix(&A)..."},  // 关于, two bytes each
      {102, "x"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    char buffer[64];
    // With the buffer prefilled, a missing string passes only if the call writes the terminator
    // itself.
    std::memset(buffer, '#', sizeof buffer);
    int length = LoadStringA(nullptr, c.id, buffer, sizeof buffer);
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
}

// The size includes the terminator: size 4 leaves three bytes, one character and half of the next,
// so two are written. Size 6 leaves five, which hold both characters and the blank.
TEST(LoadString, ACutNeverSplitsADoubleByteCharacter) {
  const struct {
    int size;
    const char *text;
  } cases[] = {
      {1, ""},
      {2, ""},  // one byte of room: 关 does not fit
      {3, "\xb9\xd8"},
      {4, "\xb9\xd8"},
      {6, "\xb9\xd8\xd3\xda "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(LoadStringA(nullptr, 101, buffer, c.size), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
  }
  EXPECT_EQ(LoadStringA(nullptr, 101, nullptr, 10), 0);
  char untouched = '#';
  EXPECT_EQ(LoadStringA(nullptr, 101, &untouched, 0), 0);
  EXPECT_EQ(untouched, '#');
}

// Block 300 starts at id 299 * 16 = 4784. Slot 0 reads "a"; slot 1 claims nine units where one is
// left; slot 2 fails too, since its position depends on slot 1's length. Keep the block clear of
// ids other tests expect to miss: 4000 falls in block 251.
TEST(LoadString, ADamagedBlockAnswersNotFound) {
  using namespace tallix::win32;
  // One block (strings 0 to 15) whose string 1 claims more units than the block holds.
  static const unsigned char kBlob[] = {
      0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0,  // marker
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      8, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 6, 0, 0xFF, 0xFF, 0x2c, 0x01,  // RT_STRING, block 300
      0, 0, 0, 0, 0x30, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      1, 0, 'a', 0, 9, 0, 'b', 0};
  // The entry does hold the eight data bytes its header states, so registration succeeds and the
  // damage shows only when a string is read.
  ASSERT_TRUE(RegisterResourceBlob(std::as_bytes(std::span(kBlob))));
  char buffer[8];
  EXPECT_EQ(LoadStringA(nullptr, 299 * 16, buffer, sizeof buffer), 1);
  EXPECT_EQ(LoadStringA(nullptr, 299 * 16 + 1, buffer, sizeof buffer), 0);
  EXPECT_EQ(LoadStringA(nullptr, 299 * 16 + 2, buffer, sizeof buffer), 0);
}

TEST(RegisterResources, AMalformedBlobIsRefusedAndTheEarlierOnesStay) {
  // These ten bytes end inside the marker's 32-byte header.
  static const unsigned char kCut[] = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF};
  EXPECT_FALSE(tallix::win32::RegisterResourceBlob(std::as_bytes(std::span(kCut))));
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(7), RT_RCDATA), nullptr);
}

}  // namespace
