// The system's own icons and cursors (LoadIconA and LoadCursorA with a null instance), drawn
// here in the resource format that CreateIconFromResourceEx takes, so that they are made
// exactly like an application's icons.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win32/base_types.h"

namespace tallix::win32 {

constexpr int kSystemIconSize = 32;

// The system's icons and cursors, numbered as their resource ordinals (IDI_*, IDC_*).
enum class SystemIcon : uint16_t {
  kApplication = 32512,
  kHand = 32513,
  kQuestion = 32514,
  kExclamation = 32515,
  kAsterisk = 32516,
  kWinLogo = 32517,
  kShield = 32518,
};
enum class SystemCursor : uint16_t {
  kArrow = 32512,
  kIBeam = 32513,
  kWait = 32514,
  kCross = 32515,
  kUpArrow = 32516,
  kSizeNWSE = 32642,
  kSizeNESW = 32643,
  kSizeWE = 32644,
  kSizeNS = 32645,
  kSizeAll = 32646,
  kNo = 32648,
  kHand = 32649,
  kAppStarting = 32650,
  kHelp = 32651,
};

// Image bytes of system icon `ordinal` (IDI_*: BITMAPINFOHEADER, 32-bit pixels, AND mask), or
// nothing for an ordinal that the system does not have.
std::optional<std::vector<BYTE>> SystemIconImage(uint16_t ordinal);

// Image bytes of system cursor `ordinal` (IDC_*: hotspot, then as an icon), or nothing.
std::optional<std::vector<BYTE>> SystemCursorImage(uint16_t ordinal);

// Which system cursor a handle that LoadCursorA(NULL, ...) gave out is, so that a display can
// show the host's own cursor of that kind; nothing for other cursors.
std::optional<SystemCursor> SystemCursorOf(HCURSOR cursor);

}  // namespace tallix::win32
