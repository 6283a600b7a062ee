/*
 * Holds the mask and filter helpers to values that can be worked out by hand, using tiny images
 * with one feature each: a dot, an odd pixel, a two-colour split or a single row. Several tests
 * reuse a filled destination or pass one image as both source and destination, so old contents and
 * in-place use are covered too. Many expected bytes are truncated rather than rounded, which
 * matters when the arithmetic behind them is changed.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxEmbossLight.h"
#include "SxMaskTools.h"
#include "SxRadiusFilters.h"

namespace
{
    PackedColor rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return packed::make(a, r, g, b); }

    // Reads the mask as one run of width × height bytes, without row padding. The mask must not be
    // empty, as the result of max_element is dereferenced.
    uint8_t largestByte(const SxImageAlphaByte& mask)
    {
        return *std::max_element(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height);
    }
}

TEST(DifferenceOfGaussians, FlatGivesNothingAndADotPeaksAt255)
{
    SxImageAlphaByte flat(20, 20), flatOut(20, 20);
    // A constant plane blurs to itself at either width, so the difference is 0, and edge handling
    // must not darken the border.
    std::fill(flat.data, flat.data + 400, (uint8_t) 120);
    differenceOfGaussiansAlpha(flat, flatOut, 2.0f);
    EXPECT_EQ(largestByte(flatOut), 0);

    SxImageAlphaByte dot(41, 41), dotOut(41, 41);
    for (int y = 18; y <= 22; ++y)
        std::fill(dot.getLinePointer(y) + 18, dot.getLinePointer(y) + 23, (uint8_t) 255);
    differenceOfGaussiansAlpha(dot, dotOut, 2.0f);
    EXPECT_EQ(largestByte(dotOut), 255);
    EXPECT_EQ(dotOut.getLinePointer(20)[20], 255);
    EXPECT_EQ(dotOut.getLinePointer(0)[0], 0);
}

TEST(GrowMaskSoft, CoveredBytesBecomeFullWithoutAProfile)
{
    SxImageAlphaByte source(21, 21), destination(21, 21);
    source.getLinePointer(10)[10] = 255;
    growMaskSoft(source, destination, 3);
    EXPECT_EQ(destination.getLinePointer(10)[10], 255);
    EXPECT_EQ(destination.getLinePointer(10)[12], 255);
    EXPECT_EQ(destination.getLinePointer(0)[0], 0);
    for (size_t i = 0; i < 21 * 21; ++i)
        ASSERT_TRUE(destination.data[i] == 0 || destination.data[i] == 255);

    // Radius 0 must copy, and the destination still holds the grown mask, so stale bytes would
    // show.
    growMaskSoft(source, destination, 0);
    EXPECT_TRUE(testimages::samePixels(source, destination));
}

TEST(SoftFloodFill, FillsTheSeedsRegionAndFadesWithDistance)
{
    // Left half one colour, right half another; a slightly different pixel inside the left.
    SxImageRgbaBytes image(10, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixel(x < 5 ? rgb(100, 100, 100) : rgb(200, 30, 30), x, y);
    image.setPixel(rgb(110, 100, 100), 2, 3);
    SxImageAlphaByte mask(10, 6);
    softFloodFill(image, mask, PathPoint(1.0f, 1.0f), 20, 20, 20, 20);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
        {
            // The odd pixel differs from the seed by 10 in red against limits of 20, which leaves
            // half of 255, cut to 127. The right half is 100 away in red and gets nothing.
            const int expected = x >= 5 ? 0 : (x == 2 && y == 3 ? 127 : 255);
            ASSERT_EQ(mask.getLinePointer(y)[x], expected) << x << "," << y;
        }

    // The mask only rises, and a seed outside the image fills nothing.
    std::fill(mask.data, mask.data + 60, (uint8_t) 200);
    // Seeded on the odd pixel, its neighbours are now the ones 10 away and would get 127. The 200
    // already there is higher and must stay.
    softFloodFill(image, mask, PathPoint(2.0f, 3.0f), 20, 20, 20, 20);
    EXPECT_EQ(mask.getLinePointer(0)[0], 200);
    SxImageAlphaByte untouched(10, 6);
    softFloodFill(image, untouched, PathPoint(-1.0f, 2.0f), 20, 20, 20, 20);
    softFloodFill(image, untouched, PathPoint(10.0f, 2.0f), 20, 20, 20, 20);
    EXPECT_EQ(largestByte(untouched), 0);
}

TEST(MedianFilterColorRows, RemovesAnIsolatedPixelAndCopiesWhenTheWindowIsTooLarge)
{
    SxImageRgbaBytes source(9, 9), destination(9, 9);
    source.fill(rgb(10, 20, 30, 200));
    source.setPixel(rgb(250, 250, 250, 7), 4, 4);
    medianFilterColorRows(source, destination, 1.0f);
    // Eight of the nine window pixels agree, so the outlier's colour loses.
    EXPECT_EQ(destination.getPixel(4, 4), rgb(10, 20, 30, 7)); // alpha from the source pixel
    EXPECT_EQ(destination.getPixel(0, 0), rgb(10, 20, 30, 200));

    medianFilterColorRows(source, source, 1.0f);
    EXPECT_TRUE(testimages::samePixels(source, destination));

    // A window of 2 · 10 + 1 = 21 would fit in 25 columns, yet this size and radius already take
    // the copying path.
    SxImageRgbaBytes narrow(25, 40), copy(25, 40);
    testimages::fillRandom(narrow, 2);
    medianFilterColorRows(narrow, copy, 10.0f);
    EXPECT_TRUE(testimages::samePixels(narrow, copy));
}

TEST(EmbossLight, DirectionAndDepthTerms)
{
    EmbossLight light;
    setupEmbossLight(light, 0.0f, 90.0f, 0.5f); // straight overhead; depth held at 1
    EXPECT_EQ(light.lx, 0);
    EXPECT_EQ(light.lz, 255);
    // The normal's height is 1530 divided by the depth: the 0.5 counts as 1 and gives 1530, while
    // the depth of 3 below gives 510.
    EXPECT_EQ(light.normalZSquared, 1530 * 1530);
    EXPECT_EQ(light.normalZTimesLz, 1530 * 255);
    setupEmbossLight(light, 90.0f, 0.0f, 3.0f);
    EXPECT_EQ(light.ly, 255);
    EXPECT_EQ(light.lz, 0);
    EXPECT_EQ(light.normalZSquared, 510 * 510);
    EXPECT_EQ(light.heights[200], 200);
}

TEST(GrowMaskByDistance, FallsOffLinearlyFromTheSubPixelEdge)
{
    // One row: inside at x = 0, a half-way pixel at x = 1, then outside.
    SxImageAlphaByte source(8, 1), destination(8, 1);
    source.data[0] = 255;
    source.data[1] = 64;
    growMaskByDistance(source, destination, 4, false, nullptr, 127);
    EXPECT_EQ(destination.data[0], 255);
    // x = 1 lies (127 − 64) / (255 − 64) = 0.33 px from the edge: 255 · (1 − 0.33 / 4).
    EXPECT_EQ(destination.data[1], (uint8_t) (255.0f * (1.0f - (63.0f / 191.0f) / 4.0f)));
    EXPECT_GT(destination.data[1], destination.data[2]);
    // Along the same slope x = 1 gets 233, x = 2 about 170 and x = 4 about 42; x = 5 lies 4.33 px
    // out, past the reach of 4.
    EXPECT_GT(destination.data[2], destination.data[4]);
    EXPECT_EQ(destination.data[5], 0); // out of reach
    EXPECT_EQ(destination.data[7], 0);

    // Inverted, the empty part (191 and up at x ≥ 1) is the inside; x = 0 lies 127 / 191 px
    // from it.
    growMaskByDistance(source, destination, 4, true, nullptr, 127);
    EXPECT_EQ(destination.data[1], 255);
    EXPECT_EQ(destination.data[7], 255);
    // 0.66 px of a reach of 4 leaves 212.
    EXPECT_EQ(destination.data[0], (uint8_t) (255.0f * (1.0f - (127.0f / 191.0f) / 4.0f)));
}

TEST(EmbossLight, RowsBecomeHeightsThroughTheTable)
{
    // A reversing table, unlike the identity, shows that the lookup really happens.
    std::array<uint8_t, 256> inverse {};
    for (int i = 0; i < 256; ++i)
        inverse[(size_t) i] = (uint8_t) (255 - i);
    struct Case
    {
        std::vector<uint8_t> row;
        int bytesPerPixel;
        bool hasAlpha;
        std::vector<uint8_t> heights;
    };
    // Heights are 255 minus the grey. Grey 200 at alpha 128 is 100, giving 155. Pure first and
    // second channels weigh 54 and 182, giving 201 and 73. With four bytes alpha comes first:
    // white at 51 gives 204.
    const Case cases[] = {
        { { 10, 200 }, 1, false, { 245, 55 } },
        { { 200, 128, 100, 0 }, 2, true, { 155, 255 } },
        { { 255, 0, 0, 0, 255, 0 }, 3, false, { 201, 73 } },
        { { 255, 255, 255, 255, 51, 255, 255, 255 }, 4, true, { 0, 204 } },
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> row = c.row;
        // Works in place: the heights are packed at the front of the row, one byte per pixel, so
        // only that many bytes are compared.
        convertRowToHeight(row.data(), (int) c.heights.size(), c.bytesPerPixel, c.hasAlpha, inverse);
        EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + (long) c.heights.size()), c.heights) << c.bytesPerPixel;
    }
}
