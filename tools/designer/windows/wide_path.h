// The designer speaks UTF-8 everywhere; Windows' file API speaks UTF-16, and its ANSI
// functions know only the system's code page (a Chinese name on an English system is lost) and
// stop at 260 characters. Every path handed to the system goes through here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallix::designer {

// UTF-8 to UTF-16 and back; nullopt for bytes that are no UTF-8 (or units that are no UTF-16).
std::optional<std::wstring> WideOf(std::string_view utf8);
std::optional<std::string> Utf8Of(std::wstring_view wide);

// The path as the wide file functions take it past 260 characters: made absolute (against the
// current folder), "." and ".." resolved, '/' as '\', no trailing separator but a drive's root,
// and with the "\\?\" prefix (or "\\?\UNC\" for a share). nullopt when it is no UTF-8 or the system cannot make it absolute.
std::optional<std::wstring> LongPath(std::string_view utf8Path);

// The inverse, for showing and for comparing: the prefix taken off; "" when it is no UTF-16.
std::string DisplayPath(std::wstring_view longPath);

// An existing file's path as the launcher's code, on the system's ANSI functions, takes it: in
// the system's code page and under 260 characters, or through the short name Windows keeps for
// it when a character is not in that code page. nullopt when neither can spell it.
std::optional<std::string> CodePagePath(std::wstring_view longPath);

}  // namespace tallix::designer
