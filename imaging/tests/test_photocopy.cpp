#include <gtest/gtest.h>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPhotocopy.h"
#include "SxWideLanes.h"

namespace
{
    SxImageAlphaByte filledMask(int w, int h, uint8_t value)
    {
        SxImageAlphaByte mask(w, h);
        std::fill(mask.data, mask.data + (size_t) w * (size_t) h, value);
        return mask;
    }

    // Soft vertical stripes: both ramps have pixels to choose from.
    SxImageAlphaByte stripes(int w, int h)
    {
        SxImageAlphaByte mask(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mask.getLinePointer(y)[x] = (uint8_t) (128 + 100 * ((x / 6) % 2 ? 1 : -1) + (x * 7 + y * 3) % 20);
        return mask;
    }

    bool allBytes(const SxImageAlphaByte& mask, uint8_t value)
    {
        return std::all_of(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height,
                           [value](uint8_t v) { return v == value; });
    }
}

TEST(Photocopy, AllBlackComesOutBlack)
{
    const SxImageAlphaByte black = filledMask(40, 30, 0);
    SxImageAlphaByte out = filledMask(40, 30, 77);
    photocopyAlpha(black, out, 20.0f, 1.0f, 0.2f);
    EXPECT_TRUE(allBytes(out, 0));
}

TEST(Photocopy, AverageOfTwoOrLessGivesBlack)
{
    SxImageAlphaByte dim = filledMask(20, 20, 2);
    photocopyAlpha(dim, dim, 5.0f, 1.0f, 0.2f);
    EXPECT_TRUE(allBytes(dim, 0));
}

TEST(Photocopy, WhiteFractionOneTurnsEveryPixelAtTheThresholdWhite)
{
    // A uniform grey has ratio 1 everywhere, above the 0.75 threshold.
    SxImageAlphaByte grey = filledMask(30, 30, 120);
    photocopyAlpha(grey, grey, 10.0f, 1.0f, 1.0f);
    EXPECT_TRUE(allBytes(grey, 255));
}

TEST(Photocopy, InPlaceMatchesSeparateImages)
{
    SxImageAlphaByte source = stripes(64, 48), separate(64, 48);
    photocopyAlpha(source, separate, 12.0f, 0.8f, 0.3f);
    photocopyAlpha(source, source, 12.0f, 0.8f, 0.3f);
    EXPECT_TRUE(testimages::samePixels(source, separate));
}

TEST(Photocopy, ColourFormsUseTheLightnessAndKeepAlpha)
{
    SxImageRgbaBytes colour(64, 48);
    const SxImageAlphaByte grey = stripes(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t v = grey.getLinePointer(y)[x];
            colour.setPixel(packed::make((uint8_t) (x + y), v, v, v), x, y);
        }
    SxImageAlphaByte expected(64, 48), fromColour(64, 48);
    photocopyAlpha(grey, expected, 12.0f, 1.0f, 0.25f);
    photocopyColorToAlpha(colour, fromColour, 12.0f, 1.0f, 0.25f);
    EXPECT_TRUE(testimages::samePixels(fromColour, expected));

    photocopyColor(colour, colour, 12.0f, 1.0f, 0.25f);
    const PackedColor pixel = colour.getPixel(10, 20);
    EXPECT_EQ(packed::alpha(pixel), 30);
    EXPECT_EQ(packed::red(pixel), expected.getLinePointer(20)[10]);
    EXPECT_EQ(packed::blue(pixel), expected.getLinePointer(20)[10]);
}

TEST(Photocopy, DarkDetailOnLightGroundPrintsBlackOnWhite)
{
    SxImageAlphaByte mask = filledMask(60, 60, 220);
    for (int y = 28; y < 32; ++y)
        for (int x = 10; x < 50; ++x)
            mask.getLinePointer(y)[x] = 20;
    photocopyOutlineAlpha(mask, mask, 15.0f);
    EXPECT_EQ(mask.getLinePointer(30)[30], 0);
    EXPECT_GE(mask.getLinePointer(5)[5], 245);
}

// Lines blurred four and eight at once in 256-bit lanes, rows as lines and neighbouring columns
// down the plane, against one at a time: lines no longer than the recursion's four start places
// (of four lines and more), one place past them, counts of lines that leave a rest of four or
// of one to three, a block of columns that leaves fewer than four, a wide and a narrow blur.
TEST(Photocopy, WideLanesGiveThePlainRoadsBytes)
{
    struct Case
    {
        int width, height;
        float radius;
    };
    for (const Case c : { Case { 37, 23, 2.0f }, Case { 37, 23, 20.0f }, Case { 3, 3, 5.0f }, Case { 5, 9, 5.0f },
                          Case { 130, 7, 40.0f }, Case { 12, 4, 5.0f }, Case { 9, 2, 3.0f }, Case { 13, 5, 8.0f },
                          Case { 70, 45, 12.0f } })
    {
        SxImageAlphaByte source(c.width, c.height), plain(c.width, c.height), wide(c.width, c.height);
        testimages::fillRandom(source, (unsigned) (c.width * 13 + c.height));
        sx::allowWideLanes(false);
        photocopyAlpha(source, plain, c.radius, 1.0f, 0.2f);
        sx::allowWideLanes(true);
        photocopyAlpha(source, wide, c.radius, 1.0f, 0.2f);
        EXPECT_TRUE(std::equal(plain.data, plain.data + (size_t) c.width * (size_t) c.height, wide.data))
            << c.width << " x " << c.height << " radius " << c.radius;
    }
}
