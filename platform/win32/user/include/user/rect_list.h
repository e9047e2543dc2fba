// Areas as lists of disjoint rectangles: what update regions and changed areas are made of.
#pragma once

#include <windows.h>

#include "user/window_registry.h"

namespace tallix::win32 {

void AddRect(RectList& list, const RECT& r);
void RemoveRect(RectList& list, const RECT& r);
void ClipRectList(RectList& list, const RECT& bounds);
RECT BoundingRect(const RectList& list);  // empty (all zero) for an empty list
bool IsEmptyRect(const RECT& r);

}  // namespace tallix::win32
