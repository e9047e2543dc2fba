// The rules that a name on the image must follow to reach both systems whole. Linux reads the
// Rock Ridge names, which are the folder's own bytes; Windows reads the Joliet names, which are
// UTF-16, at most 64 units long, without some characters, within a path of limited length, and
// looked up without regard to case. A name that breaks a Joliet rule is changed or dropped by
// xorriso without a word, so the files Config.ini names would be missing on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallix::designer {

// The longest name Joliet records, in UTF-16 units; xorriso cuts longer ones.
inline constexpr int kJolietNameUnits = 64;
// What xorriso allows a Joliet path (see JolietPathCost); deeper files are left out of the
// Joliet tree.
inline constexpr int kJolietPathCost = 240;
// The longest volume label an image records.
inline constexpr int kLabelCharacters = 32;
// The part of the label that the Joliet volume descriptor holds (UTF-16 in 32 bytes), which is
// what Windows shows for a drive without an autorun.inf label.
inline constexpr int kJolietLabelCharacters = 16;

// Whether the bytes are UTF-8 text (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes);

// The bytes as UTF-8 with every byte that is not part of a character made U+FFFD, for messages.
std::string ShowableUtf8(std::string_view bytes);

// UTF-16 units of a UTF-8 name: characters beyond the first 65,536 take two.
int Utf16Units(std::string_view utf8);

// The name as Windows compares names: every letter in capitals. Two names with the same folded
// form are one name to Windows.
std::string FoldCase(std::string_view utf8);

// What a path of this name adds to its folder's path in xorriso's count: a separator byte and two
// bytes a UTF-16 unit. A path whose names add up to more than kJolietPathCost is left out.
int JolietPathCost(std::string_view utf8Name);

// Why Windows cannot use a UTF-8 name as it is (a character Windows or Joliet does not allow in a
// name, a dot or space at its end, a device name such as CON or LPT1), in English and Chinese;
// nullopt when it can.
struct NameProblem {
  std::string en;
  std::string zh;
};
std::optional<NameProblem> WindowsNameProblem(std::string_view utf8);

// Whether every character of the label is in the safe set (A-Z, 0-9, _: the characters that every
// descriptor of the image, and every system, takes as they are).
bool IsSafeLabel(std::string_view label);

// A name made into a safe label: letters in capitals, every run of other characters one _, no _
// at either end, at most kLabelCharacters long; empty when nothing is left.
std::string SafeLabelFrom(std::string_view name);

}  // namespace tallix::designer
