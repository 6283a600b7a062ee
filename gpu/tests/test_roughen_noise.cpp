/*
 * Checks that roughen noise depends on a pixel's position, the factors and the seed, and not on
 * how the work is split. generateRoughenImage makes the whole image in bands, while
 * renderRoughenNoiseBand makes one band at a given offset, and an offset of {} starts at the
 * origin. The single band serves as the reference for the split result, for a lower part rendered
 * alone and for a row far down.
 */
#include "GenerateRoughenImageThread.h"
#include "SxImageAlphaByte.h"
#include "SxRowBands.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
    std::vector<uint8_t> pixelsOf(const SxImageAlphaByte& image)
    {
        return std::vector<uint8_t>(image.data, image.data + (size_t) image.width * (size_t) image.height);
    }

    // The whole image rendered as one band on the calling thread's own loop.
    std::vector<uint8_t> renderedAsOneBand(int width, int height, float a, float b, int seed)
    {
        SxImageAlphaByte whole(width, height);
        EXPECT_TRUE(renderRoughenNoiseBand(whole, a, b, seed, {}));
        return pixelsOf(whole);
    }
}

TEST(RoughenNoise, TwoBandsJoinTheWholeImagesLatticeWithoutASeam)
{
    struct Case
    {
        int width, height;
        float a, b;
        int seed;
    };
    // Odd heights put the split off the middle; a one-row image leaves the worker's band empty;
    // small a and b make pixels skip lattice cells.
    for (const Case c : { Case { 97, 61, 30.0f, 1.3f, 0 }, Case { 64, 1, 30.0f, 1.0f, 5 },
                          Case { 50, 2, 1.75f, 0.4f, 0 }, Case { 33, 77, 1.75f, 2.0f, 11 } })
    {
        // The heights 61, 1, 2 and 77 cover uneven, empty and one-row halves. The comparison is
        // exact, so a seam of even one level fails.
        SxImageAlphaByte image(c.width, c.height);
        ASSERT_TRUE(generateRoughenImage(image, c.a, c.b, c.seed));
        EXPECT_EQ(pixelsOf(image), renderedAsOneBand(c.width, c.height, c.a, c.b, c.seed))
            << c.width << " x " << c.height << " a " << c.a << " b " << c.b;
    }
}

TEST(RoughenNoise, BottomBandAtItsPositionContinuesTheRowsAbove)
{
    const int width = 80, height = 40, top = 17;
    const auto whole = renderedAsOneBand(width, height, 30.0f, 1.0f, 3);
    SxImageAlphaByte bottom(width, height - top);
    // The band has 23 rows and is told that it starts at row 17. Without that offset it would
    // repeat the noise of the top rows.
    ASSERT_TRUE(renderRoughenNoiseBand(bottom, 30.0f, 1.0f, 3, { 0.0f, (float) top }));
    EXPECT_TRUE(std::equal(whole.begin() + top * width, whole.end(), bottom.data));
}

TEST(RoughenNoise, SameArgumentsGiveOneImageOnAnyThreadCountAndSeedsDiffer)
{
    SxImageAlphaByte many(300, 260), one(300, 260), otherSeed(300, 260);
    ASSERT_TRUE(generateRoughenImage(many, 30.0f, 0.5f, 0));
    // An ASSERT inside the lambda returns from the lambda, not from the test, so the comparisons
    // below run even if this generation fails.
    sx::runWithThreadLimit(1, [&] { ASSERT_TRUE(generateRoughenImage(one, 30.0f, 0.5f, 0)); });
    ASSERT_TRUE(generateRoughenImage(otherSeed, 30.0f, 0.5f, 5));
    EXPECT_EQ(pixelsOf(many), pixelsOf(one));
    EXPECT_NE(pixelsOf(many), pixelsOf(otherSeed));
    // Smooth noise that still spans a range, not a flat plane.
    const auto pixels = pixelsOf(many);
    const auto [low, high] = std::minmax_element(pixels.begin(), pixels.end());
    EXPECT_GT(*high - *low, 40);
}

TEST(RoughenNoise, RowsBeyondSixteenBitsKeepTheirLatticePosition)
{
    // A row counter of 16 bits would wrap past row 32767; a band placed there must continue
    // the whole image's rows.
    const int height = 40002, offset = 40000;
    // The band holds the last two rows of three pixels, hence the 6 bytes compared. As a float,
    // 40000 is still exact, so the offset loses nothing.
    SxImageAlphaByte tall(3, height), band(3, height - offset);
    ASSERT_TRUE(renderRoughenNoiseBand(tall, 30.0f, 1.0f, 0, {}));
    ASSERT_TRUE(renderRoughenNoiseBand(band, 30.0f, 1.0f, 0, { 0.0f, (float) offset }));
    EXPECT_TRUE(std::equal(band.data, band.data + 6, tall.getLinePointer(offset)));
    // Row 7232 has to look different, otherwise the match above could not tell the right row from
    // a wrapped one.
    EXPECT_FALSE(std::equal(band.data, band.data + 6, tall.getLinePointer(offset - 32768)));
}

TEST(RoughenNoise, RefusesFactorsThatGiveNoLatticeAndLeavesTheImage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float a, b;
    };
    // Zero, negative, NaN and infinite values are tried for each factor in turn or between the
    // two. The last case is positive and finite, but 1e-30 × 1e-30 is too small for a float and
    // becomes 0, so checking each factor alone isn't enough.
    for (const Case c : { Case { 0.0f, 1.0f }, Case { 30.0f, 0.0f }, Case { -30.0f, 1.0f }, Case { 30.0f, -1.0f },
                          Case { nan, 1.0f }, Case { 30.0f, nan }, Case { inf, 1.0f }, Case { 30.0f, inf },
                          Case { 1e-30f, 1e-30f } })
    {
        SxImageAlphaByte image(8, 6);
        std::fill(image.data, image.data + 48, (uint8_t) 77);
        EXPECT_FALSE(generateRoughenImage(image, c.a, c.b, 0)) << c.a << ", " << c.b;
        // Both entry points get the same image, so the check of all 48 bytes below covers a write
        // by either.
        EXPECT_FALSE(renderRoughenNoiseBand(image, c.a, c.b, 0, {})) << c.a << ", " << c.b;
        EXPECT_TRUE(std::all_of(image.data, image.data + 48, [](uint8_t v) { return v == 77; }));
    }
}
