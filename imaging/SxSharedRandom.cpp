/*
 * Draws random floats either from one lazily created generator, whose seeding and drawing happen
 * under its mutex, or from a generator local to the call. Both position functions take their seed
 * from the same hash, so equal coordinates give equal floats.
 */
#include "SxSharedRandom.h"
#include <mutex>
#include <juce_core/juce_core.h>

namespace
{
    struct SharedGenerator
    {
        std::mutex lock;
        juce::Random random { 0 };
        bool seeded = false; // false until an explicit or random seed has been set
    };

    // Never destroyed: static destructors of other objects may still draw from it.
    SharedGenerator& shared()
    {
        // Initialisation of a local static runs once even when several threads arrive together.
        static SharedGenerator* instance = new SharedGenerator();
        return *instance;
    }
}

int64_t positionSeed(int32_t x, int32_t y) noexcept
{
    // 32-bit wrapping arithmetic, then zero-extended.
    const uint32_t ux = (uint32_t) x, uy = (uint32_t) y;
    // Position (0, 0) gives 87896920 ^ 2644929378 = 2560317498; sign extension would make that
    // negative, a different seed.
    const uint32_t seed = ((ux + 18862u) * (ux + 4660u)) ^ ((uy + 60138u) * (uy + 43981u));
    return (int64_t) seed;
}

void seedSharedRandom(int32_t seed) noexcept
{
    auto& generator = shared();
    const std::lock_guard<std::mutex> guard(generator.lock);
    generator.random.setSeed((juce::int64) seed);
    generator.seeded = true;
}

float sharedRandomFloat() noexcept
{
    auto& generator = shared();
    const std::lock_guard<std::mutex> guard(generator.lock);
    // Tested under the lock, so two first callers cannot both reseed.
    if (!generator.seeded)
    {
        generator.random.setSeedRandomly();
        generator.seeded = true;
    }
    return generator.random.nextFloat();
}

float seededRandomAt(int32_t x, int32_t y) noexcept
{
    auto& generator = shared();
    const std::lock_guard<std::mutex> guard(generator.lock);
    generator.random.setSeed(positionSeed(x, y));
    return generator.random.nextFloat();
}

float positionRandom(int32_t x, int32_t y) noexcept
{
    juce::Random random(positionSeed(x, y));
    return random.nextFloat();
}
