// Config.ini saved on Windows as on Linux, under the names Windows authors use: a version that
// tells an edit made elsewhere, the backup of the version replaced, a file another program holds
// open kept as it was; the journal that outlives a designer ended by Ctrl+C, held by one
// designer at a time; and the discs remembered for the welcome page.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <optional>
#include <string>

#include "added_file.h"
#include "config_store.h"
#include "disc_paths.h"
#include "font_folders.h"
#include "launcher_paths.h"
#include "launcher_trial.h"
#include "file_version.h"
#include "journal_file.h"
#include "picture_import.h"
#include "recent_discs.h"
#include "scratch_config.h"
#include "windows/file_writing.h"
#include "windows/known_folders.h"
#include "windows/wide_path.h"
#include "test_folder_removal.h"

namespace tallix::designer {
namespace {

using tallix::test_folders::RemoveTree;

namespace fs = std::filesystem;

// Text stands in for every refusal, so a comparison can tell an absent file from an empty one: an
// empty file gives "" and an absent one "(missing)". A folder, or a file over the limit of
// 1,048,576 bytes, reads as "(missing)" too.
std::string Read(const std::string& path) {
  const std::optional<RegularFileContent> content = ReadRegularFile(path, 1 << 20);
  return content ? content->bytes : "(missing)";
}

// A disc folder of the test's own, named in Chinese and deep enough that Config.ini's path
// passes 260 characters. Its UTF-8 path, as the designer holds paths.
class DesignerStore : public testing::Test {
 protected:
  // CreateDirectoryW makes one level at a time and fails on a folder that already exists. The root
  // is therefore made first, then each deeper level in turn. The process id in the root's name
  // keeps two runs at the same time apart.
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    // GetTempPathW returns 0 on failure, and the path it gives ends in a backslash, which is why
    // the folder's name is appended below without a separator.
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
    const std::optional<std::wstring> root =
        LongPath(*Utf8Of(temp) + "\xE5\xBC\xA0\xE4\xB8\x89 store " + std::to_string(GetCurrentProcessId()));
    ASSERT_TRUE(root);
    root_ = *root;
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
    std::wstring deep = root_;
    while (deep.size() < 280) {
      deep += L"\\\x5149\x76D8 folder of a long name";  // 光盘
      ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    }
    // From here two spellings are kept: root_ stays wide and prefixed for the Win32 calls, while
    // disc_ and config_ are UTF-8 without the prefix. Going back to a Win32 call takes LongPath
    // again.
    disc_ = DisplayPath(deep);
    config_ = disc_ + "\\Config.ini";
  }
  void TearDown() override { RemoveTree(root_); }

  std::wstring root_;
  std::string disc_;
  std::string config_;
};

// Save's second argument is the version the caller believes is on the disk, nullopt meaning that
// it believes there is no file. The third is the bytes to keep as the backup, or nullptr for none.
TEST_F(DesignerStore, SavesOnlyOverTheVersionReadAndKeepsTheOneReplaced) {
  const ConfigStore store(config_);
  std::string error;
  // A file not made yet is no error: Read returns a value with empty bytes and no version. Only a
  // failed read leaves the optional itself empty, so the two must be checked apart.
  std::optional<ConfigRead> read = store.Read(&error);
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(read->bytes.empty());
  EXPECT_FALSE(read->version) << "no file yet";

  SaveOutcome first = store.Save("[MainSet]\r\n", std::nullopt, nullptr);
  ASSERT_EQ(first.kind, SaveOutcome::Kind::kSaved) << first.message;
  read = store.Read(&error);
  ASSERT_TRUE(read && read->version) << error;
  EXPECT_EQ(read->bytes, "[MainSet]\r\n");
  // The version Save hands back is the one a fresh read finds, so a caller can go on to its next
  // save without reading the file again.
  EXPECT_EQ(*read->version, *first.written);

  // A second save over the version it read, the first bytes kept beside.
  const std::string old = read->bytes;
  SaveOutcome second = store.Save("[MainSet]\r\nButtonNum=1\r\n", read->version, &old);
  ASSERT_EQ(second.kind, SaveOutcome::Kind::kSaved) << second.message;
  EXPECT_EQ(Read(config_), "[MainSet]\r\nButtonNum=1\r\n");
  EXPECT_EQ(Read(config_ + ".bak"), "[MainSet]\r\n");
  EXPECT_FALSE(*second.written == *first.written);

  // The first version again: an edit made elsewhere since then is not overwritten.
  const SaveOutcome stale = store.Save("mine", first.written, nullptr);
  // The file now stands at second.written, so first.written no longer matches. The answer is
  // kChangedOnDisk and not kFailed, which lets a caller tell a conflict from a file that could not
  // be written.
  EXPECT_EQ(stale.kind, SaveOutcome::Kind::kChangedOnDisk);
  const SaveOutcome notNew = store.Save("mine", std::nullopt, nullptr);
  EXPECT_EQ(notNew.kind, SaveOutcome::Kind::kChangedOnDisk) << "a file made meanwhile is someone's too";
  EXPECT_EQ(Read(config_), "[MainSet]\r\nButtonNum=1\r\n");
}

TEST_F(DesignerStore, AFileThatCannotBeReplacedIsKeptAndTheSaveSaysWhy) {
  struct Case {
    const char* name;
    bool heldOpen;  // by a program that shares no deletion
    DWORD attributes;
    const char* said;
  };
  const Case cases[] = {
      {"held open by another program", true, FILE_ATTRIBUTE_NORMAL, "held open by another program"},
      {"read-only", false, FILE_ATTRIBUTE_READONLY, "read-only"},
  };
  const std::wstring wide = *LongPath(config_);
  for (const Case& c : cases) {
    // Lifts a read-only mark that an earlier pass may have left, as ReplaceWhole refuses such a
    // file. On the first pass there is no file yet, and the failing call is ignored.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::string error;
    ASSERT_TRUE(ReplaceWhole(wide, "old", &error)) << error;
    SetFileAttributesW(wide.c_str(), c.attributes);
    const ConfigStore store(config_);
    // The version is read after the attributes are set, so the save names the file as it now
    // stands. The failure expected below must come from the replacing, not from a version that has
    // gone stale.
    const std::optional<ConfigRead> read = store.Read(&error);
    ASSERT_TRUE(read && read->version) << c.name << ": " << error;
    UniqueHandle other;
    if (c.heldOpen) {
      // The handle shares reading and writing but not deletion. The store can therefore still read
      // the file and compare its version, while putting another file in its place is refused for
      // as long as the handle is open.
      other = UniqueHandle(
          CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
      ASSERT_TRUE(other.valid()) << c.name;
    }
    const SaveOutcome saved = store.Save("new", read->version, nullptr);
    EXPECT_EQ(saved.kind, SaveOutcome::Kind::kFailed) << c.name;
    EXPECT_NE(saved.message.find(c.said), std::string::npos) << c.name << ": " << saved.message;
    // Let go before the read, so that what Read returns does not depend on the share mode of the
    // other handle.
    other.Reset();
    EXPECT_EQ(Read(config_), "old") << c.name;
  }
}

TEST_F(DesignerStore, OnlyRegularFilesHaveVersionsAndReads) {
  const std::wstring wide = *LongPath(config_);
  std::string error;
  ASSERT_TRUE(ReplaceWhole(wide, "0123456789", &error)) << error;
  struct Case {
    const char* name;
    std::string path;
    bool regular;
  };
  const Case cases[] = {
      {"a file under a Chinese name past 260 characters", config_, true},
      {"its folder", disc_, false},
      {"a name that is not there", disc_ + "\\none.bmp", false},
      {"a device's name is a plain name here, and missing", disc_ + "\\CON", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegularFileVersion(c.path).has_value(), c.regular) << c.name;
    EXPECT_EQ(ReadRegularFile(c.path, 100).has_value(), c.regular) << c.name;
  }
  // Ten bytes against a limit of 9 are refused altogether, never cut short. ReadRegularFileHead
  // below is the one that cuts: it gives 4 bytes, while its version still carries the full size of
  // 10.
  EXPECT_FALSE(ReadRegularFile(config_, 9)) << "larger than asked for";
  const std::optional<RegularFileContent> head = ReadRegularFileHead(config_, 4);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->bytes, "0123");
  EXPECT_EQ(head->version.size, 10u);

  // The same bytes written again are another version: another file under the name.
  const std::optional<FileVersion> before = RegularFileVersion(config_);
  ASSERT_TRUE(ReplaceWhole(wide, "0123456789", &error)) << error;
  EXPECT_FALSE(*RegularFileVersion(config_) == *before);
  // A version read now has not settled; one three seconds on has.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Nothing waits here, because SettledBy compares the version with a time passed in. The file was
  // written a moment ago, so now is too soon, and the same time moved 4 seconds ahead is late
  // enough.
  EXPECT_FALSE(before->SettledBy(now, kFileTimeSettle));
  EXPECT_TRUE(before->SettledBy(timespec{now.tv_sec + 4, now.tv_nsec}, kFileTimeSettle));
}

// The inner block plays a designer that ends without a save: leaving it destroys the JournalFile,
// which gives up the hold on the disc but leaves the journal's file. The disc's folder itself is
// never created, as ForDisc needs only its path.
TEST_F(DesignerStore, AJournalIsOneDesignersAndOutlivesIt) {
  std::string error;
  const std::string disc = disc_ + "\\\xE5\x85\x89\xE7\x9B\x98";  // 光盘
  std::wstring file;
  {
    std::unique_ptr<JournalFile> journal = JournalFile::ForDisc(disc, &error);
    ASSERT_TRUE(journal) << error;
    file = journal->path().wstring();
    EXPECT_EQ(file.find(*LongPath(disc_)), std::wstring::npos) << "never on the disc";
    // The hold counts within one process too: while the first JournalFile lives, a second one for
    // the same disc comes back as nullptr, with the reason in error.
    EXPECT_EQ(JournalFile::ForDisc(disc, &error), nullptr);
    EXPECT_NE(error.find("another Tallix Designer"), std::string::npos) << error;
    EXPECT_FALSE(journal->Read(&error)) << "none yet";
    ASSERT_TRUE(journal->Begin("start\n", &error)) << error;
    ASSERT_TRUE(journal->Append("step 1\n", &error)) << error;
    ASSERT_TRUE(journal->Append("step 2\n", &error)) << error;
    EXPECT_TRUE(journal->begun());
    // value_or turns a journal that cannot be read into "", so the check fails with a plain
    // mismatch instead of an exception.
    EXPECT_EQ(journal->Read(&error).value_or(""), "start\nstep 1\nstep 2\n");
    // Begun again, the journal holds only the new start.
    ASSERT_TRUE(journal->Begin("again\n", &error)) << error;
    EXPECT_EQ(journal->Read(&error).value_or(""), "again\n");
  }
  // The designer gone without a save: the next one finds the journal, and may hold the disc.
  std::unique_ptr<JournalFile> next = JournalFile::ForDisc(disc, &error);
  ASSERT_TRUE(next) << "the lock outlived its designer: " << error;
  EXPECT_EQ(next->Read(&error).value_or(""), "again\n");
  // SetAside moves the journal's bytes to another file and returns its path. Afterwards Read finds
  // no journal, and since nothing else removes the file set aside, the test deletes it.
  const std::string aside = next->SetAside();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(Read(aside), "again\n");
  EXPECT_FALSE(next->Read(&error));
  DeleteFileW(LongPath(aside)->c_str());
  ASSERT_TRUE(next->Begin("x", &error)) << error;
  next->Remove();
  EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
  // Remove deletes the journal but leaves the .lock file beside it. The JournalFile holds the disc
  // until it is destroyed, so it goes first and the lock file is deleted after it.
  next.reset();
  DeleteFileW((file + L".lock").c_str());
}

// It returns void because gtest's ASSERT macros leave a function with a plain return. A failure
// here ends only this helper, and the test that called it is marked as failed.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::string error;
  ASSERT_TRUE(ReplaceWhole(*LongPath(path), bytes, &error)) << error;
}

// A disc in a folder named in Chinese (not past 260 characters: Wine resolves no final path
// that long, though Windows does).
TEST_F(DesignerStore, TheDiscsPathsStayInsideItAndListItsFiles) {
  std::string error;
  const std::string folder = DisplayPath(root_ + L"\\\x5149\x76D8");  // 光盘
  const std::string config = folder + "\\Config.ini";
  ASSERT_TRUE(CreateDirectoryW(LongPath(folder)->c_str(), nullptr));
  EXPECT_FALSE(DiscPaths::Open(folder + "\\missing", &error));
  EXPECT_FALSE(DiscPaths::Open(config, &error)) << "a file is no disc";
  const std::string pictures = folder + "\\\xE5\x9B\xBE\xE7\x89\x87";  // 图片
  ASSERT_TRUE(CreateDirectoryW(LongPath(pictures)->c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(LongPath(folder + "\\sub")->c_str(), nullptr));
  WriteFile(pictures + "\\a.bmp", "BM");
  WriteFile(folder + "\\b.BMP", "BM");
  WriteFile(folder + "\\c.txt", "c");
  WriteFile(folder + "\\sub\\d.bmp", "BM");

  // Given in other letters, the disc is the folder as Windows spells it.
  std::string upper = folder;
  // Only the ASCII letters change. The bytes of the Chinese names are all 0x80 or above and fall
  // outside a to z, so the path still names the same folder on a file system that ignores case.
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  const std::optional<DiscPaths> disc = DiscPaths::Open(upper, &error);
  ASSERT_TRUE(disc) << error;
  EXPECT_EQ(disc->native(), folder);
  EXPECT_EQ(disc->ConfigFile(), config);
  // The closing backslash is part of the contract, as callers append a file's name directly, like
  // "c.txt" below.
  EXPECT_EQ(disc->windows().back(), '\\');
  // The launcher's code, on the ANSI functions, finds the disc's files through it.
  EXPECT_NE(GetFileAttributesA((disc->windows() + "c.txt").c_str()), INVALID_FILE_ATTRIBUTES) << disc->windows();

  struct Case {
    const char* value;
    bool refused;
  };
  // Refusal is about leaving the disc, not about existence: a file in a folder not made yet is
  // accepted, and so is an empty value. In "sub/../../x" the first ".." comes back to the disc's
  // folder and the second leaves it, so forward slashes must count as separators too.
  const Case cases[] = {
      {"\xE5\x9B\xBE\xE7\x89\x87\\a.bmp", false}, {" b.bmp ", false},      {"new\\not made.bmp", false},
      {"", false},                                   {"..\\x.bmp", true},     {"sub\\. .\\..\\x", true},
      {"\\x.bmp", true},                             {"C:\\x.bmp", true},     {"a.bmp:stream", true},
      {"sub/../../x", true},
  };
  for (const Case& c : cases) EXPECT_EQ(disc->RefusePath(c.value).has_value(), c.refused) << c.value;

  // The order is that of the bytes: "b" before "s" before the Chinese name, whose first byte is
  // 0xE5. In the full list "Config.ini" comes first because capitals sort before small letters.
  // With true, "b.BMP" counts as a bitmap in any letter case and folders are left out; with false,
  // folders are listed with a closing backslash.
  const std::vector<std::string> bitmaps = {"b.BMP", "sub\\d.bmp", "\xE5\x9B\xBE\xE7\x89\x87\\a.bmp"};
  EXPECT_EQ(disc->ListFiles(true), bitmaps);
  const std::vector<std::string> all = {"Config.ini", "b.BMP", "c.txt", "sub\\", "sub\\d.bmp",
                                        "\xE5\x9B\xBE\xE7\x89\x87\\", "\xE5\x9B\xBE\xE7\x89\x87\\a.bmp"};
  // Config.ini is written only now, so all the checks above, opening the disc among them, ran
  // without one.
  WriteFile(config, "");
  EXPECT_EQ(disc->ListFiles(false), all);
}

TEST_F(DesignerStore, AnAddedFileArrivesWholeUnderTheDiscsSpelling) {
  const std::string folder = DisplayPath(root_ + L"\\disc");
  ASSERT_TRUE(CreateDirectoryW(LongPath(folder)->c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(LongPath(folder + "\\Setup")->c_str(), nullptr));
  WriteFile(folder + "\\Setup\\Read Me.txt", "old");
  WriteFile(folder + "\\file", "");

  struct Case {
    const char* name;
    std::vector<std::string> components;
    std::string folder;  // where it lands, under the disc
    std::string spelled;
    bool exists;
    bool refused;
  };
  const Case cases[] = {
      {"a new file in a new folder", {"\xE5\x85\x89", "a.exe"}, "\\\xE5\x85\x89", "a.exe", false, false},
      {"an existing one in other letters", {"setup", "READ ME.TXT"}, "\\Setup", "Read Me.txt", true, false},
      {"a folder under a file's name", {"file", "a.exe"}, "", "", false, true},
      {"a folder's name for the file", {"Setup"}, "", "Setup", true, true},
  };
  for (const Case& c : cases) {
    const AddedPlace place = PlaceOfAddedFile(folder, c.components, true);
    EXPECT_EQ(place.refusal.has_value(), c.refused) << c.name;
    // A refused place is good only for its refusal, so its other fields are not compared.
    if (c.refused) continue;
    EXPECT_EQ(place.folder, folder + c.folder) << c.name;
    EXPECT_EQ(place.name, c.spelled) << c.name;
    EXPECT_EQ(place.exists, c.exists) << c.name;
  }

  // One place serves the three AddedFile objects below. It is worked out once, and its exists flag
  // is true as "Read Me.txt" is already there.
  const AddedPlace place = PlaceOfAddedFile(folder, {"Setup", "read me.txt"}, true);
  {
    AddedFile file(place);
    ASSERT_FALSE(file.failed());
    ASSERT_TRUE(file.Write("ne") && file.Write("w"));
    // Place returns a refusal, or nothing when the file has arrived. With false it may not replace
    // an existing file, so the bytes written so far must never reach the name, and "old" is still
    // read after the block.
    const std::optional<check::Phrase> refused = file.Place(false);
    ASSERT_TRUE(refused) << "not over a file the author did not agree to replace";
    EXPECT_NE(refused->en.find("Read Me.txt"), std::string::npos) << refused->en;
  }
  EXPECT_EQ(Read(folder + "\\Setup\\Read Me.txt"), "old");
  {
    AddedFile file(place);
    ASSERT_TRUE(file.Write("new"));
    EXPECT_FALSE(file.Place(true));
    EXPECT_EQ(file.written(), 3u);
  }
  EXPECT_EQ(Read(folder + "\\Setup\\Read Me.txt"), "new");
  {
    // Place is never called, so the destructor alone has to remove the half-written file. The
    // count below covers all three attempts: refused, placed and abandoned.
    AddedFile abandoned(place);  // the upload broke off: nothing is left of it
    ASSERT_TRUE(abandoned.Write("half"));
  }
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((*LongPath(folder + "\\Setup") + L"\\*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  int names = 0;
  do {
    names += std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..";
  } while (FindNextFileW(search, &found));
  FindClose(search);
  EXPECT_EQ(names, 1) << "Read Me.txt alone";
}

// A 24-bit BMP of 1 x 1 pixel, as an author's upload.
std::string TinyBmp() {
  std::string bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
  // The list above gives 30 bytes, and the rest up to 54 are zeros. With the 4 added next, the
  // picture is 58 bytes long.
  bmp.resize(54, '\0');
  // The length is given because the last byte is a zero: without it the constructor would stop
  // there and the string would be one byte short.
  bmp += std::string("\x10\x20\x30\0", 4);
  return bmp;
}

TEST_F(DesignerStore, AnImportedPictureTakesANewNameWholeAndNeverAnothersFile) {
  const std::string pictures = DisplayPath(root_ + L"\\\x56FE\x7247");  // 图片, made by the first save
  const fs::path folder = fs::path(*LongPath(pictures));
  const SavedPicture first = SavePicture(folder, "My Logo.bmp", TinyBmp());
  ASSERT_TRUE(first.picture) << first.refusal;
  EXPECT_EQ(first.fileName, "my_logo.bmp");
  EXPECT_EQ(Read(pictures + "\\my_logo.bmp"), first.picture->bmpBytes);
  // Both names come down to "my_logo.bmp", with small letters and an underscore for the space.
  // That name is taken, so the second picture gets "_2" instead of replacing the first.
  const SavedPicture second = SavePicture(folder, "MY LOGO.bmp", TinyBmp());
  EXPECT_EQ(second.fileName, "my_logo_2.bmp") << second.refusal;
  // SaveOriginal writes the upload's bytes unchanged, where SavePicture writes the bmpBytes of the
  // picture it made. A name with nothing but Chinese before its extension becomes "picture".
  const SavedPicture original = SaveOriginal(folder, "\xE5\x85\x89.bmp", TinyBmp());
  EXPECT_EQ(original.fileName, "picture.bmp") << original.refusal;
  EXPECT_EQ(Read(pictures + "\\picture.bmp"), TinyBmp());
  EXPECT_EQ(Read(pictures + "\\my_logo.bmp"), first.picture->bmpBytes) << "never written over";

  WriteFile(DisplayPath(root_) + "\\file", "");
  const SavedPicture intoAFile = SavePicture(fs::path(*LongPath(DisplayPath(root_) + "\\file")), "a.bmp", TinyBmp());
  // An empty fileName is the sign of failure, with the reason in refusal. It holds both for a
  // folder that cannot be made and for bytes that are no picture.
  EXPECT_TRUE(intoAFile.fileName.empty());
  EXPECT_NE(intoAFile.refusal.find("is a file"), std::string::npos) << intoAFile.refusal;
  const SavedPicture refused = SavePicture(folder, "b.bmp", "not a picture");
  EXPECT_TRUE(refused.fileName.empty());

  int names = 0;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((*LongPath(pictures) + L"\\*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    names += std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..";
  } while (FindNextFileW(search, &found));
  FindClose(search);
  EXPECT_EQ(names, 3) << "the three pictures, no temporary file beside them";
}

// A disc made on the Linux side (TALLIX_LINKED_DISC) whose "out" leads beside it, "in" inside.
TEST(DiscPathsLinks, ALinkOutOfTheDiscIsRefusedAndNotListed) {
  const char* linked = std::getenv("TALLIX_LINKED_DISC");
  if (linked == nullptr) GTEST_SKIP() << "no linked disc made for this run";
  std::string error;
  const std::optional<DiscPaths> disc = DiscPaths::Open(linked, &error);
  ASSERT_TRUE(disc) << error;
  EXPECT_FALSE(disc->RefusePath("in\\a.bmp"));
  EXPECT_TRUE(disc->RefusePath("out\\a.bmp"));
  // The link itself is refused, not just what lies under it, and in other letters too, as Windows
  // ignores case in names.
  EXPECT_TRUE(disc->RefusePath("OUT"));
  const std::vector<std::string> listed = disc->ListFiles(false);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "in\\"), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "out\\"), listed.end());
}

TEST(FontFolders, TheOneToldThenTheOneBesideTheProgram) {
  const std::optional<std::wstring> program = ProgramFolder();
  ASSERT_TRUE(program);
  const std::string beside = DisplayPath(*program + L"\\fonts");
  struct Case {
    const char* told;  // TALLIX_FONTS
    std::vector<std::string> folders;
  };
  // An absolute folder goes ahead of the one beside the program and does not replace it, while a
  // relative one is ignored. The test creates none of these folders, so the list holds them
  // whether they exist or not.
  const Case cases[] = {
      {"", {beside}},
      {"D:\\\xE5\xAD\x97\xE4\xBD\x93", {"D:\\\xE5\xAD\x97\xE4\xBD\x93", beside}},  // 字体
      {"fonts", {beside}},
  };
  for (const Case& c : cases) {
    // On Windows _putenv_s with an empty value removes the variable, so the first case stands for
    // one that is not set, and the call after the loop leaves nothing for later tests.
    _putenv_s("TALLIX_FONTS", c.told);
    EXPECT_EQ(DesignerFontFolders(), c.folders) << c.told;
  }
  _putenv_s("TALLIX_FONTS", "");
}

// The real Tallix.exe (TALLIX_LAUNCHER_EXE) started on a disc: in a folder of its own with the
// disc's files, the disc's own launcher left out, and all of it gone when the designer ends.
TEST_F(DesignerStore, TryStartsTheLauncherBesideTheDiscsFilesAndEndsIt) {
  const char* launcher = std::getenv("TALLIX_LAUNCHER_EXE");
  if (launcher == nullptr) GTEST_SKIP() << "no launcher built for this run";
  const std::string folder = DisplayPath(root_ + L"\\\x5149\x76D8 try");  // 光盘
  ASSERT_TRUE(CreateDirectoryW(LongPath(folder)->c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(LongPath(folder + "\\pictures")->c_str(), nullptr));
  WriteFile(folder + "\\Config.ini", "[MainSet]\r\n");
  WriteFile(folder + "\\pictures\\a.bmp", "BM");
  WriteFile(folder + "\\Tallix.exe", "the disc's own, older");
  WriteFile(folder + "\\locked.bmp", "BM");
  const std::wstring locked = *LongPath(folder + "\\locked.bmp");
  // DeleteFileW refuses a read-only file. If the trial's copy takes over the mark, the mark must
  // be lifted there before the trial's folder can go, and never on the author's own file, which is
  // checked at the end.
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  std::wstring trial;
  {
    // The block sets how long the trial lives: destroying LauncherTrials ends the launcher and
    // removes its folder. The folder's path is kept outside so that it can be looked for
    // afterwards.
    LauncherTrials trials;
    std::string error;
    const std::optional<pid_t> pid = trials.Start(fs::path(*LongPath(launcher)), fs::path(*LongPath(folder)), &error);
    ASSERT_TRUE(pid) << error;
    // The trial's folder, the one in the state folder (another run's would have gone with it).
    std::string ignored;
    const std::wstring state = *StateFolder(&ignored);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((state + L"\\try-*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    trial = state + L"\\" + found.cFileName;
    EXPECT_EQ(Read(DisplayPath(trial) + "\\Config.ini"), "[MainSet]\r\n");
    EXPECT_EQ(Read(DisplayPath(trial) + "\\pictures\\a.bmp"), "BM");
    EXPECT_NE(Read(DisplayPath(trial) + "\\Tallix.exe"), "the disc's own, older");
    EXPECT_EQ(trials.Start(fs::path(L"C:\\none\\Tallix.exe"), fs::path(*LongPath(folder)), &error), std::nullopt);
    EXPECT_NE(error.find("no launcher"), std::string::npos) << error;
  }
  EXPECT_EQ(GetFileAttributesW(trial.c_str()), INVALID_FILE_ATTRIBUTES) << "the trial's folder goes";
  EXPECT_EQ(Read(folder + "\\Tallix.exe"), "the disc's own, older") << "nothing written into the disc";
  EXPECT_NE(GetFileAttributesW(locked.c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << "the author's read-only file stays so";
}

TEST(LauncherPaths, TheSystemsCodePageBothWays) {
  // What the code page of this system cannot spell names no file, rather than another one.
  const std::string chinese = "C:\\\xE5\x85\x89\xE7\x9B\x98";  // 光盘
  const std::string inCodePage = NativePathToWindows(chinese);
  // Which branch holds depends on the code page of the machine. Either the page can spell the name
  // and it comes back the same, or a "?" takes a character's place, which no Windows file name may
  // contain, so nothing can be opened by mistake.
  EXPECT_TRUE(MapWindowsPathToNative(inCodePage) == chinese || inCodePage.find('?') != std::string::npos) << inCodePage;
  EXPECT_EQ(NativePathToWindows("C:\\Disc\\a.bmp"), "C:\\Disc\\a.bmp");
  EXPECT_EQ(MapWindowsPathToNative("C:\\Disc\\a.bmp"), "C:\\Disc\\a.bmp");
  EXPECT_EQ(NativePathToWindows("C:\\\xC0\xAF"), "") << "no UTF-8";
  EXPECT_TRUE(EqualsIgnoringAsciiCase("Pic\\BG.BMP", "pic\\bg.bmp"));
  // 0xE2 and 0xC2 differ by 0x20, just as "b" and "B" do. A comparison that ignored that bit in
  // every byte would take two different Chinese characters for one.
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xB9\xE2", "\xB9\xC2")) << "a trail byte is no letter";
  EXPECT_FALSE(EqualsIgnoringAsciiCase("a", "ab"));
}

// The launcher's own code reads the scratch file through the system's ANSI functions.
TEST(ScratchConfigFile, TheLauncherReadsItAndItGoesWithTheDesigner) {
  std::string error;
  std::string folder;  // in the code page, as the launcher names it
  {
    std::unique_ptr<ScratchConfig> scratch = ScratchConfig::Make(&error);
    ASSERT_TRUE(scratch) << error;
    ASSERT_TRUE(scratch->Write("[MainSet]\r\nButtonNum=3\r\n", &error)) << error;
    char value[16] = {};
    // The default is "", so a key that is not found cannot pass for "3". The path has to be a full
    // one, because this function looks for a bare file name in the Windows folder.
    GetPrivateProfileStringA("MainSet", "ButtonNum", "", value, sizeof value, scratch->windowsPath().c_str());
    EXPECT_STREQ(value, "3");
    const std::string beside = scratch->WriteBeside("Background.bmp", "BM", &error);
    ASSERT_FALSE(beside.empty()) << error;
    // This also catches a missing file: INVALID_FILE_ATTRIBUTES has every bit set, the directory
    // bit among them, so the result would not be 0.
    EXPECT_EQ(GetFileAttributesA(beside.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    folder = beside.substr(0, beside.rfind('\\'));
    EXPECT_NE(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DesignerStore, RecentDiscsAreTheFoldersStillThereMostRecentFirst) {
  std::string error;
  const std::optional<std::wstring> state = StateFolder(&error);
  ASSERT_TRUE(state) << error;
  // The prefix's own list, put back after the test.
  const std::string listFile = DisplayPath(*state + L"\\recent");
  // Empty when there is no list yet, and the end of the test relies on that to choose between
  // writing the old list back and deleting the new one.
  const std::optional<RegularFileContent> kept = ReadRegularFile(listFile, 1 << 20);

  const std::string a = DisplayPath(root_);
  const std::string gone = a + "\\gone";
  ASSERT_TRUE(CreateDirectoryW(LongPath(gone)->c_str(), nullptr));
  RememberDisc(gone);
  RememberDisc(disc_);
  RememberDisc(a);
  // Remembering disc_ again moves it to the front and does not list it twice, which gives disc_
  // and then a. The next two calls must add nothing: one path is relative, and the other has a
  // line break that must not turn its second half into an entry.
  RememberDisc(disc_);
  RememberDisc("relative\\disc");
  RememberDisc(a + "\r\nC:\\injected");
  // The folder is removed only after it was remembered, so its absence from the list shows that
  // RecentDiscs leaves out folders that no longer exist.
  RemoveDirectoryW(LongPath(gone)->c_str());
  const std::vector<std::string> recent = RecentDiscs();
  // At least two and not exactly two, since discs remembered before the test may follow.
  ASSERT_GE(recent.size(), 2u);
  EXPECT_EQ(recent[0], disc_);
  EXPECT_EQ(recent[1], a);
  for (const std::string& disc : recent) {
    EXPECT_NE(disc, gone);
    EXPECT_NE(disc, "C:\\injected");
    EXPECT_NE(disc, "relative\\disc");
  }

  if (kept) {
    ASSERT_TRUE(ReplaceWhole(*LongPath(listFile), kept->bytes, &error)) << error;
  } else {
    DeleteFileW(LongPath(listFile)->c_str());
  }
}

}  // namespace
}  // namespace tallix::designer
