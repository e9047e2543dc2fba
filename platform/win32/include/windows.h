// The Windows API subset that this platform implements, under Windows' own names, types and
// constants. Application code includes this exactly as it would include the real header.
#pragma once

#include "win32/base_types.h"
#include "win32/kernel_api.h"
#include "win32/gdi_api.h"
#include "win32/user_api.h"
#include "win32/dialog_api.h"
#include "win32/resource_api.h"
