// String helpers, arithmetic and time of the kernel. Every string is code page 936, so
// anything that folds case steps over the two bytes of a double-byte character together.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include <windows.h>

#include "kernel/codepage.h"

using tallix::win32::IsCp936LeadByte;

extern "C" int WINAPI lstrlenA(LPCSTR lpString) { return lpString ? static_cast<int>(std::strlen(lpString)) : 0; }

extern "C" LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  if (lpString1 == nullptr || iMaxLength <= 0) return lpString1;
  if (lpString2 == nullptr) lpString2 = "";
  int i = 0;
  for (; i < iMaxLength - 1 && lpString2[i] != '\0'; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = '\0';
  return lpString1;
}

extern "C" LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
  if (lpString1 == nullptr || lpString2 == nullptr) return nullptr;
  return std::strcpy(lpString1, lpString2);
}

extern "C" int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(lpString1 ? lpString1 : "");
  const unsigned char* b = reinterpret_cast<const unsigned char*>(lpString2 ? lpString2 : "");
  auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
  for (;;) {
    if (IsCp936LeadByte(*a) && *a == *b && a[1] != '\0') {
      // The trail byte belongs to the character: compared exactly, never folded.
      if (a[1] != b[1]) return a[1] < b[1] ? -1 : 1;
      a += 2;
      b += 2;
      continue;
    }
    int x = fold(*a), y = fold(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
    ++a;
    ++b;
  }
}

extern "C" int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
  // Rounded to the nearest integer, halves away from zero; -1 when it does not fit.
  int64_t magnitude = (std::abs(product) + std::abs(static_cast<int64_t>(nDenominator)) / 2) /
                      std::abs(static_cast<int64_t>(nDenominator));
  int64_t result = ((product < 0) != (nDenominator < 0)) ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

// GetTickCount is the window layer's (user/message_queue.cpp): it reads the display's clock,
// which is virtual under the headless display, so that timers and tick counts agree.
