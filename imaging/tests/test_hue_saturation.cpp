#include <gtest/gtest.h>
#include <cstdlib>
#include "ImagingTestImages.h"
#include "SxHueSaturation.h"

namespace
{
    struct Rgb { int r, g, b; };

    PackedColor opaque(Rgb c) { return packed::make(255, (uint8_t) c.r, (uint8_t) c.g, (uint8_t) c.b); }

    Rgb hslOf(PackedColor p)
    {
        int h = packed::red(p), s = packed::green(p), l = packed::blue(p);
        rgbToHsl255(h, s, l);
        return { h, s, l };
    }

    PackedColor adjustedPixel(HueSaturationParams& params, PackedColor pixel)
    {
        params.buildTransferTables();
        params.applyToPixel(pixel);
        return pixel;
    }
}

TEST(HueSaturation, ByteHslOfPrimaries)
{
    struct Case { Rgb in, hsl; };
    for (const Case c : { Case { { 255, 0, 0 }, { 0, 255, 128 } }, Case { { 0, 255, 0 }, { 85, 255, 128 } },
                          Case { { 0, 0, 255 }, { 170, 255, 128 } }, Case { { 90, 90, 90 }, { 0, 0, 90 } },
                          Case { { 255, 0, 1 }, { 255, 255, 128 } } })
    {
        const Rgb out = hslOf(opaque(c.in));
        EXPECT_EQ(out.r, c.hsl.r) << c.in.r << " " << c.in.g << " " << c.in.b;
        EXPECT_EQ(out.g, c.hsl.g);
        EXPECT_EQ(out.b, c.hsl.b);
    }
}

TEST(HueSaturation, MinusOneGivesGreyOfTheLightness)
{
    SxImageRgbaBytes source(16, 16), destination(16, 16);
    testimages::fillRandom(source, 3);
    adjustSaturationColor(source, destination, -1.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const PackedColor in = source.getPixel(x, y), out = destination.getPixel(x, y);
            ASSERT_EQ(packed::red(out), packed::green(out));
            ASSERT_EQ(packed::green(out), packed::blue(out));
            ASSERT_EQ(packed::red(out), hslOf(in).b) << "the pixel's lightness";
            ASSERT_EQ(packed::alpha(out), packed::alpha(in));
        }
}

TEST(HueSaturation, ZeroSettingsKeepPixelsUpToRounding)
{
    SxImageRgbaBytes source(32, 32), destination(32, 32);
    testimages::fillRandom(source, 9);
    HueSaturationParams params;
    params.apply(source, destination);
    int worst = 0;
    for (int i = 0; i < 32 * 32 * 4; ++i)
        worst = std::max(worst, std::abs(source.data[i] - destination.data[i]));
    EXPECT_LE(worst, 4) << "hue is kept in 255 steps";
}

TEST(HueSaturation, PlusOneDoublesSaturation)
{
    for (const Rgb c : { Rgb { 150, 100, 100 }, Rgb { 60, 90, 70 }, Rgb { 200, 40, 40 } })
    {
        SxImageRgbaBytes source(1, 1), destination(1, 1);
        source.setPixel(opaque(c), 0, 0);
        adjustSaturationColor(source, destination, 1.0f);
        const int before = hslOf(source.getPixel(0, 0)).g, after = hslOf(destination.getPixel(0, 0)).g;
        EXPECT_NEAR(after, std::min(2 * before, 255), 3) << c.r << " " << c.g << " " << c.b;
    }
}

TEST(HueSaturation, RangesSplitTheHueCircle)
{
    // Hue 255 with no overlap falls past every threshold and counts as red.
    const PackedColor almostRed = opaque({ 255, 0, 1 }), magenta = opaque({ 255, 0, 200 });
    HueSaturationParams neutral, redDarker;
    redDarker.lightness[1] = -100.0;
    EXPECT_LT(hslOf(adjustedPixel(redDarker, almostRed)).b, 100);
    EXPECT_EQ(adjustedPixel(redDarker, magenta), adjustedPixel(neutral, magenta));

    HueSaturationParams magentaDarker;
    magentaDarker.lightness[6] = -100.0;
    EXPECT_EQ(adjustedPixel(magentaDarker, almostRed), adjustedPixel(neutral, almostRed));
}

TEST(HueSaturation, OverlapBlendsNeighbouringRanges)
{
    // Hue 15 lies 6 below the red/yellow threshold 21.
    const PackedColor orangeRed = opaque({ 255, 90, 0 });
    ASSERT_EQ(hslOf(orangeRed).r, 15);

    HueSaturationParams params;
    params.lightness[2] = -100.0; // yellow only
    params.overlap = 4.0;         // o = 0.84: never blends
    const int plain = hslOf(adjustedPixel(params, orangeRed)).b;
    EXPECT_NEAR(plain, 128, 1);

    params.overlap = 100.0;       // o = 21: weight of yellow (15 − 21 + 21) / 42
    const int blended = hslOf(adjustedPixel(params, orangeRed)).b;
    EXPECT_LT(blended, plain - 20);
}

TEST(HueSaturation, PixelVariantMatchesTheImage)
{
    SxImageRgbaBytes source(8, 8), destination(8, 8);
    testimages::fillRandom(source, 21);
    for (const float amount : { 0.5f, -0.3f, 0.5f })
    {
        adjustSaturationColor(source, destination, amount);
        for (int i = 0; i < 64; ++i)
        {
            PackedColor p = source.getPixel(i % 8, i / 8);
            adjustPixelSaturation(p, amount);
            ASSERT_EQ(p, destination.getPixel(i % 8, i / 8)) << amount << " pixel " << i;
        }
    }
}
