// <stdlib.h> with the Windows run-time's `atoi`.
//
// Windows' atoi saturates an out-of-range number (2147483648 gives 2147483647) where glibc's
// wraps it, and the configuration's numbers must convert the same on both systems. Redefining
// the symbol `atoi` itself would not do: glibc inlines atoi as strtol when optimising, and an
// interposed definition would also change atoi for every library in the process. So this
// header, found before the system's because it lies on the include path of everything built on
// our platform, includes the real one and then maps calls of `atoi` (and `std::atoi`) to ours.
// The macro is function-like so that `using ::atoi;` in <cstdlib> and taking the address of
// atoi keep meaning the C library's. <windows.h> includes this header, as the real one brings
// in the run-time's declarations, so code on this platform gets the Windows atoi either way.

#include_next <stdlib.h>

#ifndef TALLIX_WIN32_STDLIB_H
#define TALLIX_WIN32_STDLIB_H

#ifdef __cplusplus
extern "C" int tallix_atoi(const char* text);
namespace std {
using ::tallix_atoi;
}
#else
int tallix_atoi(const char* text);
#endif

#define atoi(text) tallix_atoi(text)

#endif
