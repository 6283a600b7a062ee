/*
 * Decides whether the AVX2 kernels run: the processor must support them and a process-wide switch,
 * on at start, must allow them.
 */
#include "SxWideLanes.h"
#include <atomic>

namespace
{
    std::atomic<bool> wideLanesAllowed { true };

    bool processorHasWideLanes() noexcept
    {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
        static const bool present = __builtin_cpu_supports("avx2") != 0;
        return present;
#else
        return false;
#endif
    }
}

bool sx::wideLanesTaken() noexcept
{
    return processorHasWideLanes() && wideLanesAllowed.load(std::memory_order_relaxed);
}

bool sx::allowWideLanes(bool allowed) noexcept
{
    wideLanesAllowed.store(allowed, std::memory_order_relaxed);
    // Allowing them on a processor without AVX2 still returns false.
    return wideLanesTaken();
}
