// The designer's own file handling on Windows, under the names Windows authors use: folders
// named in Chinese, paths past 260 characters, a Config.ini another program holds open, and a
// link that leads out of the disc.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <string>

#include "redirect_file.h"
#include "serving_system.h"
#include "windows/file_writing.h"
#include "windows/known_folders.h"
#include "windows/real_path.h"
#include "windows/wide_path.h"
#include "test_folder_removal.h"

namespace tallix::designer {
namespace {

using tallix::test_folders::RemoveTree;

std::string Read(const std::wstring& path) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file.valid()) return "(missing)";
  std::string bytes(4096, '\0');
  DWORD got = 0;
  ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  bytes.resize(got);
  return bytes;
}

// How many names the folder holds besides "." and "..".
int EntriesIn(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}

// A folder of the test's own under the temporary folder, named in Chinese, and one nested in it
// deeply enough that its files' paths pass 260 characters.
class DesignerFiles : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
    const std::optional<std::wstring> root =
        LongPath(*Utf8Of(temp) + "\xE5\xBC\xA0\xE4\xB8\x89 " + std::to_string(GetCurrentProcessId()));
    ASSERT_TRUE(root);
    root_ = *root;
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
    deep_ = root_;
    while (deep_.size() < 300) {
      deep_ += L"\\\x5149\x76D8 folder of a long name";  // 光盘
      ASSERT_TRUE(CreateDirectoryW(deep_.c_str(), nullptr));
    }
  }
  void TearDown() override { RemoveTree(root_); }

  std::wstring root_;
  std::wstring deep_;
};

TEST(WidePath, LongPathsAreAbsoluteAndPrefixed) {
  struct Case {
    const char* name;
    std::string utf8;
    std::optional<std::wstring> wide;
  };
  const Case cases[] = {
      {"a drive path in Chinese", "C:\\Users\\\xE5\xBC\xA0\xE4\xB8\x89\\disc", L"\\\\?\\C:\\Users\\\x5F20\x4E09\\disc"},
      {"forward slashes and '..' resolved", "C:/a/b/../c", L"\\\\?\\C:\\a\\c"},
      {"a share", "\\\\server\\share\\disc", L"\\\\?\\UNC\\server\\share\\disc"},
      {"a folder's trailing separator dropped", "C:\\a\\", L"\\\\?\\C:\\a"},
      {"a drive's root keeps its own", "C:\\", L"\\\\?\\C:\\"},
      {"already prefixed stays as it is", "\\\\?\\C:\\x", L"\\\\?\\C:\\x"},
      {"bytes that are no UTF-8", "C:\\\xC0\xAF", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LongPath(c.utf8), c.wide) << c.name;
    // Shown to the author and read back, the path is the same one.
    if (c.wide) {
      EXPECT_EQ(LongPath(DisplayPath(*c.wide)), c.wide) << c.name;
    }
  }
  EXPECT_EQ(DisplayPath(L"\\\\?\\UNC\\server\\share"), "\\\\server\\share");
  EXPECT_EQ(DisplayPath(L"\\\\?\\C:\\\x5F20"), "C:\\\xE5\xBC\xA0");
}

TEST_F(DesignerFiles, ReplacesWholeUnderChineseNamesPast260Characters) {
  const std::wstring config = deep_ + L"\\Config.ini";
  ASSERT_GT(config.size(), 260u);
  std::string error;
  ASSERT_TRUE(ReplaceWhole(config, "[MainSet]\r\n", &error)) << error;
  EXPECT_EQ(Read(config), "[MainSet]\r\n");
  ASSERT_TRUE(ReplaceWhole(config, "[MainSet]\r\nButtonNum=1\r\n", &error)) << error;
  EXPECT_EQ(Read(config), "[MainSet]\r\nButtonNum=1\r\n");
  EXPECT_TRUE(IsRegularFile(DisplayPath(config)));
  EXPECT_FALSE(IsRegularFile(DisplayPath(deep_)));
  // The temporary file is gone: the folder holds Config.ini alone.
  EXPECT_EQ(EntriesIn(deep_), 1);
}

TEST_F(DesignerFiles, AFileThatCannotBeReplacedIsKeptAndSaysWhy) {
  struct Case {
    const char* name;
    DWORD shareOfTheOtherProgram;  // the file held open with this share mode; ~0: not held
    DWORD attributes;
    const char* said;
  };
  const Case cases[] = {
      {"held open by a program that shares no deletion", FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_ATTRIBUTE_NORMAL,
       "held open by another program"},
      {"read-only", ~DWORD{0}, FILE_ATTRIBUTE_READONLY, "read-only"},
  };
  for (const Case& c : cases) {
    const std::wstring config = root_ + L"\\Config.ini";
    SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::string error;
    ASSERT_TRUE(ReplaceWhole(config, "old", &error)) << error;
    SetFileAttributesW(config.c_str(), c.attributes);
    UniqueHandle other;
    if (c.shareOfTheOtherProgram != ~DWORD{0}) {
      other = UniqueHandle(CreateFileW(config.c_str(), GENERIC_READ, c.shareOfTheOtherProgram, nullptr, OPEN_EXISTING, 0,
                                       nullptr));
      ASSERT_TRUE(other.valid()) << c.name;
    }
    EXPECT_FALSE(ReplaceWhole(config, "new", &error)) << c.name;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("Config.ini"), std::string::npos) << c.name << ": " << error;
    other.Reset();
    EXPECT_EQ(Read(config), "old") << c.name;
    EXPECT_EQ(EntriesIn(root_), 2) << c.name << ": Config.ini and the long folder, nothing left beside";
  }
}

TEST_F(DesignerFiles, NamesStayInsideTheDiscUnlessALinkLeadsOut) {
  const std::wstring disc = root_ + L"\\disc";
  const std::wstring outside = root_ + L"\\disc2";
  ASSERT_TRUE(CreateDirectoryW(disc.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((disc + L"\\\x56FE\x7247").c_str(), nullptr));  // 图片
  const std::optional<std::wstring> real = FinalPath(disc);
  ASSERT_TRUE(real);
  struct Case {
    const char* name;
    std::wstring path;
    bool inside;
  };
  std::vector<Case> cases = {
      {"the disc itself", disc, true},
      {"a folder in it, named in Chinese", disc + L"\\\x56FE\x7247", true},
      {"a file not made yet, in a folder not made yet", disc + L"\\new\\a.bmp", true},
      {"another letter case of the same folder", root_ + L"\\DISC\\x.bmp", true},
      {"a sibling whose name begins with the disc's", outside + L"\\a.bmp", false},
      {"the folder above", root_, false},
  };
  // A link needs a privilege Windows gives only to administrators or in developer mode; Wine
  // makes none (its call says it did), so there the link is the next test's.
  const std::wstring link = disc + L"\\out";
  if (CreateSymbolicLinkW(link.c_str(), outside.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2) &&
      GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
    cases.push_back({"a link in the disc to the sibling", link + L"\\a.bmp", false});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(StaysInside(*real, c.path), c.inside) << c.name;
  }
}

// Under Wine a link made on the Linux side (TALLIX_LINKED_DISC: a disc folder whose "out" leads
// to a folder beside it, "in" to a folder inside it) is what Windows' own resolving must see.
TEST(RealPath, ALinkMadeOutsideWindowsIsFollowed) {
  const char* linked = std::getenv("TALLIX_LINKED_DISC");
  if (linked == nullptr) GTEST_SKIP() << "no linked disc made for this run";
  const std::optional<std::wstring> disc = LongPath(linked);
  ASSERT_TRUE(disc);
  const std::optional<std::wstring> real = FinalPath(*disc);
  ASSERT_TRUE(real);
  EXPECT_TRUE(StaysInside(*real, *disc + L"\\in\\a.bmp"));
  EXPECT_FALSE(StaysInside(*real, *disc + L"\\out"));
  EXPECT_FALSE(StaysInside(*real, *disc + L"\\out\\a.bmp"));
  EXPECT_FALSE(StaysInside(*real, *disc + L"\\out\\not made\\a.bmp"));
  // A host's link to nowhere Wine does not show at all (not even in its folder's listing), so
  // it cannot be told from a missing name there; Windows' own links to nowhere answer for
  // themselves and are refused.
}

TEST(KnownFolders, StateInLocalApplicationDataDiscsInDocuments) {
  std::string error;
  const std::optional<std::wstring> state = StateFolder(&error);
  ASSERT_TRUE(state) << error;
  EXPECT_TRUE(state->ends_with(L"\\Tallix Designer"));
  EXPECT_NE(GetFileAttributesW(state->c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);

  struct Case {
    const char* name;
    const char* discs;  // TALLIX_DISCS; nullptr: not set
    std::wstring endsWith;
  };
  const Case cases[] = {
      {"Documents, unless told", nullptr, L"\\Tallix"},
      {"an absolute folder told", "D:\\\xE5\x85\x89\xE7\x9B\x98", L"\\\\?\\D:\\\x5149\x76D8"},
      {"a relative folder is not taken", "discs", L"\\Tallix"},
  };
  for (const Case& c : cases) {
    _putenv_s("TALLIX_DISCS", c.discs != nullptr ? c.discs : "");
    const std::wstring folder = NewDiscsFolderLongPath();
    EXPECT_TRUE(folder.ends_with(c.endsWith)) << c.name << ": " << DisplayPath(folder);
  }
  _putenv_s("TALLIX_DISCS", "");

  const std::optional<std::wstring> program = ProgramFolder();
  ASSERT_TRUE(program);
  EXPECT_TRUE(IsRegularFile(DisplayPath(*program + L"\\designer_files_test.exe")));
}

TEST(RedirectFile, ThePageIsTheUsersOwnFileAndGoesWithIt) {
  const std::string address = "http://127.0.0.1:4321/#token=0123456789abcdef0123456789abcdef";
  std::wstring folder;
  std::wstring file;
  {
    std::string error;
    const RedirectFile redirect(address, &error);
    ASSERT_FALSE(redirect.path().empty()) << error;
    file = redirect.path().wstring();
    EXPECT_EQ(file.find(L"0123456789abcdef"), std::wstring::npos) << "the token is never in the path";
    wchar_t temporary[MAX_PATH + 2];
    GetTempPathW(MAX_PATH + 2, temporary);
    EXPECT_EQ(file.rfind(temporary, 0), 0u);
    EXPECT_EQ(Read(file), RedirectHtml(address));
    folder = file.substr(0, file.rfind(L'\\'));
  }
  EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ServingSystem, TokensAreRandomAndCtrlCEndsTheWatch) {
  unsigned char a[16] = {};
  unsigned char b[16] = {};
  ASSERT_TRUE(FillRandom(a, sizeof a));
  ASSERT_TRUE(FillRandom(b, sizeof b));
  EXPECT_NE(std::string(a, a + 16), std::string(b, b + 16));

  std::mutex mutex;
  std::condition_variable woken;
  int calls = 0;
  EndingRequest ending;
  ending.Watch([&] {
    std::lock_guard<std::mutex> lock(mutex);
    ++calls;
    woken.notify_all();
  });
  // Ctrl+C pressed in a console of the test's own: the one it was started in may be shared
  // with others (ctest's, a terminal's), and every process attached to a console hears it.
  FreeConsole();
  if (!AllocConsole() || !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) GTEST_SKIP() << "no console to press Ctrl+C in";
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_TRUE(woken.wait_for(lock, std::chrono::seconds(10), [&] { return calls == 1; }));
}

}  // namespace
}  // namespace tallix::designer
