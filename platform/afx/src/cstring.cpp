// CString. Text is code page 936: a byte from 0x81 to 0xFE starts a two-byte character, and
// its second byte may take any value from 0x40 up, ASCII letters and '\' included. Searching
// therefore steps over whole characters.
#include <afxwin.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

// Text is held as bytes in one std::string, and indexes, counts and lengths are in bytes, not
// characters. Methods that search for or change single characters walk from a character boundary
// by CharLength and touch one-byte characters only, while the slicing and inserting methods cut
// wherever they are told. Clamp pulls their positions and counts into range, so bad arguments
// shorten the result instead of throwing. Null text arguments count as empty, except as the text
// or set to search for, where nothing is found.
bool IsLeadByte(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b >= 0x81 && b <= 0xFE;
}

// Length of the character starting at `pos`: 2 for a lead byte followed by another byte.
size_t CharLength(const std::string& s, size_t pos) {
  // A lead byte that ends the string counts as 1, so a walk never steps past the end.
  return (IsLeadByte(s[pos]) && pos + 1 < s.size()) ? 2 : 1;
}

// Bounds a caller's int to 0..limit; substr, insert and erase would throw on a start past the end.
size_t Clamp(int value, size_t limit) {
  if (value < 0) return 0;
  return std::min(static_cast<size_t>(value), limit);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Only the 26 ASCII letters change, whatever the locale; bytes of 0x80 and above pass through.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

CString::CString(LPCSTR lpsz) : m_data(lpsz != nullptr ? lpsz : "") {}

CString::CString(LPCSTR lpch, int nLength) {
  if (lpch != nullptr && nLength > 0) m_data.assign(lpch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat) {
  if (nRepeat > 0) m_data.assign(static_cast<size_t>(nRepeat), ch);
}

CString& CString::operator=(LPCSTR lpsz) {
  // lpsz may point into this very string.
  m_data = std::string(lpsz != nullptr ? lpsz : "");
  return *this;
}

CString& CString::operator=(char ch) {
  m_data.assign(1, ch);
  return *this;
}

char CString::GetAt(int nIndex) const {
  // Out of range gives a zero byte, which a caller cannot tell from a zero byte stored in the
  // text.
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_data.size()) return '\0';
  return m_data[static_cast<size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
  if (nIndex >= 0 && static_cast<size_t>(nIndex) < m_data.size()) m_data[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& string) {
  m_data += string.m_data;
  return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
  if (lpsz != nullptr) m_data += std::string(lpsz);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_data += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, LPCSTR b) { CString r(a); r += b; return r; }
CString operator+(LPCSTR a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

int CString::Compare(LPCSTR lpsz) const {
  // strcmp stops at the first zero byte, so text stored behind one does not take part.
  return strcmp(m_data.c_str(), lpsz != nullptr ? lpsz : "");
}

int CString::CompareNoCase(LPCSTR lpsz) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_data.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(lpsz != nullptr ? lpsz : "");
  for (;; ++a, ++b) {
    const unsigned char ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
    const unsigned char cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
    // Stops at the first difference or when both end together, so neither pointer passes its
    // terminator. Bytes compare unsigned, which sorts double-byte characters after ASCII; "B"
    // against "a" gives 98 - 97 = 1.
    if (ca != cb || ca == 0) return static_cast<int>(ca) - static_cast<int>(cb);
  }
}

CString CString::Mid(int nFirst) const {
  return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
  const size_t first = Clamp(nFirst, m_data.size());
  // The count is limited to what remains after first: Mid(3, 10) of "hello" has 2 bytes left and
  // gives "lo".
  const size_t count = Clamp(nCount, m_data.size() - first);
  CString r;
  r.m_data = m_data.substr(first, count);
  return r;
}

CString CString::Left(int nCount) const {
  return Mid(0, nCount);
}

CString CString::Right(int nCount) const {
  // The clamp keeps the subtraction below from wrapping; asking for more than the length returns
  // the whole string.
  const size_t count = Clamp(nCount, m_data.size());
  CString r;
  r.m_data = m_data.substr(m_data.size() - count);
  return r;
}

int CString::Find(char ch) const {
  return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const {
  // A negative start means 0. The start must be a character boundary, since the walk takes
  // whatever byte it finds there as a first byte.
  for (size_t i = Clamp(nStart, m_data.size()); i < m_data.size(); i += CharLength(m_data, i)) {
    // In the bytes 0x81 0x5C 0x5C a search for '\' returns 2: the first 0x5C belongs to the
    // double-byte character.
    if (CharLength(m_data, i) == 1 && m_data[i] == ch) return static_cast<int>(i);
  }
  return -1;
}

int CString::Find(LPCSTR lpszSub) const {
  return Find(lpszSub, 0);
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
  if (lpszSub == nullptr) return -1;
  const size_t subLength = strlen(lpszSub);
  // Unlike the single-character search, a negative start fails here. A start equal to the length
  // is allowed, and an empty search text is found there.
  if (nStart < 0 || static_cast<size_t>(nStart) > m_data.size()) return -1;
  // Only at character boundaries: the second byte of a character never starts a match.
  for (size_t i = static_cast<size_t>(nStart); i + subLength <= m_data.size();
       i += (i < m_data.size() ? CharLength(m_data, i) : 1)) {
    if (m_data.compare(i, subLength, lpszSub) == 0) return static_cast<int>(i);
  }
  return -1;
}

int CString::ReverseFind(char ch) const {
  int last = -1;
  // The scan runs forward and remembers the last hit, because a byte met from the end does not
  // show whether it is a trail byte.
  for (size_t i = 0; i < m_data.size(); i += CharLength(m_data, i)) {
    if (CharLength(m_data, i) == 1 && m_data[i] == ch) last = static_cast<int>(i);
  }
  return last;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
  if (lpszCharSet == nullptr) return -1;
  for (size_t i = 0; i < m_data.size(); i += CharLength(m_data, i)) {
    // strchr also matches the set's own terminator, so a zero byte in the text has to be ruled out
    // first.
    if (CharLength(m_data, i) == 1 && m_data[i] != '\0' && strchr(lpszCharSet, m_data[i]) != nullptr) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void CString::MakeUpper() {
  for (size_t i = 0; i < m_data.size(); i += CharLength(m_data, i)) {
    // A trail byte may look like a letter; changing its case would turn the character into a
    // different one.
    if (CharLength(m_data, i) == 1) m_data[i] = AsciiUpper(m_data[i]);
  }
}

void CString::MakeLower() {
  for (size_t i = 0; i < m_data.size(); i += CharLength(m_data, i)) {
    if (CharLength(m_data, i) == 1) m_data[i] = AsciiLower(m_data[i]);
  }
}

void CString::MakeReverse() {
  // Character by character, so that each double-byte character keeps its byte order.
  std::string reversed;
  reversed.reserve(m_data.size());
  for (size_t i = 0; i < m_data.size(); i += CharLength(m_data, i)) {
    reversed.insert(0, m_data, i, CharLength(m_data, i));
  }
  m_data.swap(reversed);
}

void CString::TrimLeft() {
  size_t i = 0;
  while (i < m_data.size() && IsSpace(m_data[i])) ++i;
  m_data.erase(0, i);
}

void CString::TrimRight() {
  // The last byte may be the trail of a double-byte character; only whole spaces go.
  size_t keep = 0;
  for (size_t i = 0; i < m_data.size(); i += CharLength(m_data, i)) {
    // keep ends up just past the last character that is not a space: "ab  " gives 2, and a string
    // of spaces gives 0.
    if (!(CharLength(m_data, i) == 1 && IsSpace(m_data[i]))) keep = i + CharLength(m_data, i);
  }
  m_data.resize(keep);
}

int CString::Replace(char chOld, char chNew) {
  int count = 0;
  for (size_t i = 0; i < m_data.size(); i += CharLength(m_data, i)) {
    if (CharLength(m_data, i) == 1 && m_data[i] == chOld) {
      m_data[i] = chNew;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
  // An empty search text would match everywhere without advancing i, so the loop would never end.
  if (lpszOld == nullptr || *lpszOld == '\0') return 0;
  const std::string replacement(lpszNew != nullptr ? lpszNew : "");
  const size_t oldLength = strlen(lpszOld);
  std::string out;
  int count = 0;
  size_t i = 0;
  while (i < m_data.size()) {
    // compare shortens the range at the end of the text, so a partial tail does not match.
    // Replaced text goes to out and is not searched again: "aaa" with "aa" to "b" gives "ba".
    if (m_data.compare(i, oldLength, lpszOld) == 0) {
      out += replacement;
      i += oldLength;
      ++count;
    } else {
      const size_t n = CharLength(m_data, i);
      out.append(m_data, i, n);
      i += n;
    }
  }
  m_data.swap(out);
  return count;
}

int CString::Remove(char ch) {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < m_data.size(); i += CharLength(m_data, i)) {
    const size_t n = CharLength(m_data, i);
    if (n == 1 && m_data[i] == ch) {
      ++count;
    } else {
      out.append(m_data, i, n);
    }
  }
  m_data.swap(out);
  return count;
}

int CString::Insert(int nIndex, char ch) {
  m_data.insert(Clamp(nIndex, m_data.size()), 1, ch);
  return GetLength();
}

int CString::Insert(int nIndex, LPCSTR psz) {
  if (psz != nullptr) m_data.insert(Clamp(nIndex, m_data.size()), std::string(psz));
  return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
  const size_t first = Clamp(nIndex, m_data.size());
  // Delete(2, 100) on "abcdef" is cut to the 4 bytes left and leaves "ab".
  m_data.erase(first, Clamp(nCount, m_data.size() - first));
  return GetLength();
}

void CString::Format(LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  FormatV(lpszFormat, args);
  va_end(args);
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
  if (lpszFormat == nullptr) {
    m_data.clear();
    return;
  }
  va_list measure;
  // Measuring uses up a va_list, so it works on a copy and argList stays fresh for the second
  // pass.
  va_copy(measure, argList);
  const int needed = vsnprintf(nullptr, 0, lpszFormat, measure);
  va_end(measure);
  // Negative is a formatting error and zero an empty result; both leave the string empty.
  if (needed <= 0) {
    m_data.clear();
    return;
  }
  // vsnprintf writes a terminator as well, hence one byte more, dropped again by the resize.
  // Formatting into out keeps this string intact while an argument may still point into it.
  std::string out(static_cast<size_t>(needed) + 1, '\0');
  vsnprintf(&out[0], out.size(), lpszFormat, argList);
  out.resize(static_cast<size_t>(needed));
  m_data.swap(out);
}

BOOL CString::LoadString(UINT nID) {
  // LoadStringA cuts a string to the buffer; grow until the whole string fitted.
  for (int size = 256; size <= 65536; size *= 2) {
    std::string buffer(static_cast<size_t>(size), '\0');
    const int copied = ::LoadStringA(AfxGetResourceHandle(), nID, &buffer[0], size);
    if (copied <= 0) {
      m_data.clear();
      return FALSE;
    }
    // A full buffer may mean a cut string: 255 bytes copied into 256 are tried again with 512,
    // even if the text was exactly that long.
    if (copied < size - 1) {
      buffer.resize(static_cast<size_t>(copied));
      m_data.swap(buffer);
      return TRUE;
    }
  }
  // Even the 65536-byte buffer came back full, so the load fails rather than keep a cut text.
  m_data.clear();
  return FALSE;
}

LPSTR CString::GetBuffer(int nMinBufLength) {
  // Only grows. The string keeps the larger length, padded with zero bytes, until ReleaseBuffer
  // sets the real one; any call that changes the string may invalidate the pointer.
  if (nMinBufLength > GetLength()) m_data.resize(static_cast<size_t>(nMinBufLength));
  return &m_data[0];
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
  m_data.resize(Clamp(nNewLength, static_cast<size_t>(-1) / 2));
  return &m_data[0];
}

void CString::ReleaseBuffer(int nNewLength) {
  if (nNewLength < 0) {
    // Without a length the text ends at the first zero byte, so the caller must have written a
    // terminator.
    m_data.resize(strlen(m_data.c_str()));
  } else {
    // Can only shorten: bytes written beyond the buffer's length are not taken in.
    m_data.resize(std::min(static_cast<size_t>(nNewLength), m_data.size()));
  }
}
