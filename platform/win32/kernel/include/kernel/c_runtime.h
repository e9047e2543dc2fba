// Conversions of the Windows C run-time that the host's differ from, for the platform's own use.
#pragma once

namespace tallix::win32 {

// atoi as the Windows run-time has it: leading white space, a sign, decimal digits; a number
// out of range saturates (2147483648 gives 2147483647) where glibc's wraps. Null gives 0.
int WindowsAtoi(const char* text);

}  // namespace tallix::win32
