// Bitmaps with equal pixels hold them once: the same picture loaded many times, copies that
// were then drawn into in the same way, and new bitmaps filled with a copy of the same spot.
// Drawing into one copy never shows in another.
#include "bmp_fixture.h"
#include "gdi_test_support.h"

#include "gdi/bitmap.h"
#include "gdi/picture_cache.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace tallix::test {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A 24-bit picture with a different colour in every pixel and a white (see-through) frame.
Bytes Picture() {
  Bytes bits;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool frame = x < 4 || y < 4 || x >= kWidth - 4 || y >= kHeight - 4;
      bits.push_back(frame ? 0xFF : uint8_t(x * 4));
      bits.push_back(frame ? 0xFF : uint8_t(y * 5));
      bits.push_back(frame ? 0xFF : uint8_t(x ^ y));
    }
  }
  return BuildBmp({40, kWidth, kHeight, 24, 0, {}, {}, bits});
}

HBITMAP Bitmap(const UniqueGdi& held) { return static_cast<HBITMAP>(held.get()); }
long Holders(HBITMAP bitmap) { return win32::LookupGdi<win32::BitmapObject>(bitmap)->pixelHolders(); }
long Holders(const UniqueGdi& held) { return Holders(Bitmap(held)); }

// Bytes the heap holds now; 0 where the allocator does not say (under AddressSanitizer).
std::size_t HeapInUse() { return mallinfo2().uordblks; }

class PixelSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counted holders are bitmaps only: the cache of loaded files (a file settled for long
    // enough is kept) would be one more.
    win32::SharedPictureCache().SetByteBudget(0);
    dir_ = std::filesystem::temp_directory_path() /
           ("tallix-sharing-" + std::to_string(::getpid()) + "-" + CurrentTestStem());
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "picture.bmp").string();
    Bytes file = Picture();
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    win32::SharedPictureCache().SetByteBudget(win32::kSharedPictureCacheBytes);
  }

  HBITMAP Load() const {
    return static_cast<HBITMAP>(LoadImageA(nullptr, path_.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }

  std::filesystem::path dir_;
  std::string path_;
};

// What the launcher does to every button's picture: a mask from the white pixels, then the
// white pixels blackened through it.
void MaskAndBlacken(HBITMAP picture, HBITMAP* mask) {
  *mask = CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
  HDC imageDc = CreateCompatibleDC(nullptr);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldImage = SelectObject(imageDc, picture);
  HGDIOBJ oldMask = SelectObject(maskDc, *mask);
  SetBkColor(imageDc, RGB(255, 255, 255));
  BitBlt(maskDc, 0, 0, kWidth, kHeight, imageDc, 0, 0, SRCCOPY);
  SetTextColor(imageDc, RGB(255, 255, 255));
  SetBkColor(imageDc, RGB(0, 0, 0));
  BitBlt(imageDc, 0, 0, kWidth, kHeight, maskDc, 0, 0, SRCAND);
  SelectObject(imageDc, oldImage);
  SelectObject(maskDc, oldMask);
  DeleteDC(imageDc);
  DeleteDC(maskDc);
}

TEST_F(PixelSharing, ThePicturesOfManyButtonsAreHeldOnce) {
  constexpr int kButtons = 200;
  const PixelImage original = ReadBitmap(Bitmap(UniqueGdi(Load())));
  HBITMAP first = Load();
  HBITMAP firstMask = nullptr;
  MaskAndBlacken(first, &firstMask);
  const PixelImage blackened = ReadBitmap(first);
  const PixelImage mask = ReadBitmap(firstMask);
  ASSERT_NE(blackened.pixels, original.pixels) << "the frame was blackened";

  const std::size_t heapBefore = HeapInUse();
  std::vector<UniqueGdi> held;
  for (int i = 0; i < kButtons; ++i) {
    HBITMAP picture = Load();
    HBITMAP pictureMask = nullptr;
    MaskAndBlacken(picture, &pictureMask);
    held.emplace_back(picture);
    held.emplace_back(pictureMask);
  }
  const std::size_t heapAfter = HeapInUse();

  EXPECT_EQ(Holders(first), kButtons + 1);
  EXPECT_EQ(Holders(firstMask), kButtons + 1);
  for (int i = 0; i < kButtons; i += 37) {
    SCOPED_TRACE("button " + std::to_string(i));
    EXPECT_PRED_FORMAT2(PixelsEqual, blackened, ReadBitmap(Bitmap(held[2 * i])));
    EXPECT_PRED_FORMAT2(PixelsEqual, mask, ReadBitmap(Bitmap(held[2 * i + 1])));
  }
  if (heapBefore != 0) {
    // Held apart, the colour pictures alone would take 200 x 12 KB.
    const std::size_t onePicture = std::size_t{kWidth} * kHeight * 4;
    EXPECT_LT(heapAfter - heapBefore, kButtons * onePicture / 4);
  }
  DeleteObject(first);
  DeleteObject(firstMask);
}

struct WriteCase {
  const char* name;
  // Draws into `target`, selected in `dc`; `other` is a second copy selected in `otherDc`.
  std::function<void(HDC dc, HBITMAP target, HDC otherDc)> draw;
};

TEST_F(PixelSharing, DrawingIntoOneCopyLeavesTheOthersAsLoaded) {
  const WriteCase cases[] = {
      {"FillRect", [](HDC dc, HBITMAP, HDC) {
         RECT r{2, 2, 20, 10};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       }},
      {"PatBlt", [](HDC dc, HBITMAP, HDC) { PatBlt(dc, 0, 0, kWidth, kHeight, DSTINVERT); }},
      {"SetPixel", [](HDC dc, HBITMAP, HDC) { SetPixel(dc, 10, 10, RGB(1, 2, 3)); }},
      {"TextOutA", [](HDC dc, HBITMAP, HDC) {
         SetTextColor(dc, RGB(255, 0, 0));
         TextOutA(dc, 6, 6, "Tallix", 6);
       }},
      {"BitBlt from the copy it shares its pixels with", [](HDC dc, HBITMAP, HDC otherDc) {
         BitBlt(dc, 0, 0, kWidth, kHeight, otherDc, 1, 1, SRCINVERT);
       }},
      {"BitBlt within itself", [](HDC dc, HBITMAP, HDC) {
         BitBlt(dc, 3, 2, kWidth, kHeight, dc, 0, 0, SRCCOPY);
       }},
      {"StretchBlt", [](HDC dc, HBITMAP, HDC otherDc) {
         StretchBlt(dc, 0, 0, kWidth, kHeight, otherDc, 0, 0, kWidth / 2, kHeight / 2, SRCCOPY);
       }},
      {"SetBitmapBits", [](HDC, HBITMAP target, HDC) {
         std::vector<uint32_t> zeros(std::size_t{kWidth} * kHeight, 0);
         SetBitmapBits(target, static_cast<DWORD>(zeros.size() * 4), zeros.data());
       }},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    UniqueGdi target(Load());
    UniqueGdi other(Load());
    UniqueGdi bystander(Load());
    const PixelImage loaded = ReadBitmap(Bitmap(other));
    ASSERT_EQ(Holders(target), 3);
    {
      SelectedDc dc(Bitmap(target));
      SelectedDc otherDc(Bitmap(other));
      c.draw(dc.get(), Bitmap(target), otherDc.get());
      EXPECT_PRED_FORMAT2(PixelsEqual, loaded, ReadBitmap(Bitmap(other)));
    }
    const PixelImage drawn = ReadBitmap(Bitmap(target));
    EXPECT_NE(drawn.pixels, loaded.pixels) << "the case draws nothing";
    EXPECT_PRED_FORMAT2(PixelsEqual, loaded, ReadBitmap(Bitmap(other)));
    EXPECT_PRED_FORMAT2(PixelsEqual, loaded, ReadBitmap(Bitmap(bystander)));
    EXPECT_EQ(Holders(target), 1);
    EXPECT_EQ(Holders(other), 2);
  }
}

// What every image button does when it first paints: copies the face under it into a new
// bitmap, which stays selected in a DC of its own to paint with. Thousands of buttons on the
// same spot (a disc whose ButtonNum is far above its sections) must hold that copy once.
TEST_F(PixelSharing, NewBitmapsFilledWithTheSameSpotHoldItOnce) {
  constexpr int kCopies = 50, kSpotX = 5, kSpotY = 7, kSpotWidth = 20, kSpotHeight = 10;
  UniqueGdi face(Load());
  const PixelImage facePixels = ReadBitmap(Bitmap(face));
  PixelImage spot(kSpotWidth, kSpotHeight);
  for (int y = 0; y < kSpotHeight; ++y) {
    for (int x = 0; x < kSpotWidth; ++x) spot.at(x, y) = facePixels.at(kSpotX + x, kSpotY + y);
  }
  SelectedDc faceDc(Bitmap(face));
  std::vector<UniqueGdi> copies;
  std::vector<std::unique_ptr<SelectedDc>> copyDcs;
  for (int i = 0; i < kCopies; ++i) {
    copies.emplace_back(CreateCompatibleBitmap(faceDc, kSpotWidth, kSpotHeight));
    copyDcs.push_back(std::make_unique<SelectedDc>(Bitmap(copies.back())));
    BitBlt(*copyDcs.back(), 0, 0, kSpotWidth, kSpotHeight, faceDc, kSpotX, kSpotY, SRCCOPY);
  }
  EXPECT_EQ(Holders(copies[0]), kCopies);
  EXPECT_PRED_FORMAT2(PixelsEqual, spot, ReadBitmap(Bitmap(copies[kCopies - 1])));

  // A spot reaching past the face's edge (a control larger than the window, or partly
  // outside it) is copied as far as the face goes; what lies beyond is the same nothing in
  // every copy, and the copies are held once as well.
  std::vector<UniqueGdi> overhanging;
  std::vector<std::unique_ptr<SelectedDc>> overhangingDcs;
  for (int i = 0; i < kCopies; ++i) {
    overhanging.emplace_back(CreateCompatibleBitmap(faceDc, kWidth + 30, kSpotHeight));
    overhangingDcs.push_back(std::make_unique<SelectedDc>(Bitmap(overhanging.back())));
    BitBlt(*overhangingDcs.back(), 0, 0, kWidth + 30, kSpotHeight, faceDc, 0, kSpotY, SRCCOPY);
  }
  EXPECT_EQ(Holders(overhanging[0]), kCopies);
  const PixelImage overhang = ReadBitmap(Bitmap(overhanging[kCopies - 1]));
  EXPECT_EQ(overhang.at(kWidth - 1, 0), facePixels.at(kWidth - 1, kSpotY));
  EXPECT_EQ(overhang.at(kWidth + 29, kSpotHeight - 1), 0u) << "beyond the face: nothing";

  // Drawn into while still selected (a face copied again, a picture drawn over it): that
  // bitmap takes pixels of its own, and the others keep the spot.
  const struct {
    const char* what;
    std::function<void(HDC)> draw;
  } laterDrawing[] = {
      {"a second whole copy", [&](HDC dc) { BitBlt(dc, 0, 0, kSpotWidth, kSpotHeight, faceDc, 0, 0, SRCCOPY); }},
      {"a fill", [](HDC dc) { PatBlt(dc, 0, 0, kSpotWidth, kSpotHeight, DSTINVERT); }},
  };
  for (size_t i = 0; i < std::size(laterDrawing); ++i) {
    SCOPED_TRACE(laterDrawing[i].what);
    laterDrawing[i].draw(*copyDcs[i]);
    EXPECT_EQ(Holders(copies[i]), 1);
    EXPECT_NE(ReadBitmap(Bitmap(copies[i])).pixels, spot.pixels);
    EXPECT_PRED_FORMAT2(PixelsEqual, spot, ReadBitmap(Bitmap(copies[kCopies - 1])));
  }
  EXPECT_EQ(Holders(copies[kCopies - 1]), kCopies - static_cast<long>(std::size(laterDrawing)));
}

TEST_F(PixelSharing, ACopyDrawnBackToThePictureSharesItAgain) {
  UniqueGdi target(Load());
  UniqueGdi other(Load());
  {
    SelectedDc dc(Bitmap(target));
    PatBlt(dc.get(), 0, 0, kWidth, kHeight, DSTINVERT);
    EXPECT_EQ(Holders(target), 1);
    PatBlt(dc.get(), 0, 0, kWidth, kHeight, DSTINVERT);
  }
  EXPECT_EQ(Holders(target), 2);
  // Deleting one copy leaves the other whole.
  const PixelImage loaded = ReadBitmap(Bitmap(other));
  other.reset();
  EXPECT_PRED_FORMAT2(PixelsEqual, loaded, ReadBitmap(Bitmap(target)));
  EXPECT_EQ(Holders(target), 1);
}

}  // namespace
}  // namespace tallix::test
