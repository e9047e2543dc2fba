// The class library: application, windows, dialogs, buttons, device contexts, GDI objects,
// menus, strings and arrays. Application code includes this as it would MFC's header of the
// same name; on Windows it builds against the real API, here against ours.
#pragma once

#include <windows.h>

#include "afx/afx_base.h"
#include "afx/object.h"
#include "afx/cstring.h"
#include "afx/collections.h"
#include "afx/geometry.h"
#include "afx/message_map.h"
#include "afx/gdi_objects.h"
#include "afx/dc.h"
#include "afx/menu.h"
#include "afx/wnd.h"
#include "afx/dialog.h"
#include "afx/button.h"
#include "afx/app.h"
