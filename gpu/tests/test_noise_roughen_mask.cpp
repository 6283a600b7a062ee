/*
 * Runs the hard, soft and two-stage ways of roughening a mask's edges with noise through one
 * helper, so each test covers all three with the same inputs. The masks are discs or flat planes,
 * and the noise comes from generateRoughenImage, whose success the helper checks. The passes
 * change the mask in place, so each run and each comparison builds a fresh mask. The last test
 * uses no fixture, because it needs the context to be held by another thread.
 */
#include "GPUNoiseRoughenMask.h"
#include "GenerateRoughenImageThread.h"
#include "GpuTestSupport.h"
#include "SxImageAlphaByte.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    using HeldMask = SxHeldImage<SxImageAlphaByte>;

    // Fills the mask pixel by pixel from valueAt(x, y) and hands it over in a holder. The tests
    // also call it again to rebuild an untouched mask for comparison.
    HeldMask makeMask(int width, int height, const std::function<uint8_t(int, int)>& valueAt)
    {
        HeldMask mask(new SxImageAlphaByte(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask->getLinePointer(y)[x] = valueAt(x, y);
        return mask;
    }

    // Two discs, so the regions' edges cross the tile borders of a limit of 300 in many places.
    HeldMask makeDiscMask(int width, int height)
    {
        return makeMask(width, height, [=](int x, int y) {
            const bool first = std::hypot(x - width * 0.35, y - height * 0.5) < height * 0.4;
            const bool second = std::hypot(x - width * 0.75, y - height * 0.45) < height * 0.3;
            return (uint8_t) (first || second ? 255 : 0);
        });
    }

    // A failed generation is reported by EXPECT_TRUE, which doesn't stop the helper, so the noise
    // is still returned. The same size and seed are meant to give the same noise.
    HeldMask makeNoise(int width, int height, int seed)
    {
        HeldMask noise(new SxImageAlphaByte(width, height));
        EXPECT_TRUE(generateRoughenImage(*noise, 30.0f, 0.3f, seed));
        return noise;
    }

    std::vector<uint8_t> pixelsOf(const SxImageAlphaByte& mask)
    {
        return std::vector<uint8_t>(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height);
    }

    enum class Pass
    {
        hard,
        soft,
        twoStage
    };

    // Maps the three variants onto two functions. The two-stage one takes both noises and a second
    // sigma of half the first, so sigma 6 runs as 6 and 3. The other two ignore noise2 and differ
    // in the soft flag.
    bool roughen(Pass pass, SxImageAlphaByte& mask, const SxImageAlphaByte& noise1, const SxImageAlphaByte& noise2,
                 float seed, float sigma, int tileLimit = preferredTileEdge)
    {
        if (pass == Pass::twoStage)
            return gpuNoiseRoughenMaskTwoStage(mask, noise1, noise2, seed, sigma, sigma * 0.5f, tileLimit);
        return gpuNoiseRoughenMask(mask, noise1, seed, sigma, pass == Pass::soft, tileLimit);
    }

    constexpr Pass allPasses[] = { Pass::hard, Pass::soft, Pass::twoStage };

    class NoiseRoughenMask : public SharedContextTest
    {
    };
}

TEST_F(NoiseRoughenMask, TiledEqualsUntiledAtTileLimit300)
{
    // The noise is smaller than the mask: its missing pixels count as 0 in both runs.
    const auto noise1 = makeNoise(640, 420, 0), noise2 = makeNoise(700, 450, 5);
    for (const Pass pass : allPasses)
    {
        // The first run uses the default limit preferredTileEdge, the second a limit of 300, which
        // a 700 × 450 mask exceeds both ways.
        auto whole = makeDiscMask(700, 450), tiled = makeDiscMask(700, 450);
        ASSERT_TRUE(roughen(pass, *whole, *noise1, *noise2, 2.0f, 6.0f));
        ASSERT_TRUE(roughen(pass, *tiled, *noise1, *noise2, 2.0f, 6.0f, 300));
        // Tiles differ from the whole only by the GPU's rounding of texture coordinates, which
        // the steep roughened edge magnifies at a handful of edge pixels; a seam would differ
        // along a whole tile border.
        const auto a = pixelsOf(*whole), b = pixelsOf(*tiled);
        // The lambda sees a value from a but not its position, so it counts along in i to find the
        // matching pixel of b. It has to be mutable to change that captured counter.
        const auto differing = std::count_if(a.begin(), a.end(), [&, i = size_t { 0 }](uint8_t) mutable {
            const bool far = std::abs(a[i] - b[i]) > 1;
            ++i;
            return far;
        });
        // The limit allows 40 of 315000 pixels to be more than 1 apart, and the next line holds
        // even those to 24 levels.
        EXPECT_LE(differing, 40) << (int) pass;
        EXPECT_LE(largestDifference(a, b), 24) << (int) pass;
        EXPECT_NE(pixelsOf(*whole), pixelsOf(*makeDiscMask(700, 450))) << "the edges moved, " << (int) pass;
    }
}

TEST_F(NoiseRoughenMask, RoughensOnlyTheEdgesAndTheSeedMovesThem)
{
    const auto noise = makeNoise(200, 120, 0);
    for (const Pass pass : allPasses)
    {
        auto seeded = makeDiscMask(200, 120), reseeded = makeDiscMask(200, 120);
        ASSERT_TRUE(roughen(pass, *seeded, *noise, *noise, 0.0f, 3.0f));
        ASSERT_TRUE(roughen(pass, *reseeded, *noise, *noise, 3.0f, 3.0f));
        EXPECT_NE(pixelsOf(*seeded), pixelsOf(*reseeded)) << (int) pass;
        // Far inside and far outside the regions nothing changes.
        EXPECT_EQ(seeded->getLinePointer(60)[70], 255) << (int) pass;
        // The probe at x 70, y 60 is the centre of the first disc, whose radius is 48. The one at
        // x 2, y 5 is about 87 away from that centre, well outside.
        EXPECT_EQ(seeded->getLinePointer(5)[2], 0) << (int) pass;
    }
}

TEST_F(NoiseRoughenMask, FlatMasksStayAsTheyWere)
{
    const auto noise = makeNoise(90, 70, 0);
    for (const Pass pass : allPasses)
        for (const uint8_t level : { (uint8_t) 0, (uint8_t) 255 })
        {
            // A flat mask has no edge for the noise to move. The comparison is exact and includes
            // the outermost pixels, so the mask's own border must not act as an edge either.
            auto mask = makeMask(90, 70, [=](int, int) { return level; });
            ASSERT_TRUE(roughen(pass, *mask, *noise, *noise, 1.0f, 4.0f));
            EXPECT_EQ(pixelsOf(*mask), pixelsOf(*makeMask(90, 70, [=](int, int) { return level; })))
                << (int) pass << " at " << (int) level;
        }
}

TEST_F(NoiseRoughenMask, RefusesBadSigmasAndLeavesTheMask)
{
    const auto noise = makeNoise(40, 30, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two-stage variant halves sigma, which leaves NaN, a negative value and infinity just as
    // unusable, so one list serves all variants.
    for (const Pass pass : allPasses)
        for (const float sigma : { nan, -1.0f, std::numeric_limits<float>::infinity() })
        {
            auto mask = makeDiscMask(40, 30);
            EXPECT_FALSE(roughen(pass, *mask, *noise, *noise, 0.0f, sigma)) << (int) pass << " sigma " << sigma;
            EXPECT_EQ(pixelsOf(*mask), pixelsOf(*makeDiscMask(40, 30)));
        }
    SxImageAlphaByte empty;
    EXPECT_FALSE(gpuNoiseRoughenMask(empty, *noise, 0.0f, 2.0f, false));
}

TEST(NoiseRoughenMaskWithoutContext, RefusesAndLeavesTheMask)
{
    // The holder has to live until the end of the test. Sizes and sigmas are valid here, so the
    // refusals come from the context being held elsewhere, which is why isHeld is asserted first.
    ContextHeldByAnotherThread heldElsewhere;
    ASSERT_TRUE(heldElsewhere.isHeld());
    SxImageAlphaByte mask(20, 20), noise(20, 20);
    std::fill(mask.data, mask.data + 400, (uint8_t) 9);
    std::fill(noise.data, noise.data + 400, (uint8_t) 100);
    EXPECT_FALSE(gpuNoiseRoughenMask(mask, noise, 0.0f, 2.0f, true));
    EXPECT_FALSE(gpuNoiseRoughenMaskTwoStage(mask, noise, noise, 0.0f, 2.0f, 1.0f));
    EXPECT_TRUE(std::all_of(mask.data, mask.data + 400, [](uint8_t v) { return v == 9; }));
}
