/*
 * Scans a CP936 label for its first single '&' and gives the byte after it, A to Z lower-cased, or
 * 0 if a tab or the end comes first.
 */
#include "user/mnemonic.h"

#include "kernel/codepage.h"

namespace tallix::win32 {

unsigned char MnemonicOf(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsCp936LeadByte(c)) {
      ++i;
      continue;
    }
    if (c == '\t') break;
    if (c != '&') continue;
    if (i + 1 >= text.size()) return 0;
    const unsigned char next = static_cast<unsigned char>(text[i + 1]);
    // A doubled "&&" is a literal ampersand: "A&&B&c" gives 'c'.
    if (next == '&') {
      ++i;
      continue;
    }
    if (IsCp936LeadByte(next)) return 0;
    return (next >= 'A' && next <= 'Z') ? static_cast<unsigned char>(next - 'A' + 'a') : next;
  }
  return 0;
}

}  // namespace tallix::win32
