// Splitting a Windows parameter string into the separate arguments a POSIX program receives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallix::win32 {

// Follows the rules Windows programs use to read their command line: blanks (space, tab)
// separate arguments outside double quotes; a quote toggles quoting; inside quotes a doubled
// quote is one literal quote; 2n backslashes before a quote give n backslashes and the quote
// acts, 2n+1 give n backslashes and a literal quote; other backslashes are literal. No other
// character is special, so `;`, `$(...)`, `*` and `|` reach the program as written.
std::vector<std::string> SplitWindowsParameters(std::string_view parameters);

}  // namespace tallix::win32
