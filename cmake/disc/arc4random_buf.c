/* The disc build links Debian's static expat, which seeds its hash tables with
   arc4random_buf: a function of glibc 2.36. Defined here over getrandom (glibc 2.25), the
   launcher also starts on the systems of glibc 2.35 (Ubuntu 22.04, for one). */
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <sys/random.h>

void arc4random_buf(void* buffer, size_t size) {
  unsigned char* p = buffer;
  while (size > 0) {
    ssize_t got = getrandom(p, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      /* No entropy source at all: nothing sensible can follow. */
      abort();
    }
    p += got;
    size -= (size_t)got;
  }
}
