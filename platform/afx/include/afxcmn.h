// Common controls of the class library: the tooltip control.
#pragma once

#include <afxwin.h>
#include <commctrl.h>

#include "afx/tooltip.h"
