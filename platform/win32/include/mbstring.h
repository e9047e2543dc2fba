// The multibyte string functions of the Windows C run-time, for code page 936.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Nonzero when `c` opens a two-byte character of code page 936.
int _ismbblead(unsigned int c);

// Copies at most `count` bytes of `strSource`, never the first byte of a two-byte character
// without its second: a character that would be cut is replaced by a zero byte. When the
// source ends early the rest of the `count` bytes are zeroed; when `count` is reached nothing
// is appended, so the destination is terminated only if the caller zeroed it beforehand.
unsigned char* _mbsnbcpy(unsigned char* strDest, const unsigned char* strSource, size_t count);

#ifdef __cplusplus
}
#endif
