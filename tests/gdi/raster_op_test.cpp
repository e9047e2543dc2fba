// Every ROP3 code through BitBlt and StretchBlt, and the colour/monochrome conversion rules.
#include "gdi_test_support.h"

#include <gtest/gtest.h>

namespace tallix::test {
namespace {

// Sentinels: in every bit position of every channel, the eight (P, S, D) combinations occur
// in the order of a ROP3 truth table (P = 11110000, S = 11001100, D = 10101010). So the result
// of code R is R itself in each byte, whatever formula the code stands for.
constexpr uint32_t kP = 0xF0F0F0, kS = 0xCCCCCC, kD = 0xAAAAAA;

class RopTable : public ::testing::TestWithParam<bool> {};

TEST_P(RopTable, EveryCodeGivesItsTruthTable) {
  const bool stretched = GetParam();
  UniqueGdi brush(CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0)));
  // Source 1x1 for BitBlt; 1x1 stretched onto 2x2 for StretchBlt (the general path).
  UniqueGdi srcBitmap(ColorBitmap(PixelImage(1, 1, kS)));
  SelectedDc src(static_cast<HBITMAP>(srcBitmap.get()));
  for (int code = 0; code < 256; ++code) {
    UniqueGdi dstBitmap(ColorBitmap(PixelImage(2, 2, kD)));
    SelectedDc dst(static_cast<HBITMAP>(dstBitmap.get()));
    HGDIOBJ oldBrush = SelectObject(dst, brush.get());
    DWORD rop = static_cast<DWORD>(code) << 16;
    BOOL ok = stretched ? StretchBlt(dst, 0, 0, 2, 2, src, 0, 0, 1, 1, rop)
                        : BitBlt(dst, 0, 0, 1, 1, src, 0, 0, rop);
    SelectObject(dst, oldBrush);
    ASSERT_TRUE(ok) << "rop 0x" << std::hex << code;
    uint32_t expected = static_cast<uint32_t>(code) * 0x010101u;
    PixelImage got = ReadBitmap(static_cast<HBITMAP>(dstBitmap.get()));
    EXPECT_EQ(got.at(0, 0), expected) << "rop 0x" << std::hex << code;
    if (stretched) EXPECT_EQ(got.at(1, 1), expected) << "rop 0x" << std::hex << code;
    else EXPECT_EQ(got.at(1, 1), kD) << "pixel outside the blit changed, rop 0x" << std::hex << code;
  }
}

INSTANTIATE_TEST_SUITE_P(BitBltAndStretchBlt, RopTable, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "StretchBlt" : "BitBlt"; });

TEST(RopTable, NamedCodesMatchTheirFormulas) {
  struct Named { DWORD rop; uint32_t expected; };
  const Named rows[] = {
      {SRCCOPY, kS},          {SRCPAINT, kS | kD},  {SRCAND, kS & kD},
      {SRCINVERT, kS ^ kD},   {SRCERASE, kS & ~kD & 0xFFFFFF},
      {NOTSRCCOPY, ~kS & 0xFFFFFF}, {NOTSRCERASE, ~(kS | kD) & 0xFFFFFF},
      {MERGECOPY, kP & kS},   {MERGEPAINT, (~kS | kD) & 0xFFFFFF},
      {PATCOPY, kP},          {PATPAINT, (kP | ~kS | kD) & 0xFFFFFF},
      {PATINVERT, kP ^ kD},   {DSTINVERT, ~kD & 0xFFFFFF},
      {BLACKNESS, 0},         {WHITENESS, 0xFFFFFF},
  };
  for (const Named& row : rows) EXPECT_EQ((row.rop >> 16) * 0x010101u, row.expected) << std::hex << row.rop;
}

// {source format, source pixel, text colour, background colour, expected}
struct Conversion {
  const char* name;
  bool sourceMono;
  uint32_t sourcePixel;
  COLORREF textColor;  // of the destination DC (monochrome to colour)
  COLORREF bkColor;    // of the DC that decides: destination for mono->colour, source otherwise
  uint32_t expected;
};

class ConversionTable : public ::testing::TestWithParam<std::tuple<Conversion, bool>> {};

TEST_P(ConversionTable, SrcCopyConverts) {
  auto [c, stretched] = GetParam();
  UniqueGdi srcBitmap(c.sourceMono ? MonoBitmap(PixelImage(1, 1, c.sourcePixel))
                                   : ColorBitmap(PixelImage(1, 1, c.sourcePixel)));
  // Colour source -> monochrome destination, monochrome source -> colour destination.
  UniqueGdi dstBitmap(c.sourceMono ? ColorBitmap(PixelImage(2, 2, 0x123456))
                                   : MonoBitmap(PixelImage(2, 2, 0x000000)));
  SelectedDc src(static_cast<HBITMAP>(srcBitmap.get()));
  SelectedDc dst(static_cast<HBITMAP>(dstBitmap.get()));
  if (c.sourceMono) {
    SetTextColor(dst, c.textColor);
    SetBkColor(dst, c.bkColor);
    // The source DC's own colours play no part.
    SetTextColor(src, RGB(1, 2, 3));
    SetBkColor(src, RGB(4, 5, 6));
  } else {
    SetBkColor(src, c.bkColor);
    SetTextColor(dst, RGB(9, 9, 9));
    SetBkColor(dst, RGB(7, 7, 7));
  }
  if (stretched) ASSERT_TRUE(StretchBlt(dst, 0, 0, 2, 2, src, 0, 0, 1, 1, SRCCOPY));
  else ASSERT_TRUE(BitBlt(dst, 0, 0, 1, 1, src, 0, 0, SRCCOPY));
  EXPECT_EQ(ReadBitmap(static_cast<HBITMAP>(dstBitmap.get())).at(0, 0), c.expected);
}

const Conversion kConversions[] = {
    // Monochrome to colour: 0 bits take the text colour, 1 bits the background colour.
    {"MonoZeroTakesText", true, 0x000000, RGB(0x11, 0x22, 0x33), RGB(0xAA, 0xBB, 0xCC), 0x112233},
    {"MonoOneTakesBackground", true, 0xFFFFFF, RGB(0x11, 0x22, 0x33), RGB(0xAA, 0xBB, 0xCC), 0xAABBCC},
    {"MaskOneBitOnWhiteBackground", true, 0xFFFFFF, RGB(0, 0, 0), RGB(255, 255, 255), 0xFFFFFF},
    {"MaskZeroBitOnBlackText", true, 0x000000, RGB(0, 0, 0), RGB(255, 255, 255), 0x000000},
    // Colour to monochrome: the source's background colour becomes 1, anything else 0.
    {"BackgroundColourBecomesWhite", false, 0x336699, 0, RGB(0x33, 0x66, 0x99), 0xFFFFFF},
    {"OtherColourBecomesBlack", false, 0x336698, 0, RGB(0x33, 0x66, 0x99), 0x000000},
    {"WhiteIsNotSpecial", false, 0xFFFFFF, 0, RGB(0, 0, 0), 0x000000},
    {"BlackKeyMarksBlack", false, 0x000000, 0, RGB(0, 0, 0), 0xFFFFFF},
};

INSTANTIATE_TEST_SUITE_P(
    BothWays, ConversionTable,
    ::testing::Combine(::testing::ValuesIn(kConversions), ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Stretch" : "_BitBlt");
    });

TEST(Conversion, MonoToColourThenAndKeepsOrClears) {
  // SRCAND with a mask: bits 1 keep the destination under a white background colour, bits 0
  // clear it under black text; the rule the masked painting of pictures rests on.
  UniqueGdi mask(MonoBitmap(ImageFromArt({"#.", ".#"}, {{'#', 0x000000}, {'.', 0xFFFFFF}})));
  UniqueGdi picture(ColorBitmap(PixelImage(2, 2, 0x8899AA)));
  SelectedDc maskDc(static_cast<HBITMAP>(mask.get()));
  SelectedDc dst(static_cast<HBITMAP>(picture.get()));
  SetBkColor(dst, RGB(255, 255, 255));
  SetTextColor(dst, RGB(0, 0, 0));
  ASSERT_TRUE(BitBlt(dst, 0, 0, 2, 2, maskDc, 0, 0, SRCAND));
  PixelImage expected = ImageFromArt({"#.", ".#"}, {{'#', 0x000000}, {'.', 0x8899AA}});
  EXPECT_PRED_FORMAT2(PixelsEqual, expected, ReadBitmap(static_cast<HBITMAP>(picture.get())));
}

TEST(Conversion, MonoToMonoCopiesBitsAtAnyAlignment) {
  // 19 columns: a partial leading byte, a whole byte and a partial trailing byte.
  std::vector<std::string> art = {"#.##..#.#..###.#.#.", ".#..##.#.##...#.#.#"};
  PixelImage image = ImageFromArt(art, {{'#', 0x000000}, {'.', 0xFFFFFF}});
  UniqueGdi src(MonoBitmap(image));
  UniqueGdi dst(MonoBitmap(PixelImage(24, 2, 0x000000)));
  SelectedDc srcDc(static_cast<HBITMAP>(src.get()));
  SelectedDc dstDc(static_cast<HBITMAP>(dst.get()));
  ASSERT_TRUE(BitBlt(dstDc, 3, 0, 19, 2, srcDc, 0, 0, SRCCOPY));
  PixelImage expected(24, 2, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 19; ++x) expected.at(x + 3, y) = image.at(x, y);
  EXPECT_PRED_FORMAT2(PixelsEqual, expected, ReadBitmap(static_cast<HBITMAP>(dst.get())));
}

}  // namespace
}  // namespace tallix::test
