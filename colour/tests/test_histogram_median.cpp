/*
 * Checks the histogram median filter against a plain sort of each pixel's window, along with the
 * percentile search, the radii that only copy, and filtering in place. Seeded noise makes the
 * failures repeatable.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>
#include "SxHistogramMedian.h"
#include "SxImageRgbaBytes.h"

namespace
{
    void fillRandom(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) random();
    }

    // Lower median of the clamped (2d + 1)² window, one channel, by sorting.
    uint8_t bruteMedian(const SxImageRgbaBytes& image, int x, int y, int d, int channel)
    {
        std::vector<uint8_t> values;
        for (int j = -d; j <= d; ++j)
            for (int i = -d; i <= d; ++i)
            {
                // Clamping repeats the edge pixels, so the window has (2d + 1)² values even in a
                // corner.
                const int cx = std::clamp(x + i, 0, image.width - 1), cy = std::clamp(y + j, 0, image.height - 1);
                values.push_back(image.getLinePointer(cy)[cx * 4 + channel]);
            }
        std::sort(values.begin(), values.end());
        // For d = 2 there are 25 values and the index is 26 / 2 − 1 = 12, the thirteenth smallest.
        return values[(values.size() + 1) / 2 - 1];
    }
}

TEST(HistogramMedian, PercentileFindsFirstLevelReachingTarget)
{
    int32_t counts[256] = {};
    counts[3] = 2, counts[10] = 5;
    // The running count is 2 at level 3 and 7 at level 10, so target 3 is first reached at 10 and
    // target 8 not at all.
    EXPECT_EQ(histogramPercentile(counts, 1), 3);
    EXPECT_EQ(histogramPercentile(counts, 3), 10);
    EXPECT_EQ(histogramPercentile(counts, 8), 0); // never reached
}

TEST(HistogramMedian, EveryPixelIsTheMedianOfItsWindow)
{
    // A bright first column shows a window that failed to let go of its left edge.
    SxImageRgbaBytes source(23, 16), destination(23, 16);
    fillRandom(source, 4);
    for (int y = 0; y < 16; ++y)
        source.setPixel(packed::make(255, 255, 255, 255), 0, y);

    medianFilterHistogram(source, destination, 2.0f);

    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 23; ++x)
            for (int c = 1; c < 4; ++c)
                ASSERT_EQ(destination.getLinePointer(y)[x * 4 + c], bruteMedian(source, x, y, 2, c))
                    << x << "," << y << " channel " << c;
}

TEST(HistogramMedian, SmallOrHugeRadiusCopies)
{
    // 3 · 4 = 12 still fits the width of 15, so the height alone is enough to turn the filter into
    // a copy.
    for (const float radius : { 0.0f, 0.4f, 4.0f }) // 3 · 4 exceeds the height of 11
    {
        SxImageRgbaBytes source(15, 11), destination(15, 11);
        fillRandom(source, 5);
        medianFilterHistogram(source, destination, radius);
        EXPECT_TRUE(std::equal(source.data, source.data + source.getNumBytes(), destination.data)) << radius;
    }
}

TEST(HistogramMedian, InPlaceKeepsAlphaAndMatchesSeparate)
{
    SxImageRgbaBytes source(20, 20), separate(20, 20);
    fillRandom(source, 6);
    SxImageRgbaBytes inPlace(source);
    // Gives the separate destination the source's alpha beforehand, so the comparison of all bytes
    // does not depend on whether the filter writes alpha.
    separate.copyPixelsFrom(source);
    medianFilterHistogram(source, separate, 1.0f);
    // Here each window must still see unfiltered neighbours, although the results go into the same
    // image.
    medianFilterHistogram(inPlace, inPlace, 1.0f);
    EXPECT_TRUE(std::equal(separate.data, separate.data + separate.getNumBytes(), inPlace.data));
    for (size_t i = 0; i < source.getNumBytes(); i += 4)
        EXPECT_EQ(inPlace.data[i], source.data[i]);
}
