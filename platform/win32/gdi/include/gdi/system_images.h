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

// Image bytes of system icon `ordinal` (IDI_*: BITMAPINFOHEADER, 32-bit pixels, AND mask), or
// nothing for an ordinal that the system does not have.
std::optional<std::vector<BYTE>> SystemIconImage(uint16_t ordinal);

// Image bytes of system cursor `ordinal` (IDC_*: hotspot, then as an icon), or nothing.
std::optional<std::vector<BYTE>> SystemCursorImage(uint16_t ordinal);

// The IDC_* ordinal of a cursor handle that LoadCursorA(NULL, ...) gave out, so that a
// display backend can show the host's own cursor of that kind; nothing for other cursors.
std::optional<uint16_t> SystemCursorOrdinal(HCURSOR cursor);

}  // namespace tallix::win32
