// Declarations of this area of the API; filled in by the area's implementation.
#pragma once
#include "win32/base_types.h"
