// The common controls this platform provides: the tooltip control. Declarations under
// Windows' own names, values and structure layouts.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Declares the ANSI interface of the common controls, nearly all of it for the tooltip control:
// its window class, tool description, styles, flags and messages. A program creates a window of
// the tooltip class, describes each tool in a structure whose first field gives its size, and
// passes that structure with the messages below. Names without the A suffix are aliases for the
// ANSI ones.
typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_HOTKEY_CLASS 0x00000040
#define ICC_ANIMATE_CLASS 0x00000080
// The union of the eight class bits above it: 0x01 through 0x80 add up to 0xFF.
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_STANDARD_CLASSES 0x00004000

// The tooltip class is registered with the rest of the system's classes, so both are
// accepted and do nothing.
void WINAPI InitCommonControls(void);
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX *picce);

// Through offsetof: the address arithmetic on a null pointer is undefined behaviour that the
// sanitized build stops on.
#define CCSIZEOF_STRUCT(structname, member) \
  (((int)offsetof(structname, member)) + sizeof(((structname *)0)->member))

// ---- Tooltip control --------------------------------------------------------------------------
#define TOOLTIPS_CLASSA "tooltips_class32"
#define TOOLTIPS_CLASS TOOLTIPS_CLASSA

// The caller fills in cbSize before sending the structure. Field order and types are part of the
// binary interface, so a new field may not be put between existing ones.
typedef struct tagTOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  // May hold LPSTR_TEXTCALLBACKA instead of an address, so compare it with that before reading it
  // as a string.
  LPSTR lpszText;
  LPARAM lParam;
  void *lpReserved;
} TTTOOLINFOA, *PTOOLINFOA, *LPTTTOOLINFOA;
#define TOOLINFOA TTTOOLINFOA
#define LPTOOLINFOA LPTTTOOLINFOA
#define TOOLINFO TOOLINFOA
#define LPTOOLINFO LPTOOLINFOA
#define TTTOOLINFO TTTOOLINFOA
#define LPTTTOOLINFO LPTTTOOLINFOA
// Sizes of the shorter layouts: V1 ends after lpszText, V2 after lParam. With 4-byte pointers
// lpszText sits at offset 36, so V1 is 40 bytes and V2 is 44.
#define TTTOOLINFOA_V1_SIZE CCSIZEOF_STRUCT(TTTOOLINFOA, lpszText)
#define TTTOOLINFOA_V2_SIZE CCSIZEOF_STRUCT(TTTOOLINFOA, lParam)

// A marker, not a string: the pointer with all bits set says that the text is to be asked for when
// needed. It must not be dereferenced.
#define LPSTR_TEXTCALLBACKA ((LPSTR)-1L)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40
#define TTS_CLOSE 0x80

// Separate bits that combine in uFlags, unlike the TTDT_ values below, which are plain numbers
// that select one delay.
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
#define TTF_PARSELINKS 0x1000
#define TTF_DI_SETITEM 0x8000

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

// Messages are numbered from 0x0400, which is WM_USER, so they have meaning only when sent to a
// tooltip window.
#define TTM_ACTIVATE (0x0400 + 1)
#define TTM_SETDELAYTIME (0x0400 + 3)
#define TTM_ADDTOOLA (0x0400 + 4)
#define TTM_DELTOOLA (0x0400 + 5)
#define TTM_NEWTOOLRECTA (0x0400 + 6)
#define TTM_RELAYEVENT (0x0400 + 7)
#define TTM_GETTOOLINFOA (0x0400 + 8)
#define TTM_SETTOOLINFOA (0x0400 + 9)
#define TTM_HITTESTA (0x0400 + 10)
#define TTM_GETTEXTA (0x0400 + 11)
#define TTM_UPDATETIPTEXTA (0x0400 + 12)
#define TTM_GETTOOLCOUNT (0x0400 + 13)
#define TTM_ENUMTOOLSA (0x0400 + 14)
#define TTM_GETCURRENTTOOLA (0x0400 + 15)
#define TTM_WINDOWFROMPOINT (0x0400 + 16)
#define TTM_TRACKACTIVATE (0x0400 + 17)
#define TTM_TRACKPOSITION (0x0400 + 18)
#define TTM_SETTIPBKCOLOR (0x0400 + 19)
#define TTM_SETTIPTEXTCOLOR (0x0400 + 20)
#define TTM_GETDELAYTIME (0x0400 + 21)
#define TTM_GETTIPBKCOLOR (0x0400 + 22)
#define TTM_GETTIPTEXTCOLOR (0x0400 + 23)
#define TTM_SETMAXTIPWIDTH (0x0400 + 24)
#define TTM_GETMAXTIPWIDTH (0x0400 + 25)
#define TTM_SETMARGIN (0x0400 + 26)
#define TTM_GETMARGIN (0x0400 + 27)
#define TTM_POP (0x0400 + 28)
#define TTM_UPDATE (0x0400 + 29)
#define TTM_ADDTOOL TTM_ADDTOOLA
#define TTM_DELTOOL TTM_DELTOOLA
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTA
#define TTM_GETTOOLINFO TTM_GETTOOLINFOA
#define TTM_SETTOOLINFO TTM_SETTOOLINFOA
#define TTM_GETTEXT TTM_GETTEXTA
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTA
#define TTM_ENUMTOOLS TTM_ENUMTOOLSA
#define TTM_GETCURRENTTOOL TTM_GETCURRENTTOOLA
#define TTM_HITTEST TTM_HITTESTA

#ifdef __cplusplus
}
#endif
