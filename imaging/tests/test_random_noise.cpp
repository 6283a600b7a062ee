/*
 * Holds a shared random generator and a fractal noise to values worked out independently. The
 * helpers produce one sequence in two ways, from a local juce::Random and through
 * sharedRandomFloat(), so the shared generator must match the toolkit float for float. Its state
 * outlives a single test, so a test seeds it before relying on the next draw. The later tests
 * climb from the 16-bit lattice hash to the octave tables, the sampling variants and the cell
 * cache.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <thread>
#include <vector>
#include <juce_core/juce_core.h>
#include "SxFractalNoise.h"
#include "SxSharedRandom.h"

namespace
{
    std::vector<float> referenceSequence(juce::int64 seed, int count)
    {
        juce::Random reference(seed);
        std::vector<float> values;
        for (int i = 0; i < count; ++i)
            values.push_back(reference.nextFloat());
        return values;
    }

    std::vector<float> drawShared(int count)
    {
        std::vector<float> values;
        for (int i = 0; i < count; ++i)
            values.push_back(sharedRandomFloat());
        return values;
    }
}

TEST(SharedRandom, PositionValueIsTheDocumentedOne)
{
    // The seed lies above INT32_MAX (2147483647), so it needs 64 bits; squeezed into int32_t it
    // would turn negative and start another sequence.
    EXPECT_EQ(positionSeed(0, 0), (int64_t) 2560317498LL);
    EXPECT_FLOAT_EQ(seededRandomAt(0, 0), 0.65707666f);

    seedSharedRandom(77);
    drawShared(13);
    EXPECT_FLOAT_EQ(seededRandomAt(0, 0), 0.65707666f) << "whatever was drawn before";
}

TEST(SharedRandom, PositionValuesAreTheToolkitsFirstFloat)
{
    struct Case { int32_t x, y; };
    for (const Case c : { Case { 1, 0 }, Case { 0, 1 }, Case { -5, 17 }, Case { 123456, -987 }, Case { INT32_MAX, INT32_MIN } })
    {
        const int64_t seed = positionSeed(c.x, c.y);
        EXPECT_GE(seed, 0) << "zero-extended, never negative";
        EXPECT_EQ(seededRandomAt(c.x, c.y), referenceSequence(seed, 1)[0]) << c.x << ", " << c.y;
    }
}

// The lock-free position value is the shared one to the bit, and leaves the shared sequence where
// it was.
TEST(SharedRandom, LockFreePositionValuesEqualTheSharedOnesAndMoveNothing)
{
    struct Case { int32_t x, y; };
    for (const Case c : { Case { 0, 0 }, Case { 1, 0 }, Case { -5, 17 }, Case { 123456, -987 }, Case { INT32_MAX, INT32_MIN } })
    {
        seedSharedRandom(9);
        EXPECT_EQ(positionRandom(c.x, c.y), seededRandomAt(c.x, c.y)) << c.x << ", " << c.y;
        // Seeded again because seededRandomAt() above has moved the shared state. The next shared
        // draw is then the first float of sequence 9, unless positionRandom() touches that state.
        seedSharedRandom(9);
        positionRandom(c.x, c.y);
        EXPECT_EQ(sharedRandomFloat(), referenceSequence(9, 1)[0]) << c.x << ", " << c.y;
    }
}

TEST(SharedRandom, SeededSequenceIsTheToolkitSequence)
{
    for (const int32_t seed : { 0, 1, -1, 12345, INT32_MIN })
    {
        seedSharedRandom(seed);
        // The cast keeps the sign, so -1 becomes a seed with all 64 bits set, unlike the
        // zero-extended position seeds.
        EXPECT_EQ(drawShared(500), referenceSequence((juce::int64) seed, 500)) << "seed " << seed << " sign-extended";
    }
}

TEST(SharedRandom, PositionValueMovesTheSharedSequence)
{
    seedSharedRandom(5);
    const float first = sharedRandomFloat();
    seededRandomAt(3, 4);
    // Two floats are needed: seededRandomAt(3, 4) has used element 0, so the next shared draw must
    // be element 1. The sequence of seed 5 is given up after its first value.
    const auto afterPosition = referenceSequence(positionSeed(3, 4), 2);
    EXPECT_EQ(first, referenceSequence(5, 1)[0]);
    EXPECT_EQ(sharedRandomFloat(), afterPosition[1]) << "continues from the position seed";
}

TEST(SharedRandom, NeverReturnsOne)
{
    // This seed's first raw value is 0xFFFFFF80, whose quotient rounds to 1.0f.
    seedSharedRandom(-1705466899);
    // As a float, 4294967168 is halfway between 4294967040 and 2^32 and ties to the even 2^32, so
    // the quotient is exactly 1. The result is capped at 1 - FLT_EPSILON, about 0.99999988, which
    // is also the float nearest to 0.9999999.
    const float top = sharedRandomFloat();
    EXPECT_LT(top, 1.0f);
    EXPECT_EQ(top, 1.0f - FLT_EPSILON);
    EXPECT_EQ(top, 0.9999999f);
}

TEST(SharedRandom, ConcurrentDrawsShareOneSequence)
{
    constexpr int threads = 4, perThread = 5000;
    seedSharedRandom(99);
    // Sized before the threads start: each worker assigns its own element and the outer vector is
    // never resized, so it needs no lock.
    std::vector<std::vector<float>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&drawn, t] { drawn[(size_t) t] = drawShared(perThread); });
    for (auto& w : workers)
        w.join();

    std::vector<float> all;
    for (const auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    auto expected = referenceSequence(99, threads * perThread);
    // Which thread gets which value is up to the scheduler, so only the sorted values can be
    // compared. A draw lost or handed out twice would still show among the 20000 entries.
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected) << "every value of the sequence drawn exactly once";
}

TEST(SharedRandom, PositionValuesHoldWhileOtherThreadsDraw)
{
    std::atomic<bool> stop { false };
    std::thread noise([&stop] {
        while (!stop)
        {
            // Reseeding in a tight loop disturbs the state between the seeding and the draw of
            // seededRandomAt(), so those two must act as one indivisible step.
            seedSharedRandom(1);
            sharedRandomFloat();
        }
    });

    std::vector<float> expected;
    for (int k = 0; k < 2000; ++k)
        expected.push_back(referenceSequence(positionSeed(k, 42), 1)[0]);
    int wrong = 0;
    for (int k = 0; k < 2000; ++k)
        wrong += seededRandomAt(k, 42) != expected[(size_t) k];
    // Must precede join(), because the worker loops until it sees the flag.
    stop = true;
    noise.join();
    EXPECT_EQ(wrong, 0);
}

//==============================================================================
TEST(LatticeHash, DependsOnTheXorOfTheLow16Bits)
{
    // For a = 0x1234 and b = 0xff00 the key is 0xed34. b = 0x80000000 changes a high bit only and
    // so must hash like b = 0.
    for (const uint32_t a : { 0u, 1u, 0x1234u, 0xffffu, 0xdeadbeefu })
        for (const uint32_t b : { 0u, 7u, 0xff00u, 0x80000000u })
        {
            EXPECT_EQ(noiseLatticeHash16(a, b), noiseLatticeHash16(a ^ b, 0));
            EXPECT_EQ(noiseLatticeHash16(a, b), noiseLatticeHash16((a ^ b) & 0xffff, 0));
            EXPECT_GE(noiseLatticeHash16(a, b), 0);
            EXPECT_LE(noiseLatticeHash16(a, b), 65535);
        }
}

TEST(LatticeHash, UsesTheFixedTables)
{
    // Keys whose lookups stay inside the tables' documented first entries.
    EXPECT_EQ(noiseLatticeHash16(14u << 8, 0), 88 * 256 + 36);
    EXPECT_EQ(noiseLatticeHash16(13u << 8, 0), 91 * 256 + 183);
}

//==============================================================================
TEST(FractalNoise, OctaveTables)
{
    FractalNoise noise;
    noise.init(7);
    EXPECT_EQ(noise.octaveCount, 4);
    const int cells[4] = { 10, 19, 37, 72 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(noise.octaveCells[i], cells[i]) << i;
        EXPECT_FLOAT_EQ(noise.octaveFrequency[i], (float) cells[i] / 10.0f) << i;
    }
    // Four halving weights sum to 1 + 0.5 + 0.25 + 0.125 = 1.875. Dividing by that sum makes the
    // amplitudes add up to 1, which keeps a weighted sum of values in 0..1 inside that range.
    EXPECT_FLOAT_EQ(noise.octaveAmplitude[0], 1.0f / 1.875f);
    EXPECT_FLOAT_EQ(noise.octaveAmplitude[3], 0.125f / 1.875f);

    noise.setPeriod(1.0f);
    EXPECT_EQ(noise.octaveCells[0], 2);
    EXPECT_FLOAT_EQ(noise.octaveFrequency[0], 1.0f) << "scale 0.5 keeps the first frequency";
}

TEST(FractalNoise, NoOctavesGiveZero)
{
    FractalNoise noise;
    noise.init(3);
    const float line = noise.sample1D(4.25f);
    noise.setOctaveCount(0);
    for (const float x : { 0.0f, 2.5f, -7.25f })
    {
        EXPECT_EQ(noise.sample(x, 1.5f), 0.0f);
        EXPECT_EQ(noise.sampleTiledY(x, 1.5f), 0.0f);
        EXPECT_EQ(noise.sampleTurbulence(x, 1.5f), 0.0f);
        EXPECT_EQ(noise.sampleWarped(x, 1.5f, 1), 0.0f);
    }
    EXPECT_EQ(noise.sample1D(4.25f), line) << "independent of the octaves";
}

TEST(FractalNoise, OctaveCountIsLimitedToTheTables)
{
    FractalNoise noise;
    noise.init(3);
    noise.setOctaveCount(20);
    EXPECT_EQ(noise.octaveCount, FractalNoise::maxOctaves);
    const float v = noise.sample(3.3f, 4.4f);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
}

TEST(FractalNoise, OneOctaveAtALatticePointIsTheLatticeValue)
{
    FractalNoise noise;
    noise.init(3);
    noise.setOctaveCount(1);
    // At frequency 1 whole coordinates fall on lattice points, so no neighbour is blended in.
    ASSERT_FLOAT_EQ(noise.octaveFrequency[0], 1.0f);
    const int x = 5, y = 7;
    // Repeats the lookup by hand: y is hashed with 3, 3 is added, and the sum is folded to 16 bits
    // before x is hashed with it. A hash of 65535 would give 65538 and wrap to 2.
    const uint32_t rowKey = (uint32_t) (int) ((float) noiseLatticeHash16(3u, (uint32_t) y) + 3.0f) & 0xffff;
    EXPECT_FLOAT_EQ(noise.sample((float) x, (float) y), (float) noiseLatticeHash16((uint32_t) x, rowKey) * (1.0f / 65535.0f));
}

TEST(FractalNoise, SamplesLieInTheUnitRange)
{
    struct Config { int seed, octaves; float wavelength, period, persistence; };
    for (const Config c : { Config { 1, 4, 1.0f, 10.0f, 0.5f }, Config { 99, 7, 5.0f, 20.0f, 0.75f }, Config { -4, 8, 3.0f, 7.0f, 1.0f } })
    {
        FractalNoise noise;
        noise.init(c.seed);
        noise.setWavelength(c.wavelength);
        noise.setPeriod(c.period);
        noise.setOctaveCount(c.octaves);
        noise.setPersistence(c.persistence);
        // Started at the opposite ends, so noise stuck at 0.5 would leave both at 0.5 and fail the
        // last check.
        float lowest = 1.0f, highest = 0.0f;
        for (float y = -40.0f; y < 40.0f; y += 0.37f)
            for (float x = -40.0f; x < 40.0f; x += 0.41f)
            {
                for (const float v : { noise.sample(x, y), noise.sampleTurbulence(x, y), noise.sample1D(std::abs(x)) })
                {
                    lowest = std::min(lowest, v);
                    highest = std::max(highest, v);
                }
            }
        EXPECT_GE(lowest, 0.0f) << c.seed;
        EXPECT_LE(highest, 1.0f) << c.seed;
        EXPECT_LT(lowest, highest) << "not constant";
    }
}

TEST(FractalNoise, TiledVariantRepeatsEveryPeriodInY)
{
    FractalNoise noise;
    noise.init(11);
    noise.setWavelength(5.0f);
    noise.setPeriod(20.0f);
    // y + 20 is rounded to float, so the two samples have to agree within 0.002 and not to the
    // bit.
    for (float y = 0.5f; y < 20.0f; y += 3.1f)
        for (float x = 0.0f; x < 30.0f; x += 2.7f)
            EXPECT_NEAR(noise.sampleTiledY(x, y), noise.sampleTiledY(x, y + 20.0f), 2e-3f) << x << ", " << y;
}

TEST(FractalNoise, WarpModes)
{
    FractalNoise noise;
    noise.init(2);
    // The plain sample is the warp offset: mode 1 adds it to both coordinates, mode 2 keeps x and
    // puts c + 24 in place of y.
    const float c = noise.sample(3.0f, 4.0f);
    EXPECT_EQ(noise.sampleWarped(3.0f, 4.0f, 1), noise.sample(3.0f + c, 4.0f + c));
    EXPECT_EQ(noise.sampleWarped(3.0f, 4.0f, 5), noise.sampleWarped(3.0f, 4.0f, 1));
    EXPECT_EQ(noise.sampleWarped(3.0f, 4.0f, 2), noise.sample(3.0f, c + 24.0f));
    EXPECT_EQ(noise.sampleWarped(3.0f, 4.0f, 3), 0.0f);
}

TEST(FractalNoise, TheCachedSampleEqualsThePlainOneOnEveryWalk)
{
    FractalNoise noise;
    noise.init(170);
    noise.setWavelength(1.0f);
    noise.setOctaveCount(7);
    struct Walk
    {
        const char* what;
        float x0, y0, dx, dy;
    };
    // Along a row, a turned line and backwards across zero, so cells are revisited, left and
    // entered from either side.
    for (const auto& walk : { Walk { "row", 0.0f, 3.3f, 0.0085f, 0.0f }, Walk { "turned", -2.0f, 5.0f, 0.07f, -0.031f },
                              Walk { "backwards over zero", 1.5f, -0.4f, -0.013f, 0.002f },
                              Walk { "large steps", 0.0f, 0.0f, 0.9f, 0.45f } })
    {
        SCOPED_TRACE(walk.what);
        // One cache serves a whole walk, so a cell kept after the walk has left it shows up as a
        // mismatch. The comparison is exact, so the cached path must reproduce the plain result to
        // the bit.
        FractalNoise::CellCache cache;
        for (int i = 0; i < 2000; ++i)
        {
            // Computed from i and not summed up, so rounding errors do not pile up. The row walk
            // covers 2000 × 0.0085 = 17 units.
            const float x = walk.x0 + walk.dx * (float) i, y = walk.y0 + walk.dy * (float) i;
            ASSERT_EQ(noise.sample(x, y, cache), noise.sample(x, y)) << i;
        }
    }
}
