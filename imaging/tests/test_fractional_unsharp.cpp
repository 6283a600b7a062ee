/*
 * Checks an unsharp filter with fractional radii, each time byte for byte. An amount of 0 must
 * return the source, a fractional radius must equal a mix of two box blurs run through the plain
 * unsharp formula, and an in-place run must equal one into a separate image. Fixed seeds make the
 * noise the same on each run.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include "SxFractionalUnsharp.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxRadiusFilters.h"

namespace
{
    void fillRandom(uint8_t* data, size_t n, unsigned seed)
    {
        std::mt19937 random(seed);
        std::generate(data, data + n, [&] { return (uint8_t) random(); });
    }

    // The unsharp result over a given blur, as the filter defines it.
    uint8_t sharpened(int v, int blurred, float amount)
    {
        // The cast truncates before the clamp: v = 100 over a blur of 90 at amount 1.5 gives 115,
        // while v = 10 over 30 gives −20, held at 0.
        return (uint8_t) std::clamp((int) ((float) (v - blurred) * amount + (float) v), 0, 255);
    }
}

TEST(FractionalUnsharp, AmountZeroGivesTheSourceWithItsAlpha)
{
    SxImageRgbaBytes source(21, 17), destination(21, 17);
    fillRandom(source.data, source.getNumBytes(), 1);
    unsharpMaskFractional(destination, source, nullptr, 0.0f, 2.3f);
    EXPECT_TRUE(std::equal(source.data, source.data + source.getNumBytes(), destination.data));
}

TEST(FractionalUnsharp, MasksMixTheTwoBlursByTheFraction)
{
    // radius, whole radius above, share of the blur above
    struct Case { float radius; int upper; float share; };
    for (const Case c : { Case { 2.0f, 2, 1.0f }, Case { 2.3f, 3, 0.3f }, Case { 0.4f, 1, 0.4f } })
    {
        SxImageAlphaByte source(30, 24), destination(30, 24);
        fillRandom(source.data, 30 * 24, 2);
        const float amount = 1.5f;
        unsharpMaskFractionalAlpha(destination, source, amount, c.radius);

        SxImageAlphaByte atRadius(30, 24), above(30, 24);
        boxBlurAlpha(source, atRadius, c.radius);
        boxBlurAlpha(source, above, (float) c.upper);
        // Radius 2.3 weighs the blur above with 1 − (3 − 2.3) = 0.3. At 2.0 both blurs have the
        // same radius.
        atRadius.mixWith(above, 1.0f - ((float) c.upper - c.radius));
        for (int i = 0; i < 30 * 24; ++i)
            ASSERT_EQ(destination.data[i], sharpened(source.data[i], atRadius.data[i], amount))
                << "radius " << c.radius << " pixel " << i;
    }
}

TEST(FractionalUnsharp, InPlaceMatchesSeparateDestination)
{
    SxImageRgbaBytes source(25, 19), separate(25, 19);
    fillRandom(source.data, source.getNumBytes(), 3);
    // The copy is taken before either run, so both start from the same pixels.
    SxImageRgbaBytes inPlace(source);
    unsharpMaskFractional(separate, source, nullptr, 0.8f, 1.6f);
    unsharpMaskFractional(inPlace, inPlace, nullptr, 0.8f, 1.6f);
    EXPECT_TRUE(std::equal(separate.data, separate.data + separate.getNumBytes(), inPlace.data));
}
