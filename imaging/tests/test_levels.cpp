/*
 * Tests the levels adjustment, from the 256-entry table to its use on images and masks, together
 * with the soft threshold mask, the grey histogram and the automatic levels built on it. Most
 * cases use settings whose result can be worked out by hand; crossed points (black 255, white 0)
 * are a favourite, since at full strength they turn every level to 255 and show exactly which
 * pixels were touched. The last test ties the histogram and automatic levels of a piece to those
 * of the whole picture.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLevels.h"

namespace
{
    SxImageRgbaBytes greyImage(int width, int height, uint8_t level, uint8_t alpha = 255)
    {
        SxImageRgbaBytes image(width, height);
        image.fill(packed::make(alpha, level, level, level));
        return image;
    }

    // A random opaque image: levels then touch every colour byte.
    SxImageRgbaBytes randomOpaqueImage(int width, int height, unsigned seed)
    {
        SxImageRgbaBytes image(width, height);
        testimages::fillRandom(image, seed);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.getLinePointer(y)[x * 4] = 255;
        return image;
    }
}

TEST(Levels, NeutralSettingsLeaveEveryLevel)
{
    struct Case
    {
        int black, white;
        float gamma, strength;
    };
    const Case neutral[] = {
        { 0, 255, 0.5f, 1.0f },  // no points moved, no curve
        { 40, 200, 0.9f, 0.0f }, // strength 0 takes nothing of the table
    };
    for (const Case& c : neutral)
    {
        const auto table = makeLevelsTable(c.black, c.white, c.gamma, c.strength);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(table[(size_t) i], i) << c.black << " " << c.white << " level " << i;

        SxImageRgbaBytes image = randomOpaqueImage(17, 9, 3);
        const SxImageRgbaBytes before(image);
        levelsColor(image, c.black, c.white, c.gamma, c.strength);
        EXPECT_TRUE(testimages::samePixels(image, before));
    }
}

TEST(Levels, TableShapes)
{
    const auto crossed = makeLevelsTable(255, 0, 0.5f, 1.0f);
    EXPECT_TRUE(std::all_of(crossed.begin(), crossed.end(), [](uint8_t v) { return v == 255; }));

    const auto points = makeLevelsTable(50, 200, 0.5f, 1.0f);
    EXPECT_EQ(points[50], 0);
    EXPECT_EQ(points[125], 127); // (125 − 50) / (150 / 255) truncated
    EXPECT_EQ(points[200], 255);

    // With the end points unmoved, a gamma below the neutral 0.5 brightens the mid-tones while 255
    // stays where it is.
    const auto lifted = makeLevelsTable(0, 255, 0.4f, 1.0f);
    EXPECT_GT(lifted[128], 128);
    EXPECT_EQ(lifted[255], 255);

    // A gamma below −0.5 gives a negative exponent: the curve overshoots and is clamped, not
    // wrapped back into the dark levels.
    const auto overshoot = makeLevelsTable(0, 255, -1.0f, 1.0f);
    EXPECT_EQ(overshoot[100], 255);

    // Strength mixes the table with the unchanged level. The crossed table alone gives 255, so
    // half strength gives (0 + 255) / 2 = 127.5 and (100 + 255) / 2 = 177.5, both truncated.
    const auto half = makeLevelsTable(255, 0, 0.5f, 0.5f);
    EXPECT_EQ(half[0], 127);
    EXPECT_EQ(half[100], 177);
}

TEST(Levels, TransparentPixelsAndZeroMaskBytesAreNeverChanged)
{
    SxImageRgbaBytes image = randomOpaqueImage(8, 8, 5);
    image.setPixel(packed::make(0, 10, 120, 250), 3, 4);
    levelsColor(image, 60, 180, 0.8f, 1.0f);
    EXPECT_EQ(image.getPixel(3, 4), packed::make(0, 10, 120, 250));

    SxImageAlphaByte mask(4, 1);
    const uint8_t values[4] = { 0, 30, 130, 230 };
    std::copy_n(values, 4, mask.data);
    // The crossed table maps 0 to 255 as well, so the first byte stays 0 only because zero mask
    // bytes are skipped.
    levelsAlpha(mask, 255, 0, 0.5f, 1.0f);
    EXPECT_EQ(mask.data[0], 0);
    EXPECT_EQ(mask.data[1], 255);
    EXPECT_EQ(mask.data[3], 255);
}

TEST(Levels, RegionLimitsTheChange)
{
    SxImageRgbaBytes image = greyImage(6, 6, 100);
    // The corners are left, top, right and bottom, and both ends count: columns 1 to 2 and rows 1
    // to 3 change, six pixels in all.
    const SxRectF region(1, 1, 2, 3);
    levelsColor(image, 255, 0, 0.5f, 1.0f, &region);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 3;
            EXPECT_EQ(packed::red(image.getPixel(x, y)), inside ? 255 : 100) << x << "," << y;
        }
}

TEST(Levels, SoftThresholdMaskRampsOverTheFeather)
{
    struct Case
    {
        uint8_t grey;
        uint8_t expected;
    };
    // The ramp lies below the lower limit of 25 and is 25 wide. Grey 10 is 15 short, so it gets
    // 255 × (1 − 15 / 25) = 102; grey 24 gets 244.8, truncated to 244.
    const Case cases[] = { { 0, 0 }, { 10, 102 }, { 24, 244 }, { 25, 255 }, { 200, 255 }, { 255, 255 } };
    SxImageRgbaBytes image((int) std::size(cases), 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        image.setPixel(packed::make(255, cases[i].grey, cases[i].grey, cases[i].grey), (int) i, 0);

    SxImageAlphaByte mask(image.width, 1);
    thresholdMaskSoft(image, mask, 25.0f, 255.0f, 25.0f);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(mask.data[i], cases[i].expected) << "grey " << (int) cases[i].grey;

    // A band with both edges feathered; a feather of 0 leaves hard edges.
    SxImageRgbaBytes band(3, 1);
    band.setPixel(packed::make(255, 110, 110, 110), 0, 0);
    band.setPixel(packed::make(255, 150, 150, 150), 1, 0);
    band.setPixel(packed::make(255, 190, 190, 190), 2, 0);
    // Greys 110 and 190 each lie 15 outside the band, so both edges give 255 × (1 − 15 / 55) =
    // 185.45, stored as 185. The mask is still the six-pixel one from above, and the checks read
    // its first three bytes.
    thresholdMaskSoft(band, mask, 125.0f, 175.0f, 55.0f);
    EXPECT_EQ(mask.data[0], (uint8_t) (255.0f * (1.0f - 15.0f / 55.0f)));
    EXPECT_EQ(mask.data[1], 255);
    EXPECT_EQ(mask.data[2], (uint8_t) (255.0f * (1.0f - 15.0f / 55.0f)));
    thresholdMaskSoft(band, mask, 125.0f, 175.0f, 0.0f);
    EXPECT_EQ(mask.data[0], 0);
    EXPECT_EQ(mask.data[2], 0);
}

TEST(Levels, HistogramCountsTheOpaquePixelsOfTheSample)
{
    SxImageRgbaBytes image = greyImage(300, 40, 90);
    auto counts = grayHistogram(image);
    // The picture has 12,000 pixels but the counts add up to 10,000: they come from a sample of
    // positions, not from each pixel once.
    EXPECT_EQ(counts[90], 10000);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 10000);

    // The left half transparent: only the right half's samples count.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width / 2; ++x)
            image.setPixel(packed::make(0, 200, 200, 200), x, y);
    counts = grayHistogram(image);
    EXPECT_EQ(counts[200], 0);
    EXPECT_EQ(counts[90], 5000);

    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 5000);
    const SxImageRgbaBytes empty;
    const auto none = grayHistogram(empty);
    EXPECT_EQ(std::accumulate(none.begin(), none.end(), 0), 0);
}

TEST(Levels, AutoLevelsStretchesTheUsedRange)
{
    // Greys 60 … 160 across the width.
    SxImageRgbaBytes image(101, 10);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.setPixel(packed::make(255, (uint8_t) (60 + x), (uint8_t) (60 + x), (uint8_t) (60 + x)), x, y);

    // Points 59 and 161; the narrower range also lifts the mid-tones (gamma 0.2).
    autoLevelsColor(image, 1.0f);
    // The points are 102 apart, so a level is divided by 102 / 255 = 0.4. Before the gamma curve
    // grey 60 becomes 2.5 and grey 160 becomes 252.5, hence limits near the ends and not exact
    // values.
    EXPECT_LE(packed::red(image.getPixel(0, 5)), 10);
    EXPECT_GE(packed::red(image.getPixel(100, 5)), 250);
    EXPECT_LT(packed::red(image.getPixel(40, 5)), packed::red(image.getPixel(60, 5)));
}

TEST(Levels, AutoLevelsLeavesAnImageWithoutACommonLevel)
{
    // Nine tenths transparent: the opaque tenth spreads over 250 grey levels, four pixels each,
    // so no level counts more than 10 times. Crossed points would turn them all white.
    SxImageRgbaBytes image(100, 100);
    for (int i = 0; i < 1000; ++i)
    {
        const auto grey = (uint8_t) (i / 4);
        image.setPixel(packed::make(255, grey, grey, grey), i % 100, i / 100);
    }
    const SxImageRgbaBytes before(image);
    autoLevelsColor(image, 1.0f);
    EXPECT_TRUE(testimages::samePixels(image, before));
}

TEST(Levels, APieceLevelsAsItWouldInTheWholePicture)
{
    // Pieces of several sizes and places in pictures of several sizes, either side of the sample's
    // 100 columns: the piece's counts and levels match those of the whole, transparent elsewhere.
    struct Case { int width, height, left, top, pieceWidth, pieceHeight; };
    const Case cases[] = { { 640, 400, 37, 21, 120, 90 }, { 100, 100, 0, 0, 100, 100 }, { 99, 250, 50, 3, 49, 200 },
                           { 4000, 3000, 1210, 977, 480, 480 }, { 333, 77, 300, 70, 33, 7 } };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes piece(c.pieceWidth, c.pieceHeight), whole(c.width, c.height);
        // Everything outside the piece must be transparent, or the whole picture's histogram would
        // count pixels the piece does not have.
        whole.clear();
        for (int y = 0; y < c.pieceHeight; ++y)
            for (int x = 0; x < c.pieceWidth; ++x)
            {
                // Values run from 20 to 219, and the three channels differ, so the comparison also
                // covers the way colours are turned to grey.
                const auto v = (uint8_t) ((x * 7 + y * 13) % 200 + 20);
                const PackedColor pixel = packed::make((x + y) % 5 == 0 ? 0 : 255, v, (uint8_t) (v / 2), (uint8_t) (255 - v));
                piece.setPixel(pixel, x, y);
                whole.setPixel(pixel, c.left + x, c.top + y);
            }
        // The piece needs its place and the full size because the sample positions are those of
        // the whole picture. This comparison must come before the levels below change either
        // image.
        EXPECT_EQ(grayHistogramOfPart(piece, c.left, c.top, c.width, c.height), grayHistogram(whole)) << c.width;
        // The rectangle includes its right and bottom edges, hence the − 1.
        const SxRectF box((float) c.left, (float) c.top, (float) (c.left + c.pieceWidth - 1), (float) (c.top + c.pieceHeight - 1));
        autoLevelsColor(whole, 0.8f, &box);
        // The counts are an argument, so they are taken from the piece before its pixels change.
        autoLevelsColorFromCounts(piece, grayHistogramOfPart(piece, c.left, c.top, c.width, c.height), 0.8f);
        for (int y = 0; y < c.pieceHeight; ++y)
            for (int x = 0; x < c.pieceWidth; ++x)
                ASSERT_EQ(piece.getPixel(x, y), whole.getPixel(c.left + x, c.top + y)) << c.width << " " << x << "," << y;
    }
}
