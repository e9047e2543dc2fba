// CString: an 8-bit string in the system code page (936 here). Searching is aware of
// double-byte characters, so a trail byte that happens to equal the character looked for
// (0x5C '\' among them) is never taken for it; lengths and positions count bytes.
#pragma once

#include <stdarg.h>
#include <stdio.h>  // __MINGW_PRINTF_FORMAT

#include <string>

#include "afx/afx_base.h"

// The compiler checks the arguments of Format against its format string at every call, and
// FormatV's string is a format by contract. mingw-w64 names the printf dialect that its
// vsnprintf follows.
#if defined(__MINGW_PRINTF_FORMAT)
#define AFX_PRINTF_FORMAT(string_index, first_to_check) \
  __attribute__((__format__(__MINGW_PRINTF_FORMAT, string_index, first_to_check)))
#elif defined(__GNUC__)
#define AFX_PRINTF_FORMAT(string_index, first_to_check) \
  __attribute__((__format__(__printf__, string_index, first_to_check)))
#else
#define AFX_PRINTF_FORMAT(string_index, first_to_check)
#endif

class CString {
 public:
  CString() = default;
  CString(const CString& other) = default;
  CString(CString&& other) noexcept = default;
  CString(LPCSTR lpsz);                       // null is the empty string
  CString(LPCSTR lpch, int nLength);          // exactly nLength bytes (negative: none)
  CString(char ch, int nRepeat = 1);
  ~CString() = default;

  CString& operator=(const CString& other) = default;
  CString& operator=(CString&& other) noexcept = default;
  CString& operator=(LPCSTR lpsz);
  CString& operator=(char ch);

  int GetLength() const { return static_cast<int>(m_data.size()); }
  BOOL IsEmpty() const { return m_data.empty(); }
  void Empty() { m_data.clear(); }
  // Out-of-range positions read as the terminating zero rather than past the end.
  char GetAt(int nIndex) const;
  char operator[](int nIndex) const { return GetAt(nIndex); }
  void SetAt(int nIndex, char ch);  // ignored out of range
  operator LPCSTR() const { return m_data.c_str(); }

  CString& operator+=(const CString& string);
  CString& operator+=(LPCSTR lpsz);
  CString& operator+=(char ch);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCSTR b);
  friend CString operator+(LPCSTR a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

  // Byte-wise comparisons (strcmp order); a null string compares as empty.
  int Compare(LPCSTR lpsz) const;
  int CompareNoCase(LPCSTR lpsz) const;  // ASCII letters only, as the code page's other bytes have no case

  // Substrings: counts and positions are clamped to the string, never read past it.
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;

  // Positions of whole characters; -1 when absent.
  int Find(char ch) const;
  int Find(char ch, int nStart) const;
  int Find(LPCSTR lpszSub) const;
  int Find(LPCSTR lpszSub, int nStart) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR lpszCharSet) const;

  // Case changes touch single-byte ASCII letters only, never the bytes of a double-byte character.
  void MakeUpper();
  void MakeLower();
  void MakeReverse();
  void TrimLeft();
  void TrimRight();
  void Trim() { TrimRight(); TrimLeft(); }
  int Replace(char chOld, char chNew);
  int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
  int Remove(char ch);
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, LPCSTR psz);
  int Delete(int nIndex, int nCount = 1);

  // Argument 1 of a member function is `this`.
  void Format(LPCSTR lpszFormat, ...) AFX_PRINTF_FORMAT(2, 3);
  void FormatV(LPCSTR lpszFormat, va_list argList) AFX_PRINTF_FORMAT(2, 0);
  // From the string table of the resource module; FALSE (and an empty string) when absent.
  BOOL LoadString(UINT nID);

  // Direct access: at least nMinBufLength bytes plus a terminating zero, holding the current
  // text. ReleaseBuffer(-1) takes the length up to the first zero byte.
  LPSTR GetBuffer(int nMinBufLength);
  LPSTR GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);

 private:
  std::string m_data;
};

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
inline bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
inline bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
inline bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }
