// The launcher's BMP decoder asks for a picture's pages before it writes them, a hint the
// Linux kernel takes. Windows gives a block's pages as they are first written, and asking
// ahead changes nothing decoded: the hint is taken as given.
#include "kernel/fresh_pages.h"

namespace tallix::win32 {

void TakeFreshPages(void*, std::size_t) {}

}  // namespace tallix::win32
