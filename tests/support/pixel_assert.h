// Pixel comparison for tests: on a mismatch the failure names the first bad coordinate with
// both values, and both images are written as PPM files (named in the message) so that the
// difference can be looked at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tallix::test {

// Pixels as the screen holds them: 0x00RRGGBB, row-major, top row first.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  PixelImage() = default;
  PixelImage(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  PixelImage(int w, int h, std::vector<uint32_t> px) : width(w), height(h), pixels(std::move(px)) {}
  uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
};

inline std::string WritePpm(const PixelImage& image, const std::string& stem) {
  const char* dir = std::getenv("TALLIX_PIXEL_DIFF_DIR");
  std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path() / "tallix-pixel-diffs";
  std::filesystem::create_directories(base);
  std::filesystem::path path = base / (stem + ".ppm");
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.width << " " << image.height << "\n255\n";
  for (uint32_t p : image.pixels) {
    char rgb[3] = {char((p >> 16) & 0xFF), char((p >> 8) & 0xFF), char(p & 0xFF)};
    out.write(rgb, 3);
  }
  return path.string();
}

inline std::string CurrentTestStem() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = info ? std::string(info->test_suite_name()) + "." + info->name() : "pixels";
  for (char& c : stem)
    if (c == '/' || c == ' ') c = '_';
  return stem;
}

// Use as EXPECT_PRED_FORMAT2(PixelsEqual, expected, actual).
inline ::testing::AssertionResult PixelsEqual(const char* expectedText, const char* actualText,
                                              const PixelImage& expected, const PixelImage& actual) {
  if (expected.width != actual.width || expected.height != actual.height) {
    return ::testing::AssertionFailure()
           << actualText << " is " << actual.width << "x" << actual.height << ", " << expectedText
           << " is " << expected.width << "x" << expected.height;
  }
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x)
      if ((expected.at(x, y) & 0xFFFFFF) != (actual.at(x, y) & 0xFFFFFF)) {
        std::string stem = CurrentTestStem();
        std::string e = WritePpm(expected, stem + ".expected");
        std::string a = WritePpm(actual, stem + ".actual");
        char values[64];
        std::snprintf(values, sizeof values, "expected 0x%06X, got 0x%06X",
                      unsigned(expected.at(x, y) & 0xFFFFFF), unsigned(actual.at(x, y) & 0xFFFFFF));
        return ::testing::AssertionFailure()
               << actualText << " differs from " << expectedText << " first at (" << x << ", " << y
               << "): " << values << "; images written to " << e << " and " << a;
      }
  return ::testing::AssertionSuccess();
}

// Builds an image from rows of characters through a legend, e.g. {"#..", ".#."} with
// {{'#', 0x000000}, {'.', 0xFFFFFF}}: fixtures that show their pattern.
inline PixelImage ImageFromArt(const std::vector<std::string>& rows,
                               const std::vector<std::pair<char, uint32_t>>& legend) {
  PixelImage image(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint32_t value = 0xDEADBE;
      for (auto [c, v] : legend)
        if (rows[y][x] == c) value = v;
      image.at(x, y) = value;
    }
  return image;
}

}  // namespace tallix::test
