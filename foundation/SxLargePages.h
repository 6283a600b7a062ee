#pragma once
// Fresh memory for a full-size picture or mask is faulted in page by page as the first pass
// writes it, and given back page by page when the process ends: in 2 MB pages both are 512
// times fewer steps.
#include <cstddef>

// Asks for large pages over the whole 2 MB pages inside the buffer; buffers under 4 MB (which
// may hold none) are left as they are.
void adviseLargePages(void* buffer, size_t numBytes) noexcept;

// Grows the calling thread's heap by numBytes in whole megabytes (at most 48 MB) and gives the
// room straight back, still writable. A storm of small blocks on a worker thread otherwise
// grows its heap a page at a time, and each step is a call that takes the address space's lock
// for writing, so every other thread's page faults wait on it. Needs the large-block threshold
// above 1 MB (see SxPlatform::returnLargeBlocksWhenFreed);
// does nothing with another allocator.
void reserveThreadHeap(size_t numBytes) noexcept;
