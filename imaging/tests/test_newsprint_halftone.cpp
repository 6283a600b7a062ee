/*
 * Checks the newsprint screen from its threshold matrices up to whole pictures.
 * buildSpotThresholds is held to exact ranks and bounds; newsprintHalftoneColor is then run on
 * flat or seeded random images, and its output is compared with known values or with a second run
 * whose arguments should be equivalent. That second form covers clamped cells and oversampling,
 * in-place use and the two ways of counting screen shares, without listing expected pixels for a
 * tilted screen.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxNewsprintHalftone.h"

namespace
{
    // The bare 7 is tried beside the named types, so the loops below hold a type given as a raw
    // number to the same rules.
    constexpr int allTypes[] = { halftonetype::singleAngle, halftonetype::perChannel, halftonetype::diagonal, 7 };

    SxImageRgbaBytes solid(int width, int height, PackedColor colour)
    {
        SxImageRgbaBytes image(width, height);
        image.fill(colour);
        return image;
    }

    // The image must not be empty, since the sum is divided by its pixel count.
    double meanRed(const SxImageRgbaBytes& image)
    {
        double sum = 0.0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                sum += packed::red(image.getPixel(x, y));
        return sum / (image.width * image.height);
    }
}

TEST(NewsprintHalftone, EqualValuesAreRankedInIndexOrder)
{
    // "Line" is |y|: all cells of a row are equal. In double, row 2 (|y| ≈ 1/3 rounded down)
    // lies just below row 1, and rows 0 and 3 tie at 1. Ranks 0 … 15 go row by row, left to
    // right within a row and the earlier row first on a tie; rank r gets r · 255 / 16.
    const std::vector<uint8_t> expected = { 127, 143, 159, 175, //
                                            63, 79, 95, 111,    //
                                            0, 15, 31, 47,      //
                                            191, 207, 223, 239 };
    // Row 2 takes ranks 0 to 3, so row 1 starts at rank 4: 4 · 255 / 16 = 63.75, cut to 63. The
    // last rank gives 15 · 255 / 16 = 239, so ranking alone cannot reach 255.
    EXPECT_EQ(buildSpotThresholds(spotfunction::line, 4), expected);
}

TEST(NewsprintHalftone, SpotThresholdsSpanTheScreen)
{
    // Both ends of the range matter. If a value must lie strictly above its threshold to turn
    // white, a threshold of 0 still keeps value 0 black, and a top of 254 lets 255 pass
    // everywhere.
    for (int spot = 0; spot < spotfunction::count; ++spot)
    {
        const std::vector<uint8_t> t = buildSpotThresholds(spot, 9);
        // This one has to stop the test: on an empty vector min_element returns end(), which must
        // not be dereferenced.
        ASSERT_EQ(t.size(), 81u);
        EXPECT_EQ(*std::min_element(t.begin(), t.end()), 0) << spotFunctionName(spot);
        EXPECT_LE(*std::max_element(t.begin(), t.end()), 254) << spotFunctionName(spot);
    }
    // "Round" is lowest at the corners; the balanced "Diamond" takes its value · 254 directly.
    const std::vector<uint8_t> round = buildSpotThresholds(spotfunction::round, 9);
    // Index 4 · 9 + 4 = 40 is the centre of the 9 × 9 matrix and index 0 a corner. The round spot
    // rises towards the centre and the diamond falls, so a flipped sign in either shows here.
    EXPECT_GT(round[4 * 9 + 4], round[0]);
    const std::vector<uint8_t> diamond = buildSpotThresholds(spotfunction::diamond, 9);
    EXPECT_EQ(diamond[4 * 9 + 4], 0);
    EXPECT_EQ(diamond[0], 254);

    EXPECT_EQ(std::string(spotFunctionName(spotfunction::psSquare)), "PS Square (Euclidean Dot)");
    // An unknown spot number falls back to the round spot. A 1 × 1 matrix has the single rank 0,
    // hence the threshold 0.
    EXPECT_EQ(buildSpotThresholds(99, 5), buildSpotThresholds(spotfunction::round, 5));
    EXPECT_EQ(buildSpotThresholds(spotfunction::round, 1), std::vector<uint8_t>(1, 0));
}

TEST(NewsprintHalftone, MatrixSizeIsBounded)
{
    // A side of 1 << 20 would mean 2⁴⁰ entries, so the side is cut to maxSpotMatrixSize. The cast
    // binds before the product, which is therefore worked out in size_t.
    EXPECT_EQ(buildSpotThresholds(spotfunction::round, 1 << 20).size(), (size_t) maxSpotMatrixSize * maxSpotMatrixSize);

    // A huge cell is screened at the largest matrix, not allocated at its own size.
    SxImageRgbaBytes image = solid(8, 8, packed::make(255, 255, 0, 128));
    // Full red and empty green must survive a screen of any cell size, so the result is known
    // without working out where pixel (3, 3) falls in the huge cell.
    newsprintHalftoneColor(image, image, 1.0e9f, 2, halftonetype::singleAngle, spotfunction::round, 0);
    EXPECT_EQ(packed::red(image.getPixel(3, 3)), 255);
    EXPECT_EQ(packed::green(image.getPixel(3, 3)), 0);
}

TEST(NewsprintHalftone, WhiteStaysWhiteAndBlackStaysBlack)
{
    for (int spot = 0; spot < spotfunction::count; ++spot)
        for (int type : allTypes)
        {
            // One colour tries both ends at once: red and blue full, green empty. The alpha of 90
            // is neither, so an alpha that went through the screen would show.
            const SxImageRgbaBytes source = solid(20, 20, packed::make(90, 255, 0, 255));
            SxImageRgbaBytes out(20, 20);
            newsprintHalftoneColor(source, out, 6.0f, 2, type, spot, 30);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    ASSERT_EQ(out.getPixel(x, y), packed::make(90, 255, 0, 255))
                        << spotFunctionName(spot) << " type " << type;
        }
}

TEST(NewsprintHalftone, OversampleOneIsBinaryAndBelowOneCountsAsOne)
{
    SxImageRgbaBytes source(40, 30);
    testimages::fillRandom(source, 11);
    for (int type : allTypes)
    {
        SxImageRgbaBytes one(40, 30), zero(40, 30);
        // A single sample either passes its threshold or fails, so no level between 0 and 255 can
        // come out. An oversample of 0 would leave no sample to take, and is raised to 1.
        newsprintHalftoneColor(source, one, 5.0f, 1, type, spotfunction::psDiamond, 20);
        newsprintHalftoneColor(source, zero, 5.0f, 0, type, spotfunction::psDiamond, 20);
        EXPECT_TRUE(testimages::samePixels(one, zero));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const PackedColor p = one.getPixel(x, y);
                ASSERT_EQ(packed::alpha(p), packed::alpha(source.getPixel(x, y)));
                for (uint8_t c : { packed::red(p), packed::green(p), packed::blue(p) })
                    ASSERT_TRUE(c == 0 || c == 255) << (int) c;
            }
    }
}

TEST(NewsprintHalftone, OversampleIsCappedBeforeItsSumsOverflow)
{
    // 255 · (oversample / 2 + 1)⁴ outgrows an int from an oversample of about 104.
    SxImageRgbaBytes source(12, 12);
    testimages::fillRandom(source, 6);
    SxImageRgbaBytes huge(12, 12), capped(12, 12);
    // At 500 the bound would be 255 · 251⁴, about 10¹². Equal pictures show that the value is cut
    // to maxHalftoneOversample first.
    newsprintHalftoneColor(source, huge, 3.0f, 500, halftonetype::singleAngle, spotfunction::round, 10);
    newsprintHalftoneColor(source, capped, 3.0f, maxHalftoneOversample, halftonetype::singleAngle, spotfunction::round, 10);
    EXPECT_TRUE(testimages::samePixels(huge, capped));
    EXPECT_EQ(packed::alpha(huge.getPixel(4, 4)), packed::alpha(source.getPixel(4, 4)));
}

TEST(NewsprintHalftone, CellsBelowOnePixelCountAsOne)
{
    SxImageRgbaBytes source(24, 24);
    testimages::fillRandom(source, 4);
    SxImageRgbaBytes tiny(24, 24), one(24, 24), negative(24, 24);
    newsprintHalftoneColor(source, tiny, 0.25f, 2, halftonetype::perChannel, spotfunction::round, 0);
    newsprintHalftoneColor(source, one, 1.0f, 2, halftonetype::perChannel, spotfunction::round, 0);
    newsprintHalftoneColor(source, negative, -1.0f, 2, halftonetype::perChannel, spotfunction::round, 0);
    EXPECT_TRUE(testimages::samePixels(tiny, one));
    EXPECT_TRUE(testimages::samePixels(negative, one));
}

TEST(NewsprintHalftone, OversampledScreenKeepsTheMeanTone)
{
    const SxImageRgbaBytes grey = solid(120, 120, packed::make(255, 128, 128, 128));
    SxImageRgbaBytes out(120, 120);
    // A grey of 128 should turn about half the area white, so the mean stays near 128. The margin
    // of 12 levels leaves room for cells cut off at the border and for the coarse steps of a small
    // oversample.
    newsprintHalftoneColor(grey, out, 8.0f, 2, halftonetype::singleAngle, spotfunction::round, 45);
    EXPECT_NEAR(meanRed(out), 128.0, 12.0);

    // Intermediate levels appear at the dot edges, and a shared screen keeps grey grey.
    bool intermediate = false;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
        {
            const PackedColor p = out.getPixel(x, y);
            intermediate |= packed::red(p) != 0 && packed::red(p) != 255;
            // Red and blue have the same source value and, with singleAngle, the same screen; a
            // difference would mean that they were screened apart.
            ASSERT_EQ(packed::red(p), packed::blue(p));
        }
    EXPECT_TRUE(intermediate);
}

TEST(NewsprintHalftone, InPlaceEqualsSeparateDestination)
{
    SxImageRgbaBytes image(33, 17);
    testimages::fillRandom(image, 8);
    SxImageRgbaBytes separate(33, 17);
    // The separate run has to come first, because the next call overwrites its own source.
    newsprintHalftoneColor(image, separate, 4.5f, 2, halftonetype::perChannel, spotfunction::line, 0);
    newsprintHalftoneColor(image, image, 4.5f, 2, halftonetype::perChannel, spotfunction::line, 0);
    EXPECT_TRUE(testimages::samePixels(image, separate));
}

TEST(NewsprintHalftone, ThresholdByPatternComparesEachChannel)
{
    // The pattern is 100 throughout: red 150 lies above it and gives 255, green 100 equals it and
    // gives 0, so the comparison is strict, and blue 50 gives 0. Alpha 40 is kept.
    const SxImageRgbaBytes source = solid(6, 4, packed::make(40, 150, 100, 50));
    SxImageAlphaByte pattern(3, 3);
    std::fill_n(pattern.data, 9, (uint8_t) 100);
    SxImageRgbaBytes out(6, 4);
    thresholdByPattern(source, out, pattern); // the pattern is smaller than the image
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(out.getPixel(x, y), packed::make(40, 255, 0, 0));
}

TEST(NewsprintHalftone, KeptScreenSharesEqualCountingAtEachPixel)
{
    // A pixel's result depends only on its own value and position, so the top-left corner of a
    // large image (whose screen shares are counted once per screen position) must equal the
    // same corner screened alone (too small to be worth keeping them, so counted per pixel).
    struct Case
    {
        float cell;
        int oversample, type, spot, angle;
    };
    const Case cases[] = {
        { 6.0f, 2, halftonetype::singleAngle, spotfunction::round, 15 },
        { 6.0f, 2, halftonetype::perChannel, spotfunction::round, 0 },
        { 7.0f, 2, halftonetype::singleAngle, spotfunction::line, -33 },
        { 5.0f, 3, halftonetype::diagonal, spotfunction::diamond, 0 },
        { 4.5f, 5, halftonetype::singleAngle, spotfunction::psDiamond, 200 }, // divisor not a power of two
        { 6.0f, 4, halftonetype::perChannel, spotfunction::psSquare, 0 },
    };
    // The whole image has 19200 pixels and the corner 120, which puts them on either side of the
    // size from which shares are kept.
    constexpr int width = 160, height = 120, cornerWidth = 12, cornerHeight = 10;
    SxImageRgbaBytes source(width, height);
    testimages::fillRandom(source, 21);
    SxImageRgbaBytes corner(cornerWidth, cornerHeight);
    // The crop starts at the origin because the screen follows x and y: a piece from elsewhere
    // would meet other thresholds at its own (0, 0) and could not be compared.
    for (int y = 0; y < cornerHeight; ++y)
        for (int x = 0; x < cornerWidth; ++x)
            corner.setPixel(source.getPixel(x, y), x, y);

    for (const Case& c : cases)
    {
        SxImageRgbaBytes whole(width, height), alone(cornerWidth, cornerHeight);
        newsprintHalftoneColor(source, whole, c.cell, c.oversample, c.type, c.spot, c.angle);
        newsprintHalftoneColor(corner, alone, c.cell, c.oversample, c.type, c.spot, c.angle);
        for (int y = 0; y < cornerHeight; ++y)
            for (int x = 0; x < cornerWidth; ++x)
                ASSERT_EQ(whole.getPixel(x, y), alone.getPixel(x, y))
                    << "cell " << c.cell << " oversample " << c.oversample << " type " << c.type << " at " << x << "," << y;
    }
}
