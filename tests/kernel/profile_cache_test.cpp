// The parsed copy of the profile file read last: what makes it read the file again. The cache
// here trusts a copy at once, so each check shows on its own; the one the API uses also waits
// until a file has been quiet for a while (its own test is "SeesAnEditAtTheNextCall").
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "kernel/profile_cache.h"
#include "named_pipe.h"
#include "scratch_directory.h"

namespace {

using tallix::win32::ProfileCache;
using tallix::win32::testing::ScratchDirectory;

std::string ValueOf(ProfileCache& cache, const std::string& path) {
  auto profile = cache.Load(path);
  if (!profile) return "<unreadable>";
  return profile->Find("A", "k").value_or("<missing>");
}

// Gives a file the modification time it had before, as a copy that keeps times does.
void PutBackModificationTime(const std::string& path, const struct stat& before) {
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(ProfileCache, ReadsTheFileAgainOnlyWhenItChanged) {
  const struct {
    const char* name;
    std::function<void(const ScratchDirectory&)> change;
    const char* expected;
  } cases[] = {
      {"unchanged", [](const ScratchDirectory&) {}, "one"},
      {"rewritten in place, same size, modification time put back",
       [](const ScratchDirectory& dir) {
         struct stat before;
         ASSERT_EQ(stat(dir.NativePath("Config.ini").c_str(), &before), 0);
         dir.Write("Config.ini", "[A]\nk=two\n");
         PutBackModificationTime(dir.NativePath("Config.ini"), before);
       },
       "two"},
      {"replaced by another file of the same size and times",
       [](const ScratchDirectory& dir) {
         struct stat before;
         ASSERT_EQ(stat(dir.NativePath("Config.ini").c_str(), &before), 0);
         dir.Write("next.ini", "[A]\nk=two\n");
         PutBackModificationTime(dir.NativePath("next.ini"), before);
         ASSERT_EQ(std::rename(dir.NativePath("next.ini").c_str(), dir.NativePath("Config.ini").c_str()), 0);
       },
       "two"},
      {"removed",
       [](const ScratchDirectory& dir) { ASSERT_EQ(std::remove(dir.NativePath("Config.ini").c_str()), 0); },
       "<unreadable>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    dir.Write("Config.ini", "[A]\nk=one\n");
    const std::string path = dir.NativePath("Config.ini");
    ProfileCache cache(timespec{0, 0});
    auto first = cache.Load(path);
    ASSERT_NE(first, nullptr);
    // Long enough for the file system's clock to move on, so a change shows in the times.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    c.change(dir);
    EXPECT_EQ(ValueOf(cache, path), c.expected);
    if (std::string(c.name) == "unchanged") {
      EXPECT_EQ(cache.Load(path), first) << "read again though unchanged";
    }
  }
}

// A copy not yet trusted (the file changed less than `settle` ago) is read again at every
// lookup, but parsed again only when its bytes differ.
TEST(ProfileCache, AnUntrustedCopyIsParsedAgainOnlyWhenItsBytesChanged) {
  ScratchDirectory dir;
  dir.Write("Config.ini", "[A]\nk=one\n");
  const std::string path = dir.NativePath("Config.ini");
  ProfileCache cache(timespec{3600, 0});
  auto first = cache.Load(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Load(path), first) << "parsed again though the bytes are the same";
  dir.Write("Config.ini", "[A]\nk=two\n");
  EXPECT_EQ(ValueOf(cache, path), "two");
  EXPECT_NE(cache.Load(path), first);
}

// A file its only writer hands over with its bytes is not read again, however recent (the
// bytes handed over here differ from the file's only to show that); a later change of the file
// is still seen.
TEST(ProfileCache, AnAdoptedCopyStandsForTheFileUntilItChanges) {
  ScratchDirectory dir;
  dir.Write("Config.ini", "[A]\nk=one\n");
  const std::string path = dir.NativePath("Config.ini");
  ProfileCache cache(timespec{3600, 0});
  cache.Adopt(path, "[A]\nk=two\n");
  EXPECT_EQ(ValueOf(cache, path), "two");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  dir.Write("Config.ini", "[A]\nk=three\n");
  EXPECT_EQ(ValueOf(cache, path), "three");
}

TEST(ProfileCache, APipeInPlaceOfTheFileIsUnreadableWithoutWaiting) {
  ScratchDirectory dir;
  dir.Write("Config.ini", "[A]\nk=one\n");
  const std::string path = dir.NativePath("Config.ini");
  ProfileCache cache(timespec{0, 0});
  ASSERT_EQ(ValueOf(cache, path), "one");
  ASSERT_EQ(std::remove(path.c_str()), 0);
  tallix::testing::NamedPipe pipe(path);
  ASSERT_TRUE(pipe.made());
  std::string value;
  EXPECT_TRUE(pipe.ReturnsWithoutWaiting([&] { value = ValueOf(cache, path); }));
  EXPECT_EQ(value, "<unreadable>");
}

}  // namespace
