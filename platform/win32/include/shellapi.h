// Opening files, programs and folders through the shell: declarations under Windows' own
// names, values and structure layouts.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Declares the shell's launch interface in its ANSI form: the option bits, the error codes, the
// parameter structure and the two entry points. The caller fills in the structure, sets bits in
// fMask to say which optional fields count, and reads the outcome from the same structure; the
// simpler call takes its parameters directly and returns the outcome.
#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_CLASSNAME 0x00000001
// Contains the SEE_MASK_CLASSNAME bit, so compare the masked value whole to tell the two apart;
// SEE_MASK_INVOKEIDLIST contains SEE_MASK_IDLIST in the same way.
#define SEE_MASK_CLASSKEY 0x00000003
#define SEE_MASK_IDLIST 0x00000004
#define SEE_MASK_INVOKEIDLIST 0x0000000C
#define SEE_MASK_ICON 0x00000010
#define SEE_MASK_HOTKEY 0x00000020
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_CONNECTNETDRV 0x00000080
#define SEE_MASK_NOASYNC 0x00000100
// A second name for the SEE_MASK_NOASYNC bit.
#define SEE_MASK_FLAG_DDEWAIT 0x00000100
#define SEE_MASK_DOENVSUBST 0x00000200
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_UNICODE 0x00004000
#define SEE_MASK_NO_CONSOLE 0x00008000
#define SEE_MASK_ASYNCOK 0x00100000
#define SEE_MASK_HMONITOR 0x00200000
#define SEE_MASK_NOZONECHECKS 0x00800000
#define SEE_MASK_NOQUERYCLASSSTORE 0x01000000
#define SEE_MASK_WAITFORINPUTIDLE 0x02000000
#define SEE_MASK_FLAG_LOG_USAGE 0x04000000

// Values below 32 that a failed launch leaves in hInstApp (and ShellExecuteA returns).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
// This failure is 32 itself, so a success test has to ask for more than 32.
#define SE_ERR_DLLNOTFOUND 32
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31

typedef struct _SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void *lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  // Both handles share one slot; SEE_MASK_ICON or SEE_MASK_HMONITOR in fMask says which is meant.
  union {
    HANDLE hIcon;
    HANDLE hMonitor;
  };
  // Requested with SEE_MASK_NOCLOSEPROCESS; the caller then closes the handle.
  HANDLE hProcess;
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
#define SHELLEXECUTEINFO SHELLEXECUTEINFOA
#define LPSHELLEXECUTEINFO LPSHELLEXECUTEINFOA

BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA *pExecInfo);
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);

#ifdef __cplusplus
}
#endif

#define ShellExecuteEx ShellExecuteExA
#define ShellExecute ShellExecuteA
