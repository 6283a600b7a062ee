/*
 * Tests the adjustment of hue, saturation and lightness: the byte conversions against known
 * colours and against double-precision formulas, the hue ranges on single pixels, and whole images
 * against the per-pixel functions. Settings are fields of HueSaturationParams, and its transfer
 * tables must be built after a field changes and before a pixel goes through them. The small tests
 * check one rule each on a few colours, while the sweeps at the end count mismatches over wide
 * sets of colours.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>
#include "ImagingTestImages.h"
#include "SxHueSaturation.h"
#include "SxRowBands.h"

namespace
{
    struct Rgb { int r, g, b; };

    PackedColor opaque(Rgb c) { return packed::make(255, (uint8_t) c.r, (uint8_t) c.g, (uint8_t) c.b); }

    // The conversion works in place, so hue, saturation and lightness come back in the variables
    // that held red, green and blue. In the result r is therefore the hue, g the saturation and b
    // the lightness.
    Rgb hslOf(PackedColor p)
    {
        int h = packed::red(p), s = packed::green(p), l = packed::blue(p);
        rgbToHsl255(h, s, l);
        return { h, s, l };
    }

    // Rebuilds the tables on every call, because the tests set fields of params directly and
    // applyToPixel works from the tables.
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
    // The last case lies just short of a full turn: (0 − 1) / 255 × 42.5 is −0.17, which wraps to
    // 254.83 and rounds to 255. So a red can have hue 0 or 255.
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
    // One hue step is 255 / 42.5 = 6 levels of a fully saturated channel, so rounding to the
    // nearest step costs up to 3. The fourth level leaves room for rounding saturation and
    // lightness.
    EXPECT_LE(worst, 4) << "hue is kept in 255 steps";
}

TEST(HueSaturation, PlusOneDoublesSaturation)
{
    // The first two have saturation 51 (50 × 255 / 250 and 30 × 255 / 150) and should reach 102.
    // The third has 170, whose double passes 255 and is clamped.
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
    // Results are compared with the neutral one and not with the input, since the trip through HSL
    // and back can shift a pixel by itself.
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
    // 90 / 255 × 42.5 = 15. The blend weights below rest on this hue, so the test stops if it
    // differs.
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
    // 0.5 returns after −0.3, so anything wrongly carried over from one amount to the next would
    // show as a mismatch.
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

//==============================================================================
// The conversions are lookups built from the double-precision formulas; these are those
// formulas as they were computed per pixel, checked against the lookups over every input.
namespace formulas
{
    // One channel as a trapezoid over the hue circle: up from m1 to m2 until 42.5, level until
    // 127.5, down until 170, then m1. A single wrap is enough because the callers shift a byte hue
    // by at most 85, so h lies between −85 and 340.
    int hslValue(double m1, double m2, double h)
    {
        if (h > 255.0)
            h -= 255.0;
        else if (h < 0.0)
            h += 255.0;
        double v;
        if (h < 42.5)
            v = m1 + (m2 - m1) * h / 42.5;
        else if (h < 127.5)
            v = m2;
        else if (h < 170.0)
            v = m1 + (m2 - m1) * (170.0 - h) / 42.5;
        else
            v = m1;
        return (int) ((float) v * 255.0f + 0.5f);
    }

    void hslToRgb(int h, int s, int l, int rgb[3])
    {
        if (s == 0)
        {
            rgb[0] = rgb[1] = rgb[2] = l;
            return;
        }
        // m2 is the highest channel and m1 the lowest; they add up to l / 127.5. Hue 0, saturation
        // 255, lightness 128 give m2 = 1 and m1 = 1 / 255, so the colour is 255, 1, 1 and not pure
        // red.
        const double m2 = l < 128 ? (s + 255.0) * l / 65025.0 : (l + s - l * s / 255.0) / 255.0;
        const double m1 = l / 127.5 - m2;
        rgb[0] = hslValue(m1, m2, h + 85.0);
        rgb[1] = hslValue(m1, m2, h);
        rgb[2] = hslValue(m1, m2, h - 85.0);
    }

    void rgbToHsl(int r, int g, int b, int hsl[3])
    {
        const int mx = std::max({ r, g, b }), mn = std::min({ r, g, b });
        const float l = (float) (mx + mn) * 0.5f;
        float h = 0.0f, s = 0.0f;
        if (mx != mn)
        {
            const double d = mx - mn;
            // Neither divisor can be zero, because mx and mn differ here: mx + mn is at least 1
            // and 511 − mx − mn at least 2. For 255 and 254 the saturation is 255 / 2 = 127.5,
            // rounded to 128.
            s = (float) (l < 128.0f ? d * 255.0 / (mx + mn) : d * 255.0 / (511 - mx - mn));
            // Ties go to red, which is tested first. In magenta (255, 0, 255) the sextant is −1,
            // so the hue wraps from −42.5 to 212.5 and rounds to 213.
            const double sextant = r == mx ? (g - b) / d : g == mx ? (b - r) / d + 2.0 : (r - g) / d + 4.0;
            h = (float) sextant * 42.5f;
            if (h < 0.0f)
                h += 255.0f;
            else if (h > 255.0f)
                h -= 255.0f;
        }
        hsl[0] = (int) (h + 0.5f);
        hsl[1] = (int) (s + 0.5f);
        hsl[2] = (int) (l + 0.5f);
    }

    // Runs check(a, b, c) over every byte triple on all cores; the count of mismatches.
    template <typename Check>
    int mismatchesOverAllTriples(const Check& check)
    {
        // Each index counts in a local and adds it once, so threads do not contend for the atomic
        // on each of the 16.7 million triples. check runs on several threads at once and must
        // allow that.
        std::atomic<int> mismatches { 0 };
        sx::forEachIndex(256, [&](int a) {
            int local = 0;
            for (int b = 0; b < 256; ++b)
                for (int c = 0; c < 256; ++c)
                    local += check(a, b, c) ? 0 : 1;
            mismatches += local;
        });
        return mismatches.load();
    }
}

TEST(HueSaturation, LookupConversionsMatchTheFormulasForEveryInput)
{
    // Atomic because the checks report from several threads. Both sweeps share it, so at most five
    // differences are printed, while the mismatch counts still cover every triple.
    std::atomic<int> reported { 0 };
    const auto report = [&](const char* what, int a, int b, int c) {
        if (reported++ < 5)
            ADD_FAILURE() << what << " differs at " << a << " " << b << " " << c;
    };
    EXPECT_EQ(formulas::mismatchesOverAllTriples([&](int r, int g, int b) {
                  int expected[3], h = r, s = g, l = b;
                  formulas::rgbToHsl(r, g, b, expected);
                  rgbToHsl255(h, s, l);
                  const bool same = h == expected[0] && s == expected[1] && l == expected[2];
                  if (! same)
                      report("RGB to HSL", r, g, b);
                  return same;
              }),
              0);
    EXPECT_EQ(formulas::mismatchesOverAllTriples([&](int h, int s, int l) {
                  int expected[3];
                  uint8_t rgb[3];
                  formulas::hslToRgb(h, s, l, expected);
                  hslToRgb255(h, s, l, rgb);
                  const bool same = rgb[0] == expected[0] && rgb[1] == expected[1] && rgb[2] == expected[2];
                  if (! same)
                      report("HSL to RGB", h, s, l);
                  return same;
              }),
              0);
}

// The reds the whole-image sweeps below take: 0, 17, … 255, each with every green and blue.
constexpr int redStride = 17;

TEST(HueSaturation, ImageMatchesThePixelVariantAcrossTheColours)
{
    // The image chooses each hue's ranges once; a pixel chooses them itself. Overlaps below
    // one step, around the thresholds and wide, with hue turns both ways across the circle, and
    // the saturation alone with and without neighbouring ranges blending.
    struct Setting { double hue0, hue3, saturation0, lightness5, overlap; };
    for (const Setting setting : { Setting { 0, 0, 100, 0, 0 }, Setting { 0, 0, -35, 0, 55 },
                                   Setting { 40, -170, -35, 60, 3 }, Setting { -90, 200, 50, -80, 55 },
                                   Setting { 180, 0, 0, 100, 100 } })
    {
        HueSaturationParams params;
        params.hue[0] = setting.hue0;
        params.hue[3] = setting.hue3;
        params.saturation[0] = setting.saturation0;
        params.lightness[5] = setting.lightness5;
        params.overlap = setting.overlap;
        // Every green and blue beside every 17th red: each hue many times over, at a sixteenth of
        // the cost of every colour (the per-pixel side is serial, and the checked build is slow).
        SxImageRgbaBytes source(256, 256), destination(256, 256);
        int mismatches = 0;
        for (int r = 0; r < 256; r += redStride)
        {
            // Green is the row and blue the column, so one picture holds all 65,536 pairs. Alpha
            // also takes every byte value, as 7 is odd.
            for (int i = 0; i < 256 * 256; ++i)
                source.setPixel(packed::make((uint8_t) (i * 7), (uint8_t) r, (uint8_t) (i >> 8), (uint8_t) i), i % 256,
                                i / 256);
            params.apply(source, destination);
            for (int i = 0; i < 256 * 256; ++i)
            {
                PackedColor p = source.getPixel(i % 256, i / 256);
                // The pixel side uses the tables that apply left in params, so apply has to run
                // first.
                params.applyToPixel(p);
                mismatches += p == destination.getPixel(i % 256, i / 256) ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0) << "overlap " << setting.overlap;
    }
}

TEST(HueSaturation, TwiceInOnePassEqualsTwoPassesAcrossTheColours)
{
    // Four reds a picture: a quarter of a million pixels, so the one pass looks its moves up
    // while the two single passes compute them.
    constexpr int redsPerPicture = 4, pixels = 256 * 256 * redsPerPicture;
    SxImageRgbaBytes source(256, 256 * redsPerPicture), twice(source.width, source.height),
        inOnePass(source.width, source.height);
    for (const auto& [first, second] : { std::pair { 1.0f, 0.5f }, std::pair { -0.4f, 0.9f } })
    {
        int mismatches = 0;
        for (int r = 0; r < 256; r += redStride * redsPerPicture)
        {
            for (int i = 0; i < pixels; ++i)
            {
                // i >> 16 numbers the blocks of 256 rows, 0 to 3. The last picture starts at red
                // 204 and ends at 204 + 3 × 17 = 255.
                const int red = std::min(255, r + redStride * (i >> 16));
                source.setPixel(packed::make((uint8_t) (i * 3), (uint8_t) red, (uint8_t) (i >> 8), (uint8_t) i), i % 256,
                                i / 256);
            }
            adjustSaturationColor(source, twice, first);
            adjustSaturationColor(twice, twice, second);
            adjustSaturationTwice(source, inOnePass, first, second);
            mismatches += testimages::samePixels(twice, inOnePass) ? 0 : 1;
            // In place too.
            adjustSaturationTwice(source, source, first, second);
            mismatches += testimages::samePixels(twice, source) ? 0 : 1;
        }
        EXPECT_EQ(mismatches, 0) << first << " then " << second;
    }
}
