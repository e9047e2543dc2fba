#include "kernel/fresh_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it, which changes nothing
#endif

namespace tallix::win32 {
namespace {

constexpr std::size_t kSmallestBlock = std::size_t{128} << 10;

}  // namespace

void TakeFreshPages(void* start, std::size_t bytes) {
  if (start == nullptr || bytes < kSmallestBlock) return;
  static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // Only the whole pages inside the block: the pages at its ends may hold other blocks.
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(page - 1);
  if (end <= first) return;
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace tallix::win32
