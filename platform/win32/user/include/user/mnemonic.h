// Mnemonics: the key that a menu item or a control's text names with '&'. Menus and the dialog
// manager both match keys against it.
#pragma once

#include <string>

namespace tallix::win32 {

// The mnemonic of a menu or control text: the character after a single '&' ("&&" is a literal
// ampersand), lower-cased for ASCII; 0 when there is none. Code page 936 aware: a trail byte
// never counts as '&'.
unsigned char MnemonicOf(const std::string& text);

}  // namespace tallix::win32
