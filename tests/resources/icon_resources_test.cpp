// LoadIconA and LoadCursorA: application icons picked from a group of sizes, the system's own
// icons and cursors, shared handles, and damaged groups refused without reading past them.
#include <windows.h>

#include <gtest/gtest.h>

#include "res_blob_builder.h"
#include "resources/resource_table.h"
#include "gdi/system_images.h"

namespace {

SIZE IconSize(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return {-1, -1};
  BITMAP bm{};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
  SIZE size{bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return size;
}

TEST(LoadIcon, TheSystemSizeIsPickedFromAGroupOfFiveAndTheHandleIsShared) {
  // Group 1 of fixtures/lookup.rc holds 16, 32, 48, 64 and 128 pixel images.
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  ASSERT_NE(icon, nullptr);
  SIZE size = IconSize(icon);
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(size.cy, 32);
  EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), "#1"), icon);
}

TEST(LoadIcon, SystemIconsAre32PixelsSharedAndAliasesAgree) {
  const LPCSTR icons[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK,
                          IDI_WINLOGO, IDI_SHIELD};
  for (LPCSTR name : icons) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(name));
    HICON icon = LoadIconA(nullptr, name);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconSize(icon).cx, 32);
    EXPECT_EQ(LoadIconA(nullptr, name), icon);
  }
  EXPECT_EQ(LoadIconA(nullptr, IDI_WARNING), LoadIconA(nullptr, IDI_EXCLAMATION));
  EXPECT_EQ(LoadIconA(nullptr, IDI_ERROR), LoadIconA(nullptr, IDI_HAND));
  EXPECT_EQ(LoadIconA(nullptr, IDI_INFORMATION), LoadIconA(nullptr, IDI_ASTERISK));
  EXPECT_NE(LoadIconA(nullptr, IDI_HAND), LoadIconA(nullptr, IDI_EXCLAMATION));
}

TEST(LoadIcon, MissingIconsGiveNull) {
  ASSERT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1)), nullptr);
  const struct {
    HINSTANCE instance;
    LPCSTR name;
  } cases[] = {
      {nullptr, MAKEINTRESOURCEA(32600)},            // no such system icon
      {nullptr, "IDI_APPLICATION"},                  // system icons have ordinals only
      {GetModuleHandleA(nullptr), MAKEINTRESOURCEA(99)},  // no such group
      {GetModuleHandleA(nullptr), nullptr},
      // Not our module, though the program's icon 1 is already in the shared table.
      {reinterpret_cast<HINSTANCE>(0x5678), MAKEINTRESOURCEA(1)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(c.name));
    EXPECT_EQ(LoadIconA(c.instance, c.name), nullptr);
  }
}

TEST(LoadIcon, ADamagedGroupIsRefusedWithoutReadingPastIt) {
  using tallix::test::Ord;
  // Directories that claim more entries than they hold, or are not icon directories.
  tallix::test::ResBlobBuilder blob;
  blob.Add(Ord(14), Ord(501), 0, {0, 0, 1, 0, 5, 0, 32, 32, 0, 0, 1, 0, 32, 0})
      .Add(Ord(14), Ord(502), 0, {0, 0, 1, 0})
      .Add(Ord(14), Ord(503), 0, {0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 0, 4, 0, 0, 1, 0})
      .Add(Ord(14), Ord(504), 0, {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 0, 4, 0, 0, 0x99, 0x99});
  ASSERT_TRUE(tallix::win32::RegisterResourceBlob(blob.span()));
  for (int id : {501, 502, 503, 504}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)), nullptr);
  }
}

TEST(LoadCursor, SystemCursorsAreSharedAndKnownByKind) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(beam, nullptr);
  EXPECT_NE(arrow, beam);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(tallix::win32::SystemCursorOrdinal(arrow), 32512);
  EXPECT_EQ(tallix::win32::SystemCursorOrdinal(beam), 32513);
  // An icon is not a system cursor, and 32647 is a gap in the cursor numbers.
  EXPECT_EQ(tallix::win32::SystemCursorOrdinal(LoadIconA(nullptr, IDI_APPLICATION)), std::nullopt);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32647)), nullptr);
}

}  // namespace
