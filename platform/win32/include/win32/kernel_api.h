// Kernel services: modules, profile files, file attributes, errors, strings and code pages.
#pragma once
#include "win32/base_types.h"

// As the real header does, this brings in the C run-time's declarations.
#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

// Errors (GetLastError).
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_PARAMETER 87L
// A result buffer that is too small is reported with this code by WideCharToMultiByte and
// MultiByteToWideChar, so a caller can tell "grow and retry" from a real failure.
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_UNICODE_TRANSLATION 1113L

DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD dwErrCode);

// Modules. GetModuleHandleA(NULL) answers this program's own module, a fixed non-null value.
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
// nSize counts bytes including the terminating zero, while the result leaves the zero out. A
// result equal to nSize therefore means the path was cut.
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
LPSTR WINAPI GetCommandLineA(void);

// Profile (.ini) files; read only.
DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
// The default goes in signed but comes back as UINT: passing -1 yields 0xFFFFFFFF, so cast the
// result to int before testing for a negative value.
UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);

// File attributes.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
// Each attribute is one bit, to be tested with &. Compare with INVALID_FILE_ATTRIBUTES first: it
// has all bits set, so a missing file would otherwise pass as a directory.
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName);

// Strings.
int WINAPI lstrlenA(LPCSTR lpString);
LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

// Time and arithmetic.
void WINAPI Sleep(DWORD dwMilliseconds);
DWORD WINAPI GetTickCount(void);
// The product is held in 64 bits and the quotient is rounded to nearest: MulDiv(11, 96, 72) gives
// 15, not 14. A zero denominator gives -1.
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);

// Code pages. The ANSI code page of this platform is 936.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_NO_BEST_FIT_CHARS 0x00000400
UINT WINAPI GetACP(void);
UINT WINAPI GetOEMCP(void);
BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);
// With cchWideChar 0 nothing is written and the result is the size needed, in WCHARs and not
// bytes. A cbMultiByte of -1 converts up to and including the terminating zero.
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar);

#ifdef __cplusplus
}
#endif

// These are object-like macros, so they rename the identifier wherever it appears afterwards,
// including class members that happen to have the same name.
#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define GetModuleFileName GetModuleFileNameA
#define GetModuleHandle GetModuleHandleA
#define GetFileAttributes GetFileAttributesA
#define GetCommandLine GetCommandLineA
#define lstrlen lstrlenA
#define lstrcpyn lstrcpynA
#define lstrcpy lstrcpyA
#define lstrcmpi lstrcmpiA
