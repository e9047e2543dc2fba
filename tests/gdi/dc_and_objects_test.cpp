// Device contexts and objects: defaults, selection, saved states, handles and leaks.
#include "gdi_test_support.h"

#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

namespace tallix::test {
namespace {

using tallix::win32::LiveGdiObjectCount;

// GetCurrentObject reads the selected bitmap without changing the selection, and GetObjectA
// returns the number of bytes it filled in, hence the comparison with the structure's size.
TEST(MemoryDc, StartsWithOneByOneMonochromeBitmapAndWindowsDefaults) {
  UniqueDc dc(CreateCompatibleDC(nullptr));
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(GetCurrentObject(dc.get(), OBJ_BITMAP), sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(GetBkColor(dc.get()), RGB(255, 255, 255));
  EXPECT_EQ(GetTextColor(dc.get()), RGB(0, 0, 0));
  EXPECT_EQ(GetBkMode(dc.get()), OPAQUE);
  EXPECT_EQ(GetStretchBltMode(dc.get()), BLACKONWHITE);
  // So a bitmap "compatible" with a fresh memory DC is monochrome, as on Windows.
  UniqueGdi compatible(CreateCompatibleBitmap(dc.get(), 5, 3));
  // The new bitmap takes its depth from the one selected in the DC. Five one-bit pixels fit in one
  // byte, which padding makes two.
  ASSERT_EQ(GetObjectA(compatible.get(), sizeof bm, &bm), int(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(bm.bmWidthBytes, 2) << "monochrome rows are padded to 16 bits";
}

// Monochrome rows round up to 2 bytes: 17 pixels need 3 bytes and get 4, 33 need 5 and get 6. A
// 24-bit request is stored as 32-bit, so 7 pixels take 28 bytes.
TEST(Bitmaps, DescriptionsAndRowPadding) {
  struct Row { int w, h; UINT bpp; int widthBytes; WORD bitsPixel; };
  const Row rows[] = {{1, 1, 1, 2, 1}, {16, 2, 1, 2, 1}, {17, 2, 1, 4, 1}, {33, 1, 1, 6, 1},
                      {3, 2, 32, 12, 32}, {7, 1, 24, 28, 32}};
  for (const Row& r : rows) {
    UniqueGdi b(CreateBitmap(r.w, r.h, 1, r.bpp, nullptr));
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(b.get(), sizeof bm, &bm), int(sizeof bm)) << r.w << "x" << r.h;
    EXPECT_EQ(bm.bmWidth, r.w);
    EXPECT_EQ(bm.bmHeight, r.h);
    EXPECT_EQ(bm.bmWidthBytes, r.widthBytes) << r.w << " px at " << r.bpp;
    EXPECT_EQ(bm.bmBitsPixel, r.bitsPixel);
    EXPECT_EQ(bm.bmPlanes, 1);
  }
  // The 24-byte BITMAP of 32-bit Windows programs is accepted.
  UniqueGdi b(CreateBitmap(4, 4, 1, 32, nullptr));
  // In a 64-bit build BITMAP itself is 32 bytes, because its bits pointer is wider, so a size
  // check against sizeof alone would turn these callers away.
  unsigned char small[24];
  EXPECT_EQ(GetObjectA(b.get(), 24, small), 24);
}

// GetDIBits: rows come out in the order the header asks for (bottom-up for a positive height),
// padded to 4 bytes, blue first; a monochrome bitmap reads as black and white.
TEST(Bitmaps, DeviceIndependentRowsInEitherOrder) {
  // All 18 channel bytes differ, so a swapped row, column or channel can't go unnoticed.
  PixelImage image(3, 2);
  image.at(0, 0) = 0x112233; image.at(1, 0) = 0x445566; image.at(2, 0) = 0x778899;
  image.at(0, 1) = 0xAABBCC; image.at(1, 1) = 0xDDEEFF; image.at(2, 1) = 0x010203;
  UniqueGdi colour(ColorBitmap(image));
  UniqueDc dc(CreateCompatibleDC(nullptr));

  BITMAPINFO info{};
  // With biBitCount left at 0 and no buffer, the call below only fills in the header. biSize must
  // be set first, as it says which header the caller passed.
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_NE(GetDIBits(dc.get(), static_cast<HBITMAP>(colour.get()), 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biWidth, 3);
  EXPECT_EQ(info.bmiHeader.biHeight, 2);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);

  // A negative height asks for top-down rows. The 24-bit rows hold 9 bytes of pixels and 3 of
  // padding, which keep the 0xEE the buffer was filled with.
  struct Case { int bits; LONG height; std::vector<uint8_t> expected; };
  const Case cases[] = {
      {32, -2, {0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0, 0x99, 0x88, 0x77, 0,
                0xCC, 0xBB, 0xAA, 0, 0xFF, 0xEE, 0xDD, 0, 0x03, 0x02, 0x01, 0}},
      {24, 2, {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0xEE, 0xEE, 0xEE,
               0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0xEE, 0xEE, 0xEE}},
  };
  // The cases share one header and change only depth, height and compression; biWidth stays 3 from
  // the query above.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    info.bmiHeader.biBitCount = static_cast<WORD>(c.bits);
    info.bmiHeader.biHeight = c.height;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> bytes(c.expected.size(), 0xEE);  // padding stays as it was
    EXPECT_EQ(GetDIBits(dc.get(), static_cast<HBITMAP>(colour.get()), 0, 2, bytes.data(), &info,
                        DIB_RGB_COLORS), 2);
    EXPECT_EQ(bytes, c.expected);
  }

  // One scan line from the bottom of a bottom-up DIB is the bitmap's last row.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biHeight = 2;
  uint8_t row[12] = {};
  EXPECT_EQ(GetDIBits(dc.get(), static_cast<HBITMAP>(colour.get()), 0, 1, row, &info, DIB_RGB_COLORS), 1);
  // 0xCC is the blue byte of 0xAABBCC, the left pixel of the last row.
  EXPECT_EQ(row[0], 0xCC);
  EXPECT_EQ(GetDIBits(dc.get(), static_cast<HBITMAP>(colour.get()), 5, 1, row, &info, DIB_RGB_COLORS), 0);

  PixelImage mono(2, 1);
  mono.at(0, 0) = 0xFFFFFF;
  UniqueGdi monochrome(MonoBitmap(mono));
  info.bmiHeader.biHeight = 1;
  EXPECT_EQ(GetDIBits(dc.get(), static_cast<HBITMAP>(monochrome.get()), 0, 1, row, &info, DIB_RGB_COLORS), 1);
  // biWidth is still 3 while this bitmap is 2 wide, so only the first 8 bytes, its two pixels, are
  // compared. The fourth byte of each stays 0, even for white.
  EXPECT_EQ((std::vector<uint8_t>(row, row + 8)), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));

  // Formats this platform does not produce are refused.
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(GetDIBits(dc.get(), static_cast<HBITMAP>(colour.get()), 0, 1, row, &info, DIB_RGB_COLORS), 0);
}

TEST(Objects, InvalidHandlesAreRefusedNotFollowed) {
  BITMAP bm{};
  HBITMAP stale = CreateBitmap(2, 2, 1, 1, nullptr);
  DeleteObject(stale);
  // Covers a null handle, a deleted one, a small number that is no valid address, and the address
  // of readable memory that isn't a GDI object. The last would get past a check that only asks
  // whether the memory can be read.
  for (HGDIOBJ h : {HGDIOBJ(nullptr), HGDIOBJ(stale), HGDIOBJ(uintptr_t(0x1234)), HGDIOBJ(&bm)}) {
    EXPECT_EQ(GetObjectA(h, sizeof bm, &bm), 0);
    EXPECT_FALSE(DeleteObject(h));
    EXPECT_EQ(GetObjectType(h), 0u);
  }
  EXPECT_EQ(CreateBitmap(-1, 2, 1, 1, nullptr), nullptr);
  // At 4 bytes a pixel this is 40,000,000,000 bytes, so the size overflows if worked out in 32
  // bits.
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr) << "absurd size must be refused";
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(MemoryDc, ADeletedDcStaysDeadAndLeavesNothingToTheNextOne) {
  // DCs come and go with every paint and their memory is reused: the old handle must still
  // be refused, and the new DC must not inherit the old one's settings or selections.
  const std::size_t live = LiveGdiObjectCount();
  // Reuse of freed memory is up to the allocator, so one round might miss it; forty make it
  // likely.
  for (int round = 0; round < 40; ++round) {
    HDC old = CreateCompatibleDC(nullptr);
    UniqueGdi bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
    SelectObject(old, bitmap.get());
    SetBkColor(old, RGB(1, 2, 3));
    IntersectClipRect(old, 1, 1, 2, 2);
    // The bitmap is still selected here. DeleteDC has to release it, or its holder couldn't delete
    // it at the end of the round and the final count would be too high.
    ASSERT_TRUE(DeleteDC(old));
    UniqueDc fresh(CreateCompatibleDC(nullptr));
    EXPECT_EQ(SetBkColor(old, RGB(9, 9, 9)), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(old));
    // If the old handle had reached the new DC, the call above would have changed this colour.
    EXPECT_EQ(GetBkColor(fresh.get()), RGB(255, 255, 255));
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(GetCurrentObject(fresh.get(), OBJ_BITMAP), sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    RECT clip{};
    EXPECT_EQ(GetClipBox(fresh.get(), &clip), SIMPLEREGION);
    // The right edge is that of the fresh 1 x 1 bitmap; the old DC's clip ended at 2.
    EXPECT_EQ(clip.right, 1);
  }
  EXPECT_EQ(LiveGdiObjectCount(), live);
}

TEST(Objects, SelectReturnsPreviousAndSelectedBitmapIsNotDeleted) {
  std::size_t before = LiveGdiObjectCount();
  {
    // The inner block destroys both DCs before the objects are counted.
    UniqueDc dc(CreateCompatibleDC(nullptr));
    HBITMAP first = CreateBitmap(2, 2, 1, 32, nullptr);
    HBITMAP second = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ original = SelectObject(dc.get(), first);
    EXPECT_NE(original, nullptr);
    EXPECT_EQ(SelectObject(dc.get(), second), first);
    EXPECT_FALSE(DeleteObject(second)) << "a bitmap in use by a DC";
    UniqueDc other(CreateCompatibleDC(nullptr));
    EXPECT_EQ(SelectObject(other.get(), second), nullptr) << "one DC per bitmap";
    // Putting the original bitmap back releases the second one, and only then does DeleteObject
    // accept it.
    EXPECT_EQ(SelectObject(dc.get(), original), second);
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteObject(first));

    // A brush deleted while selected stays usable until the DC lets it go.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ oldBrush = SelectObject(dc.get(), brush);
    // Unlike a bitmap, a selected brush can be deleted: the call succeeds at once, and the handle
    // dies when the DC selects another brush.
    EXPECT_TRUE(DeleteObject(brush));
    SelectObject(dc.get(), oldBrush);
    EXPECT_EQ(GetObjectType(brush), 0u);
  }
  EXPECT_EQ(LiveGdiObjectCount(), before);
}

TEST(Objects, StockObjectsAreSharedUncountedAndUndeletable) {
  std::size_t before = LiveGdiObjectCount();
  for (int i : {WHITE_BRUSH, GRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN,
                SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    HGDIOBJ h = GetStockObject(i);
    ASSERT_NE(h, nullptr) << i;
    EXPECT_EQ(GetStockObject(i), h);
    // DeleteObject reports success on a stock object but leaves it alone, so programs that delete
    // everything they selected keep working.
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_NE(GetObjectType(h), 0u) << "stock object " << i << " survived DeleteObject";
  }
  LOGBRUSH lb{};
  GetObjectA(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, UINT(BS_NULL));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  // The system colour brush isn't deleted here, so the final count also shows that handing it out
  // adds no object.
  GetObjectA(GetSysColorBrush(COLOR_WINDOW), sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(LiveGdiObjectCount(), before);
}

// Text colour marks the states: 1 is saved as level 1, 2 as level 2, and 3 is current.
// RestoreDC(-1) goes back one level to colour 2, and the positive number then returns to level 1.
TEST(SavedStates, RestoreBringsBackColoursObjectsAndClip) {
  UniqueDc dc(CreateCompatibleDC(nullptr));
  UniqueGdi bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
  HGDIOBJ oldBitmap = SelectObject(dc.get(), bitmap.get());
  SetTextColor(dc.get(), RGB(1, 1, 1));
  int level = SaveDC(dc.get());
  EXPECT_EQ(level, 1);
  SetTextColor(dc.get(), RGB(2, 2, 2));
  SaveDC(dc.get());
  SetTextColor(dc.get(), RGB(3, 3, 3));
  IntersectClipRect(dc.get(), 0, 0, 1, 1);
  SelectObject(dc.get(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(RestoreDC(dc.get(), -1));
  EXPECT_EQ(GetTextColor(dc.get()), RGB(2, 2, 2));
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  // This pixel is outside the 1 x 1 clip set after the save, and GetPixel would give CLR_INVALID
  // if that clip were still in force.
  EXPECT_EQ(GetPixel(dc.get(), 3, 3), RGB(0, 0, 0)) << "clip came back";
  EXPECT_TRUE(RestoreDC(dc.get(), level));
  EXPECT_EQ(GetTextColor(dc.get()), RGB(1, 1, 1));
  // Restoring a level also removes it from the stack, so it can't be used twice.
  EXPECT_FALSE(RestoreDC(dc.get(), 1)) << "that level is gone";
  // The holders run in reverse order, bitmap before DC, and a selected bitmap can't be deleted, so
  // it's taken out first.
  SelectObject(dc.get(), oldBitmap);
}

TEST(SurfaceDc, DrawsWithOriginAndNeverOutsideItsClip) {
  tallix::test::PixelImage screen(8, 6, 0x111111);
  tallix::win32::PixelSurface surface{screen.pixels.data(), 8, 6, 8};
  // The clip is in surface coordinates, while drawing calls count from the origin: (0, 0) in the
  // DC is surface pixel (2, 1), and (4, 0) is column 6, the first one right of the clip.
  HDC dc = tallix::win32::CreateSurfaceDC(surface, POINT{2, 1}, RECT{2, 1, 6, 4});
  HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0, 0));
  RECT all{-10, -10, 100, 100};
  FillRect(dc, &all, brush);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xFF, 0, 0));
  EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID) << "outside the clip";
  DeleteObject(brush);
  tallix::win32::DeleteSurfaceDC(dc);
  // The DC draws straight into screen.pixels, so the image can be compared without copying
  // anything back. The clip leaves 4 columns and 3 rows painted.
  PixelImage expected = ImageFromArt({"........", "..RRRR..", "..RRRR..", "..RRRR..", "........", "........"},
                                     {{'.', 0x111111}, {'R', 0xFF0000}});
  EXPECT_PRED_FORMAT2(PixelsEqual, expected, screen);
}

}  // namespace
}  // namespace tallix::test
