/*
 * Checks an oil filter that turns each pixel into a weighted average over the intensity histogram
 * of its window, and a filter that scatters pixels by a seed. The oil tests begin with cases that
 * can be worked by hand, then compare the mask and disc forms with a slow version that gathers
 * every window anew. That version takes its averages from oilifyWeightedAverage, which has a test
 * of its own with a hand-made histogram. The filters change their image in place, so the tests
 * keep a clone wherever the original is needed afterwards.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include "ImagingTestImages.h"
#include "SxOilPaint.h"
#include "SxScatterPixels.h"

using namespace testimages;

namespace
{
    SxImageAlphaByte filledMask(int size, uint8_t value)
    {
        SxImageAlphaByte mask(size, size);
        // One memset for the whole mask relies on the rows lying back to back, without padding.
        std::memset(mask.data, value, (size_t) size * (size_t) size);
        return mask;
    }

    SxImageAlphaByte discTip(int size)
    {
        SxImageAlphaByte tip(size, size);
        // The centre falls between pixels for an even size. For 12 it is 5.5, and the nearest
        // pixel of row 0 is √(0.5² + 5.5²) ≈ 5.52 away, so the outermost rows and columns stay 0;
        // row 1 is set from x = 3 to 8.
        const float c = (size - 1) / 2.0f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                tip.data[y * size + x] = std::hypot(x - c, y - c) <= c ? 255 : 0;
        return tip;
    }
}

TEST(OilPaint, SizesZeroAndOneKeepThePixelLessTheOffsetOfTheTotal)
{
    // The window shrinks to the pixel itself, so one bin has weight 1 and the total is 1.000001. A
    // value of 77 then gives about 76.9999, which is cut to 76.
    for (float size : { 0.0f, 1.0f, 1.9f })
    {
        SxImageRgbaBytes image(6, 4);
        fillRandom(image, 9);
        // Random bytes may miss the ends, so this pixel sets them: red 0 must stay 0 and not wrap
        // to 255, green 1 drops to 0, blue 255 becomes 254, and alpha 77 is kept.
        image.setPixel(packed::make(77, 0, 1, 255), 2, 1);
        SxHeldImage<SxImageRgbaBytes> before(image.clone());
        oilifyWithMaskPass(image, filledMask(8, 255), size);
        for (int i = 0; i < 6 * 4 * 4; ++i)
        {
            const uint8_t was = before->getLinePointer(0)[i];
            // Byte 0 of each pixel is alpha, which the filter does not average.
            const uint8_t expected = i % 4 == 0 || was == 0 ? was : (uint8_t) (was - 1);
            ASSERT_EQ(image.getLinePointer(0)[i], expected) << "size " << size << " byte " << i;
        }
    }
}

TEST(OilPaint, MaskAllBelowHalfSelectsNothingAndGivesBlack)
{
    SxImageRgbaBytes image(9, 7);
    fillRandom(image, 2);
    SxHeldImage<SxImageRgbaBytes> before(image.clone());
    // A mask value counts from 128 up, so 127 is the highest that selects nothing. The histogram
    // stays empty, and its average must still come out as 0.
    oilifyWithMaskPass(image, filledMask(5, 127), 5.0f);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
        {
            const PackedColor p = image.getPixel(x, y);
            EXPECT_EQ(packed::alpha(p), packed::alpha(before->getPixel(x, y)));
            // Alpha is the low byte of the packed value, so the mask tests all three colours at
            // once.
            EXPECT_EQ(p & 0xffffff00u, 0u);
        }
}

TEST(OilPaint, MostFrequentIntensityDominatesTheAverage)
{
    // The first index of sums is the byte's place in the pixel, so row 0, alpha's, stays unused.
    int count[256] = {}, sums[4][256] = {};
    count[40] = 3; // three pixels of (40, 40, 40)
    sums[1][40] = sums[2][40] = sums[3][40] = 120;
    count[200] = 1; // one of (250, 190, 180)
    sums[1][200] = 250, sums[2][200] = 190, sums[3][200] = 180;
    uint8_t pixel[4] = { 9, 0, 0, 0 };
    oilifyWeightedAverage(count, sums, 8.0f, pixel, 4);

    // Each bin weighs (count / largest count)⁸: 1 for the bin of three and (1/3)⁸ ≈ 0.00015 for
    // the single pixel. Red becomes (40 + 0.038) / 1.00015 ≈ 40.03, cut to 40, so the outlier
    // leaves no trace.
    const float minor = std::pow(1.0f / 3.0f, 8.0f), total = 0.000001f + 1.0f + minor;
    EXPECT_EQ(pixel[0], 9);
    EXPECT_EQ(pixel[1], (int) ((40.0f + 250.0f * minor) / total));
    EXPECT_EQ(pixel[2], (int) ((40.0f + 190.0f * minor) / total));
    EXPECT_EQ(pixel[3], (int) ((40.0f + 180.0f * minor) / total));
}

namespace
{
    // The filter as it reads: every pixel's histogram gathered afresh from its whole window.
    template <typename Selected>
    SxHeldImage<SxImageRgbaBytes> oilifiedByBruteForce(const SxImageRgbaBytes& image, int reach, int leftReach, Selected selected)
    {
        // The clone supplies alpha, since the averaging writes bytes 1 to 3 alone. Windows are
        // read from the untouched image, so finished pixels do not feed later ones.
        SxHeldImage<SxImageRgbaBytes> out(image.clone());
        const auto intensity = [&](int x, int y) {
            const uint8_t* p = image.getLinePointer(y) + x * 4;
            // The luminance is cut, not rounded. The bins must match the filter's exactly, as a
            // pixel in the neighbouring bin changes the counts and with them the weights.
            return (int) (uint8_t) (0.2126 * p[1] + 0.7152 * p[2] + 0.0722 * p[3]);
        };
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                int count[256] = {}, sums[4][256] = {};
                // Mask coordinates count from this clamped corner, so at the left and top edges
                // the mask moves with the window instead of being cut. With a reach of 2 and x =
                // 1, left is 0 and column 0 meets mask column 0, not 1.
                const int top = std::max(y - reach, 0), left = std::max(x + leftReach, 0);
                for (int row = top; row <= std::min(y + reach, image.height - 1); ++row)
                    for (int col = left; col <= std::min(x + reach, image.width - 1); ++col)
                        if (selected(col, row, col - left, row - top, x, y))
                        {
                            const int i = intensity(col, row);
                            ++count[i];
                            for (int c = 1; c < 4; ++c)
                                sums[c][i] += image.getLinePointer(row)[col * 4 + c];
                        }
                oilifyWeightedAverage(count, sums, 8.0f, out->getLinePointer(y) + x * 4, 4);
            }
        return out;
    }
}

// The sliding histograms must give what gathering each window afresh gives: across the
// clamped edges, windows wider than the image, masks with holes and odd and even sizes.
TEST(OilPaint, SlidingWindowsEqualGatheringEachWindow)
{
    struct Case { int width, height; float size; };
    for (const Case c : { Case { 40, 37, 5.0f }, Case { 31, 60, 9.5f }, Case { 20, 12, 9.0f }, Case { 8, 1, 3.0f },
                          Case { 6, 9, 14.0f }, Case { 33, 17, 2.0f } })
    {
        SxImageRgbaBytes image(c.width, c.height);
        fillRandom(image, (unsigned) c.height);
        SxImageAlphaByte tip = discTip(12);
        if (c.width % 2 == 1)
            fillRandom(tip, (unsigned) c.width); // holes and islands: several runs a row
        const int n = (int) c.size, h = n / 2;
        // n + 1 covers the window of 2h + 1 for both parities: n = 14 gives h = 7 and needs 15 of
        // 15 columns, n = 5 gives h = 2 and needs 5 of 6.
        SxImageAlphaByte shape(n + 1, n + 1);
        SxRectF from = SxRectF::ofImage(12, 12), to = SxRectF::ofImage(n + 1, n + 1);
        shape.drawImage(tip, from, to, ResampleQuality::bilinear);

        const auto masked = oilifiedByBruteForce(image, h, -h, [&](int, int, int mx, int my, int, int) {
            return shape.getLinePointer(my)[mx] >= 128;
        });
        // The disc is measured from the pixel itself, so unlike the mask it is cut off at the
        // image's edges.
        const auto disc = oilifiedByBruteForce(image, h, -h, [&](int col, int row, int, int, int x, int y) {
            return (row - y) * (row - y) + (col - x) * (col - x) <= h * h;
        });
        SxHeldImage<SxImageRgbaBytes> maskedResult(image.clone()), discResult(image.clone());
        oilifyWithMaskColor(*maskedResult, tip, c.size);
        oilifyColor(*discResult, c.size);
        EXPECT_TRUE(samePixels(*masked, *maskedResult)) << c.width << " x " << c.height << " size " << c.size;
        EXPECT_TRUE(samePixels(*disc, *discResult)) << c.width << " x " << c.height << " size " << c.size;
    }
}

TEST(OilPaint, DiscVariantFlattensAStepIntoItsSides)
{
    // Left half dark, right half light: the disc's majority decides each pixel, so the result
    // stays a step whose sides keep their colours (less the one level of the total's offset).
    SxImageRgbaBytes image(20, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x < 10 ? packed::make(255, 30, 30, 30) : packed::make(255, 220, 220, 220), x, y);
    // The reach is 2, so column 3 sees columns 1 to 5, all dark, and column 16 sees 14 to 18, all
    // light. Both lose one level to the offset: 30 becomes 29 and 220 becomes 219.
    oilifyColor(image, 5.0f);
    EXPECT_NEAR(packed::red(image.getPixel(3, 4)), 29, 1);
    EXPECT_NEAR(packed::red(image.getPixel(16, 4)), 219, 1);
}

TEST(Scatter, SameSeedSamePicture)
{
    SxImageAlphaByte original(64, 48);
    fillRandom(original, 12);
    SxHeldImage<SxImageAlphaByte> a(original.clone()), b(original.clone()), c(original.clone());
    scatterPixelsAlpha(*a, 6.0f, 3);
    scatterPixelsAlpha(*b, 6.0f, 3);
    scatterPixelsAlpha(*c, 6.0f, 4);
    EXPECT_TRUE(samePixels(*a, *b));
    EXPECT_FALSE(samePixels(*a, *c));
    EXPECT_FALSE(samePixels(*a, original));

    SxImageRgbaBytes colourOriginal(30, 20);
    fillRandom(colourOriginal, 5);
    SxHeldImage<SxImageRgbaBytes> x(colourOriginal.clone()), y(colourOriginal.clone());
    scatterPixelsColor(*x, 4.0f, 8);
    scatterPixelsColor(*y, 4.0f, 8);
    EXPECT_TRUE(samePixels(*x, *y));
    EXPECT_FALSE(samePixels(*x, colourOriginal));
}

// The moves read an unchanged copy: a lone bright pixel lands at most once more, never
// carried on by a later move.
TEST(Scatter, EachValueMovesOnceFromTheOriginal)
{
    for (int seed = 0; seed < 20; ++seed)
    {
        SxImageAlphaByte mask(40, 40);
        std::memset(mask.data, 0, 40 * 40);
        mask.getLinePointer(20)[20] = 255;
        scatterPixelsAlpha(mask, 3.0f, seed);
        // Two is the most allowed: the pixel left in place and one copy. Moves that read their own
        // results could spread it further.
        EXPECT_LE(std::count(mask.data, mask.data + 40 * 40, 255), 2) << "seed " << seed;
    }
}

TEST(Scatter, MovesOnlyExistingValuesAndStaysInside)
{
    // A two-level mask stays two-level, and a huge or missing distance neither crashes nor
    // writes outside: every offset then lands outside the mask and nothing moves.
    SxImageAlphaByte mask(40, 40);
    // Diagonal stripes, where row plus column is a multiple of 7, put both levels within reach of
    // a move of a few pixels.
    for (int i = 0; i < 40 * 40; ++i)
        mask.data[i] = (i / 40 + i % 40) % 7 == 0 ? 255 : 0;
    scatterPixelsAlpha(mask, 3.0f, 1);
    for (int i = 0; i < 40 * 40; ++i)
        ASSERT_TRUE(mask.data[i] == 0 || mask.data[i] == 255);

    for (float distance : { 0.0f, 1.0e12f, std::nanf("") })
    {
        SxImageAlphaByte still(16, 16);
        fillRandom(still, 6);
        SxHeldImage<SxImageAlphaByte> before(still.clone());
        scatterPixelsAlpha(still, distance, 2);
        // The huge distance is run just to see that it returns; 0 and NaN are also compared with
        // the original. NaN needs isnan, as it equals nothing, itself included.
        if (distance == 0.0f || std::isnan(distance))
        {
            EXPECT_TRUE(samePixels(still, *before)) << distance;
        }
    }
}
