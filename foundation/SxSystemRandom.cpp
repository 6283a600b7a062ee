/*
 * Serves every draw and reseed from one generator behind one mutex, so threads take turns on a
 * single sequence.
 */
#include "SxSystemRandom.h"
#include <mutex>
#include <juce_core/juce_core.h>

namespace
{
    struct SharedRandom
    {
        std::mutex lock;
        juce::Random random;
    };

    // Built on first use, so it is ready whichever static initialiser draws first.
    SharedRandom& sharedRandom()
    {
        static SharedRandom instance;
        return instance;
    }
}

float systemRandomFloat() noexcept
{
    auto& shared = sharedRandom();
    const std::lock_guard<std::mutex> guard(shared.lock);
    return shared.random.nextFloat();
}

void setSystemRandomSeed(int64_t seed) noexcept
{
    auto& shared = sharedRandom();
    // The same lock as for a draw, so a reseed never changes the state halfway through one.
    const std::lock_guard<std::mutex> guard(shared.lock);
    shared.random.setSeed((juce::int64) seed);
}
