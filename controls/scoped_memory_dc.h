// A memory device context that holds one bitmap for the length of a scope: the bitmap it had
// before is selected back and the context deleted on the way out, so a bitmap never stays
// selected into a context that outlives it (DeleteObject refuses a selected bitmap).
#pragma once

#include <windows.h>

class ScopedMemoryDC {
 public:
  // `compatibleWith` null means compatible with the screen.
  ScopedMemoryDC(HDC compatibleWith, HBITMAP bitmap) : dc_(::CreateCompatibleDC(compatibleWith)) {
    if (dc_ != NULL) {
      previous_ = ::SelectObject(dc_, bitmap);
    }
  }
  ~ScopedMemoryDC() {
    if (dc_ != NULL) {
      if (previous_ != NULL) {
        ::SelectObject(dc_, previous_);
      }
      ::DeleteDC(dc_);
    }
  }
  ScopedMemoryDC(const ScopedMemoryDC&) = delete;
  ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;

  // False when the context could not be made or would not take the bitmap.
  bool ready() const { return dc_ != NULL && previous_ != NULL; }
  HDC get() const { return dc_; }

 private:
  HDC dc_ = NULL;
  HGDIOBJ previous_ = NULL;
};
