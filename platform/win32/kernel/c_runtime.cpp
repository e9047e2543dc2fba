// The pieces of the Windows C run-time whose behaviour differs from the host's.
#include <climits>
#include <cstddef>
#include <cstdint>

#include <mbstring.h>

#include "kernel/c_runtime.h"
#include "kernel/codepage.h"

int tallix::win32::WindowsAtoi(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  // The C locale's white space, as isspace sees it.
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Accumulated as a magnitude that stops growing past INT_MAX + 1, so any number of digits
  // saturates instead of overflowing.
  constexpr int64_t kLimit = static_cast<int64_t>(INT_MAX) + 1;
  int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (negative) return magnitude >= kLimit ? INT_MIN : static_cast<int>(-magnitude);
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

extern "C" int _ismbblead(unsigned int c) { return tallix::win32::IsCp936LeadByte(static_cast<unsigned char>(c)) ? 1 : 0; }

extern "C" unsigned char* _mbsnbcpy(unsigned char* strDest, const unsigned char* strSource, size_t count) {
  if (strDest == nullptr || strSource == nullptr) return strDest;
  size_t i = 0;
  while (i < count) {
    unsigned char c = strSource[i];
    if (c == '\0') break;
    if (tallix::win32::IsCp936LeadByte(c)) {
      // Both bytes or neither: a lead byte at the cut, or one whose partner is the end of the
      // string, is dropped.
      if (i + 1 >= count || strSource[i + 1] == '\0') {
        strDest[i++] = '\0';
        break;
      }
      strDest[i] = c;
      strDest[i + 1] = strSource[i + 1];
      i += 2;
      continue;
    }
    strDest[i++] = c;
  }
  for (; i < count; ++i) strDest[i] = '\0';
  return strDest;
}
