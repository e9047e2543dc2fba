// Basic definitions of the class library: calling conventions, diagnostics macros and the
// framework's own command and string IDs.
#pragma once

#include <windows.h>

#ifndef AFXAPI
#define AFXAPI
#endif
// Marks a message handler in a class declaration; it has no effect on the code.
#ifndef afx_msg
#define afx_msg
#endif

// Diagnostics: present in debug builds only, as application code expects.
#ifdef _DEBUG
#include <assert.h>
#define ASSERT(f) assert(f)
#define VERIFY(f) assert(f)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#endif
#define ASSERT_VALID(p) ((void)0)
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)

// The title string of the application in its string table.
#define AFX_IDS_APP_TITLE 0xE000
// Framework commands.
#define ID_HELP 0xE146
#define ID_HELP_INDEX 0xE142
#define ID_DEFAULT_HELP 0xE145

// Flags of CWnd::RunModalLoop.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// Reflected messages arrive at the control's own map offset by this much.
#define WM_REFLECT_BASE 0xBC00
// Every WM_CTLCOLOR* message reaches a map entry under this one number; the kind of control
// (CTLCOLOR_BTN, CTLCOLOR_STATIC, ...) is passed to the handler.
#define AFX_WM_CTLCOLOR 0x0019
#ifndef CTLCOLOR_MSGBOX
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#endif

class CObject;
class CCmdTarget;
class CWnd;
class CDialog;
class CWinApp;
class CDC;
class CGdiObject;
class CBitmap;
class CBrush;
class CMenu;
class CString;
