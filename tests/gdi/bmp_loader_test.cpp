// LoadImageA on every BMP layout Windows reads, and on broken files.
#include "bmp_fixture.h"
#include "gdi_test_support.h"
#include "named_pipe.h"

#include "gdi/dib_decoder.h"
#include "gdi/surface_dc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tallix::test {
namespace {

// Every test gets a directory of its own, made before it runs and removed after it, so files left
// by one case can't satisfy another. Both parameterised suites below derive from it, as do the
// plain tests at the end.
class BmpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("tallix-bmp-" + std::to_string(::getpid()) + "-" + CurrentTestStem());
    std::filesystem::create_directories(dir_);
  }
  // Removal is recursive, because some tests add subdirectories or other entries of their own.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Takes the bytes through a real file, so opening and reading are tested along with decoding.
  // The caller owns the returned bitmap and must delete it.
  HBITMAP Load(const Bytes& file) {
    std::string path = (dir_ / "picture.bmp").string();
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before LoadImageA opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }

  std::filesystem::path dir_;
};

// expectedBpp is the depth GetObjectA must report: 1 for a black and white palette in either
// order, 32 for the other layouts. Pixels alone wouldn't show the difference.
struct GoodCase {
  const char* name;
  BmpSpec spec;
  int expectedBpp;
  PixelImage expected;
};

// Pixels go row by row with the top row first, whatever order the file stores them in.
PixelImage Img(int w, int h, std::vector<uint32_t> px) { return PixelImage(w, h, std::move(px)); }

// Each spec lists the BmpSpec fields in their declared order, so the last number, where present,
// is colorsUsed. In the first case the bottom row comes first: 0xA0 starts with bits 101, giving
// white, black, white, and the top row 0x40 starts with 010, giving black, white, black. In the
// 555 case, the bytes 0x10, 0x42 form 0x4210, which is 16 in each channel and widens to 0x84.
const GoodCase kGood[] = {
    {"Mono1BitBlackAndWhite", {40, 3, 2, 1, 0, {0x000000, 0xFFFFFF}, {}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
     1, Img(3, 2, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF})},
    {"Mono1BitWhiteFirstPalette", {40, 2, 1, 1, 0, {0xFFFFFF, 0x000000}, {}, {0x40, 0, 0, 0}},
     1, Img(2, 1, {0xFFFFFF, 0x000000})},
    {"TwoColour1BitStaysColour", {40, 2, 1, 1, 0, {0xFF0000, 0x0000FF}, {}, {0x40, 0, 0, 0}},
     32, Img(2, 1, {0xFF0000, 0x0000FF})},
    {"Palette4Bit", {40, 3, 1, 4, 0, {0x000000, 0x112233, 0x445566}, {}, {0x12, 0x00, 0, 0}, 3},
     32, Img(3, 1, {0x112233, 0x445566, 0x000000})},
    {"Palette8BitIndexPastPaletteIsBlack", {40, 2, 1, 8, 0, {0x010203, 0xABCDEF}, {}, {1, 9, 0, 0}, 2},
     32, Img(2, 1, {0xABCDEF, 0x000000})},
    {"Rgb555WhiteIsExact", {40, 3, 1, 16, 0, {}, {}, {0xFF, 0x7F, 0x00, 0x7C, 0x10, 0x42, 0, 0}},
     32, Img(3, 1, {0xFFFFFF, 0xFF0000, 0x848484})},
    {"Bitfields565WhiteAndGreenAreExact", {40, 3, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0xFF, 0xFF, 0xE0, 0x07, 0x1F, 0x00, 0, 0}},
     32, Img(3, 1, {0xFFFFFF, 0x00FF00, 0x0000FF})},
    // Narrow channels widen by copying their high bits below themselves: blue 7 of 31 is 0x39,
    // green 51 of 63 is 0xCF (rounding would give 0x3A and 0xCE).
    {"Rgb555WidensByReplicatingHighBits", {40, 2, 1, 16, 0, {}, {}, {0x07, 0x00, 0xE0, 0x00, 0, 0, 0, 0}},
     32, Img(2, 1, {0x000039, 0x003900})},
    {"Bitfields565WidensByReplicatingHighBits", {40, 2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0x60, 0x06, 0x00, 0x38, 0, 0, 0, 0}},
     32, Img(2, 1, {0x00CF00, 0x390000})},
    {"Rgb24BottomUpWithPadding", {40, 3, 2, 24, 0, {}, {}, {
         /* bottom row */ 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0,
         /* top row */ 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x30, 0x20, 0x10, 0, 0, 0}},
     32, Img(3, 2, {0xFFFFFF, 0x000000, 0x102030, 0x030201, 0x060504, 0x090807})},
    {"Rgb24TopDown", {40, 1, -2, 24, 0, {}, {}, {0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0}},
     32, Img(1, 2, {0x112233, 0x445566})},
    {"Rgb32IgnoresFourthByte", {40, 2, 1, 32, 0, {}, {}, {0x33, 0x22, 0x11, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}},
     32, Img(2, 1, {0x112233, 0xFFFFFF})},
    {"Bitfields32InV5Header", {124, 1, 1, 32, 3, {}, {0x0000FF00, 0x00FF0000, 0xFF000000}, {0x00, 0x33, 0x22, 0x11}},
     32, Img(1, 1, {0x332211})},
    // A short palette: the file header's bits offset tells where the palette ends.
    {"Os2CoreHeader8BitShortPalette", {12, 2, 1, 8, 0, {0x000000, 0x00FF00}, {}, {1, 0, 0, 0}},
     32, Img(2, 1, {0x00FF00, 0x000000})},
    {"Os2CoreHeader24Bit", {12, 1, 1, 24, 0, {}, {}, {0x03, 0x02, 0x01, 0}},
     32, Img(1, 1, {0x010203})},
    // RLE8: run of 3 x index 1, end of line; literal 2 1 2 (padded), end of line; delta (1, 0)
    // then a run of 1 x index 2, end of bitmap. Rows are stored bottom-up; skipped pixels
    // take palette entry 0.
    {"Rle8RunsLiteralsAndDelta", {40, 3, 3, 8, 1, {0x000000, 0xAA0000, 0x00BB00}, {},
                                  {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1}, 3},
     32, Img(3, 3, {0x000000, 0x00BB00, 0x000000, 0x00BB00, 0xAA0000, 0x00BB00, 0xAA0000, 0xAA0000, 0xAA0000})},
    // RLE4: a run of 1 pixel (index 1), then a literal of 3 nibbles 2, 3, 1 (2 bytes, even).
    {"Rle4RunAndLiteral", {40, 4, 1, 4, 2, {0x000000, 0x110000, 0x002200, 0x000033}, {},
                           {1, 0x10, 0, 3, 0x23, 0x10, 0, 1}, 4},
     32, Img(4, 1, {0x110000, 0x002200, 0x000033, 0x110000})},
    {"Rle4AlternatingRun", {40, 3, 1, 4, 2, {0x000000, 0x110000, 0x002200}, {}, {3, 0x12, 0, 1}, 3},
     32, Img(3, 1, {0x110000, 0x002200, 0x110000})},
};

class GoodBmp : public BmpFiles, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(GoodBmp, LoadsExactly) {
  const GoodCase& c = GetParam();
  HBITMAP bitmap = Load(BuildBmp(c.spec));
  // This has to stop the test, as the checks below need a real bitmap.
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
  EXPECT_EQ(bm.bmBitsPixel, c.expectedBpp);
  // ReadBitmap turns both depths into 0xRRGGBB, so one comparison serves monochrome and colour
  // cases.
  EXPECT_PRED_FORMAT2(PixelsEqual, c.expected, ReadBitmap(bitmap));
  DeleteObject(bitmap);
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, GoodBmp, ::testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds finished bytes rather than a BmpSpec, since many cases are damaged after the file is
// built.
struct BadCase {
  const char* name;
  Bytes file;
};

// The starting point for patched cases: rows of 2 x 3 = 6 bytes padded to 8, so 16 pixel bytes and
// 14 + 40 + 16 = 70 in the file.
Bytes Valid24() { return BuildBmp({40, 2, 2, 24, 0, {}, {}, Bytes(16, 0x7F)}); }
// Overwrites in place without growing the file, so the patch must fit inside it; the index isn't
// checked. Values are little-endian: 0xA0, 0x86, 0x01, 0x00 is 100000, and AbsurdSize writes it
// twice from offset 18 to cover width and height.
Bytes With(Bytes b, std::size_t at, std::vector<uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
  return b;
}
// n must not exceed the current size, or resize would append zeros instead of cutting.
// PaletteCutShort keeps 100 palette bytes, which is 25 of the 256 entries.
Bytes Cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}
// Offsets in a file with a 40-byte header: 18 width, 22 height, 26 planes, 28 bpp, 30 compression.
const BadCase kBad[] = {
    {"Empty", {}},
    {"WrongMagic", With(Valid24(), 0, {'M', 'B'})},
    {"TruncatedHeader", Cut(Valid24(), 30)},
    {"TruncatedPixels", Cut(Valid24(), Valid24().size() - 1)},
    {"ZeroWidth", With(Valid24(), 18, {0, 0, 0, 0})},
    {"ZeroHeight", With(Valid24(), 22, {0, 0, 0, 0})},
    {"AbsurdSize", With(Valid24(), 18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00})},
    {"MostNegativeHeight", With(Valid24(), 22, {0, 0, 0, 0x80})},
    {"TwoPlanes", With(Valid24(), 26, {2, 0})},
    {"SevenBitsPerPixel", With(Valid24(), 28, {7, 0})},
    {"UnknownCompression", With(Valid24(), 30, {9, 0, 0, 0})},
    {"JpegInside", With(Valid24(), 30, {4, 0, 0, 0})},
    {"HeaderSizeLargerThanFile", With(Valid24(), 14, {0xFF, 0xFF, 0, 0})},
    {"OffsetIntoHeader", With(Valid24(), 10, {20, 0, 0, 0})},
    {"PaletteCutShort", Cut(BuildBmp({40, 1, 1, 8, 0, std::vector<uint32_t>(256, 0), {}, {0, 0, 0, 0}}), 14 + 40 + 100)},
    {"NonContiguousMask", BuildBmp({40, 1, 1, 16, 3, {}, {0xF00F, 0x07E0, 0x001F}, {0, 0, 0, 0}})},
    {"Rle8RunPastRowEnd", BuildBmp({40, 2, 1, 8, 1, {0, 0}, {}, {3, 1, 0, 1}, 2})},
    {"Rle8LiteralPastRowEnd", BuildBmp({40, 2, 1, 8, 1, {0, 0}, {}, {0, 3, 1, 1, 1, 0, 0, 1}, 2})},
    {"Rle8DeltaPastBottom", BuildBmp({40, 2, 1, 8, 1, {0, 0}, {}, {0, 2, 0, 5, 0, 1}, 2})},
    {"Rle8RowsPastTop", BuildBmp({40, 2, 1, 8, 1, {0, 0}, {}, {0, 0, 0, 0, 2, 1, 0, 1}, 2})},
    {"Rle8WithoutEndOfBitmap", BuildBmp({40, 2, 1, 8, 1, {0, 0}, {}, {2, 1}, 2})},
    {"Rle8TopDown", BuildBmp({40, 2, -1, 8, 1, {0, 0}, {}, {2, 1, 0, 1}, 2})},
    {"Rle4With8Bits", BuildBmp({40, 2, 1, 8, 2, {0, 0}, {}, {2, 1, 0, 1}, 2})},
};

class BadBmp : public BmpFiles, public ::testing::WithParamInterface<BadCase> {};

// The run-length cases have a two-pixel row and break the stream itself: {3, 1}, for example, is a
// run of three pixels where two fit.
TEST_P(BadBmp, GivesNull) {
  std::size_t before = tallix::win32::LiveGdiObjectCount();
  EXPECT_EQ(Load(GetParam().file), nullptr);
  // A bitmap created before the decoder met the error and then forgotten would show up here.
  EXPECT_EQ(tallix::win32::LiveGdiObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Malformed, BadBmp, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BmpFiles, MissingFileAndOtherRequestsGiveNull) {
  EXPECT_EQ(LoadImageA(nullptr, (dir_ / "absent.bmp").string().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, dir_.string().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << "a directory";
  // The number 5 is stored in the pointer itself, so the loader must recognise it before reading
  // it as a string.
  EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(5), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

// Opening a pipe for reading normally blocks until a writer appears, so a loader that simply
// opened the path would hang here.
TEST_F(BmpFiles, APipeInPlaceOfThePictureGivesNullWithoutWaiting) {
  for (UINT type : {IMAGE_BITMAP, IMAGE_ICON}) {
    SCOPED_TRACE(type == IMAGE_BITMAP ? "bitmap" : "icon");
    const std::string path = (dir_ / "picture.bmp").string();
    tallix::testing::NamedPipe pipe(path);
    ASSERT_TRUE(pipe.made());
    // Starts as a non-null value, so the null check below passes only if the call returned and
    // stored its result.
    HANDLE loaded = reinterpret_cast<HANDLE>(1);
    EXPECT_TRUE(pipe.ReturnsWithoutWaiting([&] { loaded = LoadImageA(nullptr, path.c_str(), type, 0, 0, LR_LOADFROMFILE); }));
    EXPECT_EQ(loaded, nullptr);
  }
}

TEST_F(BmpFiles, WindowsPathWithBackslashesAndOtherCase) {
  std::filesystem::create_directories(dir_ / "pic");
  Bytes file = Valid24();
  std::ofstream((dir_ / "pic" / "bg.bmp").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), file.size());
  // The file is stored as pic/bg.bmp, so on a case-sensitive file system the loader must both
  // treat backslashes as separators and match names regardless of case.
  std::string windowsPath = dir_.string() + "\\Pic\\BG.BMP";
  HANDLE h = LoadImageA(nullptr, windowsPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  EXPECT_NE(h, nullptr);
  DeleteObject(h);
}

// The source is a red and a blue pixel plus two padding bytes. Doubling both sides turns each into
// a 2 x 2 block with no blended colours between them.
TEST_F(BmpFiles, RequestedSizeResamples) {
  std::string path = (dir_ / "p.bmp").string();
  Bytes file = BuildBmp({40, 2, 1, 24, 0, {}, {}, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0}});
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  HBITMAP b = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 4, 2, LR_LOADFROMFILE));
  ASSERT_NE(b, nullptr);
  EXPECT_PRED_FORMAT2(PixelsEqual, Img(4, 2, {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}),
                      ReadBitmap(b));
  DeleteObject(b);
}

// The value's bits are repeated until eight are filled: 5 in 3 bits is 101, giving 10110110 or
// 0xB6. Channels wider than 8 bits keep their top eight, so 0x2A5 in 10 bits gives 0xA9.
TEST(ChannelExpansion, HighBitsAreCopiedIntoTheLowOnes) {
  struct Case {
    uint32_t value;
    int bits;
    uint32_t expected;
  };
  const Case kCases[] = {
      {0, 5, 0x00},  {7, 5, 0x39},   {16, 5, 0x84},  {30, 5, 0xF7},  {31, 5, 0xFF},
      {0, 6, 0x00},  {51, 6, 0xCF},  {32, 6, 0x82},  {62, 6, 0xFB},  {63, 6, 0xFF},
      {1, 1, 0xFF},  {2, 2, 0xAA},   {5, 3, 0xB6},   {9, 4, 0x99},   {100, 7, 0xC9},
      {0xAB, 8, 0xAB}, {0x3FF, 10, 0xFF}, {0x2A5, 10, 0xA9}, {0xFFFFFFFF, 32, 0xFF},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.bits) + "-bit " + std::to_string(c.value));
    EXPECT_EQ(tallix::win32::ExpandChannel(c.value, c.bits), c.expected);
  }
  // Full intensity must reach 255 at every width. A plain shift would fail this: 31 << 3 is only
  // 248.
  for (int bits = 1; bits <= 8; ++bits) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    EXPECT_EQ(tallix::win32::ExpandChannel((1u << bits) - 1, bits), 255u);
    EXPECT_EQ(tallix::win32::ExpandChannel(0, bits), 0u);
  }
}

}  // namespace
}  // namespace tallix::test
