// Decoded pictures are reused only while their file is the one that was read: any change to
// the file, a file changed too recently to be trusted, or a different request decodes again;
// and a bitmap drawn into never changes what is kept.
#include "gdi/bitmap.h"
#include "gdi/picture_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "scratch_directory.h"

namespace tallix::test {
namespace {

using win32::FileVersion;
using win32::PictureCache;

constexpr timespec kNoSettle{0, 0};

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

PictureCache::Picture Pixels(std::size_t words, uint32_t value) {
  auto store = std::make_shared<win32::PixelStore>(words);
  std::fill_n(const_cast<uint32_t*>(store->words()), words, value);
  return {static_cast<int>(words), 1, 32, store};
}

class PictureCacheTest : public ::testing::Test {
 public:
  // Writes `name` in the scratch folder and returns the file's version as written.
  FileVersion Write(const std::string& name, const std::string& bytes) {
    scratch_.Write(name, bytes);
    return *win32::RegularFileVersion(scratch_.NativePath(name));
  }

  win32::testing::ScratchDirectory scratch_;
};

TEST_F(PictureCacheTest, AKeptPictureServesOnlyTheSameFileAskedForTheSameWay) {
  struct Case {
    const char* name;
    // What happens to the file between the read and the second look; returns its version then.
    std::function<FileVersion(PictureCacheTest&, const FileVersion& read)> change;
    PictureCache::Request askedAgain;
    bool reused;
  };
  const PictureCache::Request plain{};
  const Case cases[] = {
      {"unchanged", [](PictureCacheTest&, const FileVersion& read) { return read; }, plain, true},
      {"asked for at another size", [](PictureCacheTest&, const FileVersion& read) { return read; },
       {32, 16, false}, false},
      {"asked for as monochrome", [](PictureCacheTest&, const FileVersion& read) { return read; },
       {0, 0, true}, false},
      {"rewritten with as many bytes",
       [](PictureCacheTest& t, const FileVersion&) { return t.Write("a.bmp", "BMxxxxxx"); }, plain, false},
      {"grown", [](PictureCacheTest& t, const FileVersion&) { return t.Write("a.bmp", "BMxxxxxxy"); }, plain,
       false},
      {"replaced by another file",
       [](PictureCacheTest& t, const FileVersion&) {
         t.Write("b.bmp", "BMpppppp");
         std::filesystem::rename(t.scratch_.NativePath("b.bmp"), t.scratch_.NativePath("a.bmp"));
         return *win32::RegularFileVersion(t.scratch_.NativePath("a.bmp"));
       },
       plain, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureCache cache(kNoSettle, 1 << 20);
    const FileVersion read = Write("a.bmp", "BMpppppp");
    const PictureCache::Picture kept = Pixels(16, 0x123456);
    cache.Keep(read, Now(), plain, kept);
    ::usleep(10000);  // past the file system's clock step, so a rewrite gets new times
    const FileVersion now = c.change(*this, read);
    const std::optional<PictureCache::Picture> found = cache.Find(now, c.askedAgain);
    EXPECT_EQ(found.has_value(), c.reused);
    if (found) {
      EXPECT_EQ(found->pixels, kept.pixels);
    }
  }
}

TEST_F(PictureCacheTest, AFileReadTooSoonAfterItsLastChangeIsNotKept) {
  PictureCache cache(timespec{3, 0}, 1 << 20);
  const FileVersion justWritten = Write("a.bmp", "BMpppppp");
  cache.Keep(justWritten, Now(), {}, Pixels(16, 1));
  EXPECT_FALSE(cache.Find(justWritten, {}).has_value());
}

TEST_F(PictureCacheTest, PicturesUsedLongestAgoLeaveFirstWhenTheBudgetIsFull) {
  PictureCache cache(kNoSettle, 3 * 64 * sizeof(uint32_t));
  const FileVersion a = Write("a.bmp", "a"), b = Write("b.bmp", "b"), c = Write("c.bmp", "c"),
                    d = Write("d.bmp", "d");
  cache.Keep(a, Now(), {}, Pixels(64, 1));
  cache.Keep(b, Now(), {}, Pixels(64, 2));
  cache.Keep(c, Now(), {}, Pixels(64, 3));
  ASSERT_TRUE(cache.Find(a, {}).has_value());  // a is now the latest used; b the oldest
  cache.Keep(d, Now(), {}, Pixels(64, 4));
  EXPECT_TRUE(cache.Find(a, {}).has_value());
  EXPECT_FALSE(cache.Find(b, {}).has_value());
  EXPECT_TRUE(cache.Find(c, {}).has_value());
  EXPECT_TRUE(cache.Find(d, {}).has_value());
  // One picture larger than the whole budget is not kept, and pushes nothing out.
  cache.Keep(Write("e.bmp", "e"), Now(), {}, Pixels(4 * 64, 5));
  EXPECT_TRUE(cache.Find(d, {}).has_value());
}

TEST_F(PictureCacheTest, DrawingIntoABitmapMadeFromAKeptPictureLeavesThePictureAsKept) {
  PictureCache cache(kNoSettle, 1 << 20);
  const FileVersion read = Write("a.bmp", "BMpppppp");
  cache.Keep(read, Now(), {}, Pixels(16, 0x123456));
  std::optional<PictureCache::Picture> found = cache.Find(read, {});
  ASSERT_TRUE(found.has_value());
  win32::BitmapObject bitmap(16, 1, 32, found->pixels);
  bitmap.Set(3, 0, 0xABCDEF);
  EXPECT_EQ(bitmap.Get(3, 0), 0xABCDEFu);
  EXPECT_EQ(cache.Find(read, {})->pixels->words()[3], 0x123456u);
}

}  // namespace
}  // namespace tallix::test
