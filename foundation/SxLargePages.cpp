#include "SxLargePages.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

void adviseLargePages(void* buffer, size_t numBytes) noexcept
{
    constexpr size_t largePage = (size_t) 2 << 20;
    if (buffer == nullptr || numBytes < 2 * largePage)
        return;
    const auto first = ((uintptr_t) buffer + largePage - 1) & ~(uintptr_t) (largePage - 1);
    const auto end = ((uintptr_t) buffer + numBytes) & ~(uintptr_t) (largePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void reserveThreadHeap(size_t numBytes) noexcept
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // Blocks under the threshold come from this thread's heap, which grows a block at a time to
    // hold them. Freed in the order they were made, they join into one free stretch at the top,
    // whose pages go back while the heap keeps its writable size. Only their headers are written.
    constexpr size_t block = (size_t) 1 << 20;
    constexpr size_t most = (size_t) 48 << 20; // a thread's heap holds 64 MB
    void* blocks[most / block];
    size_t count = 0;
    // Whole blocks only: a need under a megabyte costs fewer page steps than a block does calls.
    for (size_t room = block; room <= std::min(numBytes, most); room += block)
        if (void* made = std::malloc(block - 64))
            blocks[count++] = made;
    // The blocks lie end to end in the heap, whose room stays mapped once they are freed: with
    // large pages asked for over it, the small blocks that fill it again fault it in 2 MB at a time.
    if (count > 0)
    {
        const auto [low, high] = std::minmax_element(blocks, blocks + count);
        adviseLargePages(*low, (size_t) ((uint8_t*) *high - (uint8_t*) *low) + block);
    }
    for (size_t i = 0; i < count; ++i)
        std::free(blocks[i]);
#else
    (void) numBytes;
#endif
}
