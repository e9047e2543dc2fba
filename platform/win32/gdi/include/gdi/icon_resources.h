// Icons and cursors from the program's resources, for LoadIconA, LoadCursorA and
// LoadImageA (IMAGE_ICON / IMAGE_CURSOR without LR_LOADFROMFILE).
#pragma once

#include "win32/base_types.h"

namespace tallix::win32 {

// The group `name` (RT_GROUP_ICON or RT_GROUP_CURSOR) resolved to its best entry for
// cx x cy (0 means the system's size) and made into a new icon that the caller owns; null
// when the group, its entry or the image is missing or damaged.
HICON CreateIconFromResources(HMODULE module, LPCSTR name, bool icon, int cx, int cy);

}  // namespace tallix::win32
