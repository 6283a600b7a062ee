#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "ImagingTestImages.h"
#include "SxMedianFilter.h"
#include "SxRowBands.h"
#include "SxWideLanes.h"

using namespace testimages;

namespace
{
    size_t at(int x, int y, int width, int channels, int c)
    {
        return ((size_t) y * (size_t) width + (size_t) x) * (size_t) channels + (size_t) c;
    }

    // The median of the (2r + 1)² window with edge rows and columns repeated, one channel of
    // interleaved bytes: what the filter must reproduce. A plain 256-bin histogram slides along
    // each row (the column leaving drops out, the one entering comes in) and the median is the
    // first value whose running count passes half the window. Cheap enough for large windows
    // under the sanitizers, and nothing like the filter's column histograms or value ranks.
    std::vector<uint8_t> windowMedian(const uint8_t* bytes, int width, int height, int channels, int r)
    {
        std::vector<uint8_t> out(at(0, height, width, channels, 0));
        const int half = (2 * r + 1) * (2 * r + 1) / 2;
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < channels; ++c)
            {
                int histogram[256] = {};
                const auto addColumn = [&](int x, int delta) {
                    const int sx = std::clamp(x, 0, width - 1);
                    for (int dy = -r; dy <= r; ++dy)
                        histogram[bytes[at(sx, std::clamp(y + dy, 0, height - 1), width, channels, c)]] += delta;
                };
                for (int dx = -r; dx <= r; ++dx)
                    addColumn(dx, 1);
                for (int x = 0; x < width; ++x)
                {
                    if (x > 0)
                    {
                        addColumn(x - r - 1, -1);
                        addColumn(x + r, 1);
                    }
                    int value = 0;
                    for (int count = histogram[0]; count <= half; count += histogram[++value])
                    {
                    }
                    out[at(x, y, width, channels, c)] = (uint8_t) value;
                }
            }
        return out;
    }

    bool equalsBytes(const SxImageRgbaBytes& image, const std::vector<uint8_t>& bytes)
    {
        return std::equal(bytes.begin(), bytes.end(), image.getLinePointer(0));
    }

    bool equalsBytes(const SxImageAlphaByte& image, const std::vector<uint8_t>& bytes)
    {
        return std::equal(bytes.begin(), bytes.end(), image.data);
    }

    struct SizeAndRadius
    {
        int width, height, radius;
    };

    // Small images, windows that just fit, images wide enough for several stripes, and windows
    // as large as a full-size canvas relief takes (over a window's edges and several stripes).
    const SizeAndRadius referenceCases[] = {
        { 17, 13, 0 }, { 17, 13, 1 }, { 17, 13, 3 }, { 17, 13, 6 }, { 60, 9, 4 },   { 9, 40, 4 },
        { 1100, 7, 3 }, { 1500, 5, 2 }, { 45, 41, 9 }, { 37, 19, 9 }, { 1300, 24, 11 },
    };

    // The check on the plain road and, where the processor has them, the 256-bit one.
    template <typename Check>
    void onEveryRoad(Check check)
    {
        for (const bool wide : { false, true })
        {
            SCOPED_TRACE(wide ? "wide lanes" : "plain");
            sx::allowWideLanes(wide);
            check();
        }
        sx::allowWideLanes(true);
    }
}

TEST(MedianFilter, ColourMatchesSortedWindowMedian)
{
    onEveryRoad([] {
        for (const auto& c : referenceCases)
        {
            SxImageRgbaBytes source(c.width, c.height), result(c.width, c.height);
            fillRandom(source, (unsigned) (c.width * 31 + c.radius));
            medianFilterColor(source, result, c.radius);
            EXPECT_TRUE(equalsBytes(result, windowMedian(source.getLinePointer(0), c.width, c.height, 4, c.radius)))
                << c.width << " x " << c.height << " r " << c.radius;
        }
    });
}

TEST(MedianFilter, MaskMatchesSortedWindowMedian)
{
    onEveryRoad([] {
        for (const auto& c : referenceCases)
        {
            SxImageAlphaByte source(c.width, c.height), result(c.width, c.height);
            fillRandom(source, (unsigned) (c.height * 17 + c.radius));
            medianFilterAlpha(source, result, c.radius);
            EXPECT_TRUE(equalsBytes(result, windowMedian(source.data, c.width, c.height, 1, c.radius)))
                << c.width << " x " << c.height << " r " << c.radius;
        }
    });
}

namespace
{
    // Each byte one of `count` values of a random set (0 and 255 among them where count allows):
    // a palette-mapped picture. Where `split` is set, the rows from it on take any value.
    void fillWithFewValues(uint8_t* bytes, int width, int height, int channels, int count, unsigned seed,
                           int split = -1)
    {
        std::vector<uint8_t> values(256);
        fillRandom(values.data(), values.size(), seed);
        values[0] = 0;
        values[1] = 255;
        std::vector<uint8_t> picks((size_t) width * (size_t) height * (size_t) channels);
        fillRandom(picks.data(), picks.size(), seed + 1);
        const size_t rowBytes = (size_t) width * (size_t) channels;
        for (size_t i = 0; i < picks.size(); ++i)
        {
            const bool anyValue = split >= 0 && (int) (i / rowBytes) >= split;
            // Runs of one value along a row, as a palette map leaves them.
            const size_t pick = anyValue ? i : i - i % (size_t) (3 * channels) + i % (size_t) channels;
            bytes[i] = anyValue ? picks[i] : values[(size_t) (picks[pick] % count)];
        }
    }
}

// A channel of few values over a band takes its median from the values' ranks. Counts either
// side of each 16-rank block and past the most ranked (64), pictures of one row or column,
// several stripes and bands, a picture whose lower rows take any value (its bands take both
// roads), colour and mask alike.
TEST(MedianFilter, FewValuesGiveTheSortedMedian)
{
    struct Case
    {
        int width, height, radius, values, split;
    };
    const Case cases[] = {
        { 1100, 40, 7, 5, -1 },  { 1100, 40, 7, 16, -1 }, { 300, 90, 9, 17, -1 }, { 300, 90, 9, 33, -1 },
        { 300, 90, 9, 48, -1 },  { 300, 90, 9, 49, -1 },  { 300, 90, 9, 64, -1 }, { 300, 90, 9, 65, -1 },
        { 17, 13, 6, 3, -1 },    { 1, 200, 8, 20, -1 },   { 200, 1, 8, 20, -1 },  { 500, 150, 11, 12, 80 },
    };
    onEveryRoad([&] {
        for (const auto& c : cases)
        {
            const int r = medianFittedRadius(c.radius, c.width, c.height);
            SxImageRgbaBytes source(c.width, c.height), result(c.width, c.height);
            fillWithFewValues(source.getLinePointer(0), c.width, c.height, 4, c.values, (unsigned) c.width, c.split);
            fillRandom(result, 5);
            medianFilterColor(source, result, c.radius);
            EXPECT_TRUE(equalsBytes(result, windowMedian(source.getLinePointer(0), c.width, c.height, 4, r)))
                << "colour " << c.width << " x " << c.height << " r " << c.radius << " values " << c.values;

            SxImageAlphaByte mask(c.width, c.height), filtered(c.width, c.height);
            fillWithFewValues(mask.data, c.width, c.height, 1, c.values, (unsigned) c.height, c.split);
            medianFilterAlpha(mask, filtered, c.radius);
            EXPECT_TRUE(equalsBytes(filtered, windowMedian(mask.data, c.width, c.height, 1, r)))
                << "mask " << c.width << " x " << c.height << " r " << c.radius << " values " << c.values;
        }
    });
}

// A mask's small windows are counted 32 pixels at a time: widths either side of that, rows
// whose end is not a whole register, stripes and bands, up to the largest counted window and
// one past it, with the values either side of the sign bit and both ends.
TEST(MedianFilter, SmallMaskWindowsGiveTheSortedMedian)
{
    const SizeAndRadius cases[] = {
        { 31, 20, 1 }, { 32, 20, 2 }, { 33, 20, 3 }, { 70, 9, 4 }, { 1100, 70, 5 }, { 1100, 70, 6 }, { 7, 300, 3 },
        { 5, 300, 3 }, // the window shrinks to fit
    };
    onEveryRoad([&] {
        for (const auto& c : cases)
            for (const bool edgeValues : { false, true })
            {
                SxImageAlphaByte source(c.width, c.height), result(c.width, c.height);
                fillRandom(source, (unsigned) (c.width + c.radius));
                if (edgeValues)
                {
                    const uint8_t values[] = { 0, 127, 128, 255 };
                    for (int i = 0; i < c.width * c.height; ++i)
                        source.data[i] = values[source.data[i] % 4];
                }
                fillRandom(result, 9);
                medianFilterAlpha(source, result, c.radius);
                const int r = medianFittedRadius(c.radius, c.width, c.height);
                EXPECT_TRUE(equalsBytes(result, windowMedian(source.data, c.width, c.height, 1, r)))
                    << c.width << " x " << c.height << " r " << c.radius << (edgeValues ? " edge values" : "");
            }
    });
}

// An opaque picture with a flat channel besides: the flat channels skip their histograms and
// must still be written into a destination that held something else, in every row band.
TEST(MedianFilter, FlatChannelsAreWrittenAsTheirValue)
{
    for (const auto& c : { SizeAndRadius { 40, 300, 3 }, SizeAndRadius { 1100, 7, 2 } })
    {
        SxImageRgbaBytes source(c.width, c.height), result(c.width, c.height);
        fillRandom(source, 29);
        fillRandom(result, 30);
        uint8_t* bytes = source.getLinePointer(0);
        for (size_t i = 0; i < (size_t) c.width * (size_t) c.height; ++i)
            bytes[4 * i] = 255, bytes[4 * i + 2] = 77;
        medianFilterColor(source, result, c.radius);
        EXPECT_TRUE(equalsBytes(result, windowMedian(bytes, c.width, c.height, 4, c.radius)))
            << c.width << " x " << c.height << " r " << c.radius;
    }
    // One pixel off the flat value makes the channel filtered again.
    SxImageRgbaBytes source(30, 20), result(30, 20);
    fillRandom(source, 31);
    uint8_t* bytes = source.getLinePointer(0);
    for (size_t i = 0; i < 600; ++i)
        bytes[4 * i] = 255;
    bytes[4 * 599] = 0;
    medianFilterColor(source, result, 1);
    EXPECT_TRUE(equalsBytes(result, windowMedian(bytes, 30, 20, 4, 1)));
}

// Where each channel rises or falls along one axis only, the window's median is the centre
// pixel's value (the repeated edge rows keep the order). Up to r = 89 the window's counts fit
// 16 signed bits, past it they pass 32767, and past r = 127 the filter counts wider.
TEST(MedianFilter, LargeWindowsOverRampsKeepTheRamp)
{
    const int size = 260;
    SxImageRgbaBytes source(size, size), result(size, size);
    for (int y = 0; y < size; ++y)
    {
        uint8_t* p = source.getLinePointer(y);
        for (int x = 0; x < size; ++x, p += 4)
        {
            p[0] = 255;
            p[1] = (uint8_t) (y * 255 / (size - 1));
            p[2] = (uint8_t) (x * 255 / (size - 1));
            p[3] = (uint8_t) (255 - y * 255 / (size - 1));
        }
    }
    onEveryRoad([&] {
        for (int radius : { 9, 60, 89, 90, 91, 120, 127, 128, 129 })
        {
            medianFilterColor(source, result, radius);
            EXPECT_TRUE(samePixels(source, result)) << "r " << radius;
        }
    });
}

TEST(MedianFilter, RadiusZeroCopies)
{
    SxImageRgbaBytes source(23, 11), result(23, 11);
    fillRandom(source, 5);
    medianFilterColor(source, result, 0);
    EXPECT_TRUE(samePixels(source, result));
}

TEST(MedianFilter, UniformImageStaysUniform)
{
    for (int radius : { 1, 5, 40, 300 })
    {
        SxImageRgbaBytes source(700, 90), result(700, 90);
        source.fill(packed::make(200, 13, 140, 77));
        medianFilterColor(source, result, radius);
        EXPECT_TRUE(samePixels(source, result)) << "r " << radius;
    }
}

TEST(MedianFilter, WideImageRunsInOverlappingStripesWithTheResultOfOne)
{
    const std::vector<MedianStripe> expected = { { 0, 408 }, { 398, 408 }, { 796, 408 }, { 1194, 408 }, { 1592, 408 } };
    EXPECT_EQ(medianStripeLayout(2000, 5, medianStripeBudgetBytes), expected);

    SxImageAlphaByte source(2000, 12), striped(2000, 12), single(2000, 12);
    fillRandom(source, 11);
    medianFilterStripes(source.data, striped.data, 2000, 12, 2000, 2000, 5, 1, medianStripeBudgetBytes);
    const size_t wholeWidthBudget = medianColumnHistogramBytes * 4000;
    ASSERT_EQ(medianStripeLayout(2000, 5, wholeWidthBudget).size(), 1u);
    medianFilterStripes(source.data, single.data, 2000, 12, 2000, 2000, 5, 1, wholeWidthBudget);
    EXPECT_TRUE(samePixels(striped, single));
}

TEST(MedianFilter, LargeRadiiRunAsOneStripeRatherThanRepeatingMostColumns)
{
    // 481 columns fit the budget; at r = 200 a stripe would add only 81 new columns to the 400
    // it shares with its neighbour.
    EXPECT_EQ(medianStripeLayout(4000, 200, medianStripeBudgetBytes), (std::vector<MedianStripe> { { 0, 4000 } }));
    EXPECT_EQ(medianStripeLayout(4000, 240, medianStripeBudgetBytes).size(), 1u);
    EXPECT_GT(medianStripeLayout(4000, 120, medianStripeBudgetBytes).size(), 1u);
}

TEST(MedianFilter, StripesNeverLeaveARestNarrowerThanTheWindow)
{
    for (int width : { 481, 482, 960, 1001, 1234, 4000 })
        for (int radius : { 1, 7, 100, 239, 240, 260 })
        {
            if (width < 2 * radius + 1)
                continue; // the filter shrinks such windows before it lays out stripes
            const auto stripes = medianStripeLayout(width, radius, medianStripeBudgetBytes);
            ASSERT_FALSE(stripes.empty());
            EXPECT_EQ(stripes.front().first, 0);
            EXPECT_EQ(stripes.back().first + stripes.back().width, width);
            for (size_t i = 0; i < stripes.size(); ++i)
            {
                EXPECT_GE(stripes[i].width, 2 * radius + 1) << width << " r " << radius;
                if (i > 0) // each output column needs its whole window inside one stripe
                {
                    EXPECT_EQ(stripes[i - 1].first + stripes[i - 1].width - stripes[i].first, 2 * radius);
                }
            }
        }
}

TEST(MedianFilter, OnePixelDotVanishesAndABlockKeepsItsCore)
{
    for (int radius : { 1, 2, 6 })
    {
        SxImageAlphaByte dot(31, 31), result(31, 31);
        dot.data[15 * 31 + 15] = 255;
        medianFilterAlpha(dot, result, radius);
        EXPECT_EQ(*std::max_element(result.data, result.data + 31 * 31), 0) << "r " << radius;

        // A square of side 2r + 2 keeps at least its inner 2 × 2 pixels.
        SxImageAlphaByte block(40, 40), filtered(40, 40);
        const int side = 2 * radius + 2;
        for (int y = 10; y < 10 + side; ++y)
            for (int x = 10; x < 10 + side; ++x)
                block.data[y * 40 + x] = 255;
        medianFilterAlpha(block, filtered, radius);
        const int inner = 10 + radius;
        for (int y = inner; y < inner + 2; ++y)
            for (int x = inner; x < inner + 2; ++x)
                EXPECT_EQ(filtered.data[y * 40 + x], 255) << "r " << radius;
    }
}

TEST(MedianFilter, InPlaceEqualsSeparateImages)
{
    SxImageRgbaBytes source(50, 30), separate(50, 30);
    fillRandom(source, 3);
    medianFilterColor(source, separate, 3);
    medianFilterColor(source, source, 3);
    EXPECT_TRUE(samePixels(source, separate));
}

TEST(MedianFilter, WindowLargerThanTheImageShrinksToFit)
{
    // 7 × 5 holds a window of at most 5 × 5, so radius 50 filters as radius 2.
    SxImageRgbaBytes source(7, 5), result(7, 5);
    fillRandom(source, 21);
    medianFilterColor(source, result, 50);
    EXPECT_TRUE(equalsBytes(result, windowMedian(source.getLinePointer(0), 7, 5, 4, 2)));

    SxImageAlphaByte line(1, 9), lineResult(1, 9);
    fillRandom(line, 4);
    medianFilterAlpha(line, lineResult, 3);
    EXPECT_TRUE(samePixels(line, lineResult)); // one column: only radius 0 fits
}

TEST(MedianFilter, ImagesOfDifferentSizesFilterTheSharedExtent)
{
    SxImageAlphaByte source(20, 10), destination(30, 6);
    fillRandom(source, 8);
    medianFilterAlpha(source, destination, 2);
    SxImageAlphaByte shared(20, 6), expected(20, 6);
    for (int y = 0; y < 6; ++y)
        std::copy_n(source.getLinePointer(y), 20, shared.getLinePointer(y));
    medianFilterAlpha(shared, expected, 2);
    for (int y = 0; y < 6; ++y)
    {
        EXPECT_TRUE(std::equal(expected.getLinePointer(y), expected.getLinePointer(y) + 20, destination.getLinePointer(y)));
        EXPECT_TRUE(std::all_of(destination.getLinePointer(y) + 20, destination.getLinePointer(y) + 30,
                                [](uint8_t v) { return v == 0; }));
    }
}

TEST(MedianFilter, ThreadedFormsEqualThePlainOnes)
{
    const SizeAndRadius cases[] = { { 64, 51, 3 }, { 40, 80, 9 }, { 33, 7, 3 }, { 12, 3, 1 }, { 5, 1, 4 } };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes colour(c.width, c.height), plainColour(c.width, c.height);
        fillRandom(colour, (unsigned) c.height);
        medianFilterColor(colour, plainColour, c.radius);
        medianFilterColorThreaded(colour, c.radius);
        EXPECT_TRUE(samePixels(colour, plainColour)) << c.width << " x " << c.height << " r " << c.radius;

        SxImageAlphaByte mask(c.width, c.height), plainMask(c.width, c.height);
        fillRandom(mask, (unsigned) c.width);
        medianFilterAlpha(mask, plainMask, c.radius);
        medianFilterAlphaThreaded(mask, c.radius);
        EXPECT_TRUE(samePixels(mask, plainMask)) << c.width << " x " << c.height << " r " << c.radius;
    }
}

// The filter runs as one task per row band, stripe and varying channel. Whatever the split and
// the thread count, each byte must be the window's median: pictures of one row or column,
// tiny ones, windows larger than the picture, several bands and stripes, and a flat alpha (a
// channel left out of the tasks) or a wholly flat picture (no task filters at all).
TEST(MedianFilter, BandStripeAndChannelTasksGiveTheMedianOnAnyThreadCount)
{
    struct Case
    {
        int width, height, radius;
        bool flatAlpha, reference; // reference: also against the sorted window (small cases)
    };
    const Case cases[] = {
        { 1, 1, 3, false, true },      { 1, 300, 2, false, true },   { 300, 1, 2, false, true },
        { 3, 2, 1, false, true },      { 9, 6, 40, true, true },     { 40, 333, 2, true, true },
        { 1100, 140, 3, true, true },  { 1500, 200, 8, false, false }, { 1500, 200, 8, true, false },
        { 2000, 150, 30, true, false },
        // Bands taller than the least (eight radii), the last one short.
        { 920, 150, 9, true, true },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes source(c.width, c.height);
        fillRandom(source, (unsigned) (c.width * 7 + c.height));
        if (c.flatAlpha)
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    source.getLinePointer(y)[4 * x] = 255;
        SxImageRgbaBytes oneThread(c.width, c.height), many(c.width, c.height), inPlace(source);
        fillRandom(oneThread, 1);
        fillRandom(many, 2);
        sx::runWithThreadLimit(1, [&] { medianFilterColor(source, oneThread, c.radius); });
        medianFilterColor(source, many, c.radius);
        medianFilterColorThreaded(inPlace, c.radius);
        EXPECT_TRUE(samePixels(oneThread, many)) << c.width << " x " << c.height << " r " << c.radius;
        EXPECT_TRUE(samePixels(inPlace, many)) << c.width << " x " << c.height << " r " << c.radius;
        if (c.reference)
        {
            const int r = medianFittedRadius(c.radius, c.width, c.height);
            EXPECT_TRUE(equalsBytes(many, windowMedian(source.getLinePointer(0), c.width, c.height, 4, r)))
                << c.width << " x " << c.height << " r " << c.radius;
        }
    }

    SxImageRgbaBytes flat(700, 150), result(700, 150);
    flat.fill(packed::make(255, 10, 20, 30));
    fillRandom(result, 3);
    medianFilterColor(flat, result, 5);
    EXPECT_TRUE(samePixels(flat, result));
}
