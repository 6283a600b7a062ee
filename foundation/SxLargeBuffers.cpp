#include "SxLargeBuffers.h"

#include <cstdlib> // brings the C library's own macros, __GLIBC__ among them
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void sx::returnLargeBuffersToTheSystem() noexcept
{
#if defined(__GLIBC__)
    // Setting the bound at all also stops the allocator from moving it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
