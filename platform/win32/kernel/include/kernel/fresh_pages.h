// Memory about to be written whole: its pages, asked for in one call.
//
// A block of fresh memory gets its pages one fault at a time as it is first written, and each
// fault is a trap into the system; on a virtual machine a trap into the host as well, which
// makes a picture's worth of faults cost more than the work done on the picture. Asking for
// all of a block's pages at once costs one call. Blocks smaller than a few dozen pages are
// left alone: they usually come from memory the program already holds.
#pragma once

#include <cstddef>

namespace tallix::win32 {

// Gives [start, start + bytes) its pages now; a hint only: where the system cannot (an older
// kernel), the pages come as they are written.
void TakeFreshPages(void* start, std::size_t bytes);

}  // namespace tallix::win32
