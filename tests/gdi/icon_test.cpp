// Icons: .ico files, icon resources, icon info round trips and drawing through masks and alpha.
#include "bmp_fixture.h"
#include "gdi_test_support.h"

#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tallix::test {
namespace {

using tallix::win32::LiveGdiObjectCount;

// An icon image: info header with doubled height, colour rows bottom-up, AND mask rows.
// `colors` top row first (0xAARRGGBB for 32 bits), `transparent` marks AND-mask 1 bits.
Bytes IconDib(int size, int bpp, const std::vector<uint32_t>& colors, const std::vector<bool>& transparent) {
  // Both vectors need size * size entries, as they're indexed without a check. Pixels are written
  // as 3 or 4 bytes, so bpp must be 24 or 32.
  Bytes b;
  Put32(b, 40);
  Put32(b, size);
  Put32(b, size * 2);
  Put16(b, 1);
  Put16(b, bpp);
  // These six zero fields bring the header to its 40 bytes.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  // Rows are padded to 4 bytes: two 24-bit pixels take 6 bytes and get 8.
  int colorStride = ((size * bpp + 31) / 32) * 4;
  for (int y = size - 1; y >= 0; --y) {
    Bytes row;
    for (int x = 0; x < size; ++x) {
      uint32_t c = colors[y * size + x];
      row.push_back(uint8_t(c));
      row.push_back(uint8_t(c >> 8));
      row.push_back(uint8_t(c >> 16));
      if (bpp == 32) row.push_back(uint8_t(c >> 24));
    }
    row.resize(colorStride, 0);
    b.insert(b.end(), row.begin(), row.end());
  }
  // The mask has one bit per pixel, leftmost in the top bit, and is padded the same way, so even a
  // 2-pixel row takes 4 bytes.
  int maskStride = ((size + 31) / 32) * 4;
  for (int y = size - 1; y >= 0; --y) {
    Bytes row(maskStride, 0);
    for (int x = 0; x < size; ++x)
      if (transparent[y * size + x]) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// Writes a 6-byte header, one 16-byte entry per image, then the image data. The first number of
// each pair is the size the directory claims, which need not match the data.
Bytes IcoFile(const std::vector<std::pair<int, Bytes>>& images) {
  Bytes f;
  Put16(f, 0);
  Put16(f, 1);
  Put16(f, uint32_t(images.size()));
  // Image data starts after the whole directory: with three images, at 6 + 48 = 54.
  uint32_t offset = 6 + 16 * uint32_t(images.size());
  for (const auto& [size, data] : images) {
    f.push_back(uint8_t(size));
    f.push_back(uint8_t(size));
    f.push_back(0);
    f.push_back(0);
    Put16(f, 1);
    Put16(f, 0);  // bit count left 0, as many writers do
    Put32(f, uint32_t(data.size()));
    Put32(f, offset);
    offset += uint32_t(data.size());
  }
  // The data must follow in the same order as the entries, because the offsets above were added up
  // that way.
  for (const auto& image : images) f.insert(f.end(), image.second.begin(), image.second.end());
  return f;
}

// Three different non-zero channels, so swapped or wrongly blended ones show up.
constexpr uint32_t kGround = 0x405060;

// The DC draws directly into screen's pixels. With cx and cy at 0 and no DI_DEFAULTSIZE, the icon
// is drawn at its own size.
PixelImage DrawOnGround(HICON icon, int w, int h, int cx = 0, int cy = 0) {
  PixelImage screen(w, h, kGround);
  tallix::win32::PixelSurface surface{screen.pixels.data(), w, h, w};
  HDC dc = tallix::win32::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, w, h});
  EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, cx, cy, 0, nullptr, DI_NORMAL));
  tallix::win32::DeleteSurfaceDC(dc);
  return screen;
}

TEST(IconResources, MaskKeepsBackgroundAndColourShows) {
  // 2x2, 24 bits: top-left transparent, the rest red, green, blue.
  Bytes dib = IconDib(2, 24, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {true, false, false, false});
  std::size_t before = LiveGdiObjectCount();
  HICON icon = CreateIconFromResourceEx(dib.data(), DWORD(dib.size()), TRUE, 0x00030000, 0, 0, 0);
  ASSERT_NE(icon, nullptr);
  PixelImage expected(2, 2, std::vector<uint32_t>{kGround, 0xFF0000, 0x00FF00, 0x0000FF});
  EXPECT_PRED_FORMAT2(PixelsEqual, expected, DrawOnGround(icon, 2, 2));

  ICONINFO info{};
  // GetIconInfo hands out new bitmaps that the caller must delete.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_PRED_FORMAT2(PixelsEqual, PixelImage(2, 2, std::vector<uint32_t>{0xFFFFFF, 0, 0, 0}), ReadBitmap(info.hbmMask));
  // The bitmaps are deleted before the copy is drawn, so it must hold its own pixels.
  HICON copy = CreateIconIndirect(&info);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  ASSERT_NE(copy, nullptr);
  EXPECT_PRED_FORMAT2(PixelsEqual, expected, DrawOnGround(copy, 2, 2));
  DestroyIcon(copy);
  DestroyIcon(icon);
  EXPECT_EQ(LiveGdiObjectCount(), before);
}

TEST(IconResources, AlphaBlendsAndDefaultSizeScales) {
  // 32 bits: opaque white, fully transparent, half-transparent black, opaque black.
  Bytes dib = IconDib(2, 32, {0xFFFFFFFF, 0x00FF0000, 0x80000000, 0xFF000000}, {false, true, false, false});
  HICON icon = CreateIconFromResourceEx(dib.data(), DWORD(dib.size()), TRUE, 0x00030000, 0, 0, 0);
  ASSERT_NE(icon, nullptr);
  PixelImage got = DrawOnGround(icon, 2, 2);
  EXPECT_EQ(got.at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(got.at(1, 0), kGround);
  // Alpha 0x80 over black keeps about half the ground: 0x40, 0x50, 0x60 become 0x20, 0x28, 0x30.
  EXPECT_EQ(got.at(0, 1), 0x202830u) << "half of 0x405060";
  EXPECT_EQ(got.at(1, 1), 0x000000u);
  // DrawIcon draws at the system icon size, 32 x 32.
  PixelImage big(40, 40, kGround);
  tallix::win32::PixelSurface surface{big.pixels.data(), 40, 40, 40};
  HDC dc = tallix::win32::CreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 40, 40});
  ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
  tallix::win32::DeleteSurfaceDC(dc);
  // At 32 x 32 each source pixel covers a 16 x 16 block: (15, 15) ends the white one and (31, 31)
  // the opaque black one, while (32, 32) is just outside the icon.
  EXPECT_EQ(big.at(15, 15), 0xFFFFFFu);
  EXPECT_EQ(big.at(31, 31), 0x000000u);
  EXPECT_EQ(big.at(32, 32), kGround);
  DestroyIcon(icon);
}

// Each entry here is 14 bytes and ends in a 2-byte id, where a file's entry has a 4-byte offset.
TEST(IconResources, DirectoryLookupPrefersExactSizeThenDepth) {
  // GRPICONDIR: 16x16 8-bit (id 1), 32x32 4-bit (id 2), 32x32 32-bit (id 3), 48x48 (id 4).
  Bytes dir;
  Put16(dir, 0);
  Put16(dir, 1);
  Put16(dir, 4);
  struct E { int size, bits, id; };
  for (E e : {E{16, 8, 1}, E{32, 4, 2}, E{32, 32, 3}, E{48, 32, 4}}) {
    dir.push_back(uint8_t(e.size));
    dir.push_back(uint8_t(e.size));
    dir.push_back(0);
    dir.push_back(0);
    Put16(dir, 1);
    Put16(dir, e.bits);
    Put32(dir, 100);
    Put16(dir, e.id);
  }
  // Ids 2 and 3 both match in size, and the 32-bit image wins over the 4-bit one.
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 32, 32, 0), 3);
  // Zero sizes with LR_DEFAULTSIZE stand for the system icon size, 32 x 32.
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 0, 0, LR_DEFAULTSIZE), 3);
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 16, 16, 0), 1);
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 40, 40, 0), 4) << "larger scales down better";
  // The first word should be 0 and the directory lists no images, so the lookup gives 0.
  Bytes bad = {1, 0, 1, 0, 0, 0};
  EXPECT_EQ(LookupIconIdFromDirectoryEx(bad.data(), TRUE, 32, 32, 0), 0);
}

TEST(IconFiles, LoadsBestEntrySkippingPngAndRefusesJunk) {
  auto dir = std::filesystem::temp_directory_path() / ("tallix-ico-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const Bytes& bytes) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  };
  // Only the signature is real; the rest is zeros, so choosing this entry couldn't give a picture.
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.resize(64, 0);
  Bytes small = IconDib(2, 24, std::vector<uint32_t>(4, 0x00FF00), std::vector<bool>(4, false));
  Bytes large = IconDib(4, 24, std::vector<uint32_t>(16, 0x0000FF), std::vector<bool>(16, false));
  std::string good = write("good.ico", IcoFile({{2, small}, {4, large}, {32, png}}));
  HICON icon = static_cast<HICON>(LoadImageA(nullptr, good.c_str(), IMAGE_ICON, 4, 4, LR_LOADFROMFILE));
  ASSERT_NE(icon, nullptr);
  // The two usable images have different colours, so a single pixel tells which one was chosen.
  EXPECT_EQ(DrawOnGround(icon, 4, 4).at(3, 3), 0x0000FFu);
  DestroyIcon(icon);
  icon = static_cast<HICON>(LoadImageA(nullptr, good.c_str(), IMAGE_ICON, 2, 2, LR_LOADFROMFILE));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(DrawOnGround(icon, 2, 2).at(1, 1), 0x00FF00u);
  DestroyIcon(icon);

  Bytes truncated = IcoFile({{4, large}});
  // Removes the 16 mask bytes and the last 4 colour bytes, while the directory still states the
  // full length.
  truncated.resize(truncated.size() - 20);
  // In order: an empty file, a header with no entries, a file with only the PNG entry, and the
  // shortened one.
  for (const Bytes& junk : {Bytes{}, Bytes{0, 0, 1, 0, 0, 0}, IcoFile({{32, png}}), truncated}) {
    std::string path = write("junk.ico", junk);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tallix::test
