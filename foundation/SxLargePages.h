#pragma once
// Fresh memory for a full-size picture or mask is faulted in page by page as the first pass
// writes it, and given back page by page when the process ends: in 2 MB pages both are 512
// times fewer steps.
#include <cstddef>

// Asks for large pages over the whole 2 MB pages inside the buffer; buffers under 8 MB are left
// as they are.
void adviseLargePages(void* buffer, size_t numBytes) noexcept;
