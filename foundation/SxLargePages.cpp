#include "SxLargePages.h"
#include <cstdint>
#include <sys/mman.h>

void adviseLargePages(void* buffer, size_t numBytes) noexcept
{
    constexpr size_t largePage = (size_t) 2 << 20;
    if (buffer == nullptr || numBytes < 4 * largePage)
        return;
    const auto first = ((uintptr_t) buffer + largePage - 1) & ~(uintptr_t) (largePage - 1);
    const auto end = ((uintptr_t) buffer + numBytes) & ~(uintptr_t) (largePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
