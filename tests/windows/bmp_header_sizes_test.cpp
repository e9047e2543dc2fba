// Which information-header sizes a picture file may have, as LoadImageA takes them. The same
// table runs against our loader on Linux and against the real one on Windows (under Wine), so
// that a picture the Windows launcher shows as nothing shows as nothing on Linux too. The
// file names are relative: both systems read them from the folder the test runs in.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bmp_fixture.h"

namespace {

// Wine's LoadImageA, which the Windows build runs on here, takes only 12, 40, 108 and 124: it
// refuses the V2 and V3 headers (52 and 56 bytes) that Windows itself takes. Those two rows are
// Windows' answer, which Wine does not give.
bool RunsOnWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

TEST(BmpHeaderSizes, WindowsOwnSizesAreTakenAndEveryOtherRefused) {
  const bool wine = RunsOnWine();
  const struct {
    int size;
    bool taken;
  } cases[] = {
      {12, true},  {40, true},   {52, true},   {56, true},  {108, true}, {124, true},
      // OS/2 2.x, documented by no Windows header.
      {16, false}, {64, false},
      // A byte off either way, and sizes of nothing at all (Wine's own tests of Windows).
      {26, false}, {39, false},  {41, false},  {123, false}, {125, false}, {0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    tallix::test::BmpSpec spec;
    spec.headerSize = c.size;
    spec.width = 2;
    spec.height = 2;
    spec.bits = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0, 0};
    const tallix::test::Bytes file = tallix::test::BuildBmp(spec);
    const std::string name = "header-size-" + std::to_string(c.size) + ".bmp";
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    HANDLE loaded = LoadImageA(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (!(wine && (c.size == 52 || c.size == 56))) {
      EXPECT_EQ(loaded != nullptr, c.taken);
    }
    if (loaded != nullptr) {
      BITMAP info{};
      ASSERT_NE(GetObjectA(loaded, sizeof info, &info), 0);
      EXPECT_EQ(info.bmWidth, 2);
      EXPECT_EQ(info.bmHeight, 2);
      DeleteObject(loaded);
    }
    std::remove(name.c_str());
  }
}

}  // namespace
