// The text of a profile (.ini) file: turning the file's bytes into code page 936 text, and the
// rule by which section and key names are compared.
#pragma once

#include <string>
#include <string_view>

namespace tallix::win32 {

// The file's text in code page 936: a file that starts with a UTF-16 (either order) or UTF-8
// byte-order mark is converted; any other file is taken to be code page 936 already.
std::string DecodeProfileBytes(std::string_view fileBytes);

// Section and key names are compared this way: ASCII letters without regard to case, the two
// bytes of a code page 936 character exactly (a trail byte may look like a letter). Two names
// are equal exactly when their folded forms are: ASCII letters in lower case, double-byte
// characters untouched.
std::string FoldProfileName(std::string_view name);

}  // namespace tallix::win32
