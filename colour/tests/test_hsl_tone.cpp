/*
 * Checks the HSL conversions and blends, and the tone operations built on byte levels: brightness
 * and contrast, channel mix, gamma, solarize and curve splines. Expected values come from
 * hand-worked tables or from a second route to the same result, such as the mask variant, the
 * single-pixel variant or a pixel-by-pixel turn. Pixels are held as four bytes in the order alpha,
 * red, green, blue, and the HSL form reuses the three colour bytes for H, L and S. Operations that
 * work in place overwrite their input, so those tests save a copy or compute the reference first.
 */
#include <gtest/gtest.h>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <random>
#include "SxHslPixel.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxToneAdjust.h"

namespace
{
    struct Hsl { int h, l, s; };

    Hsl hslOf(uint8_t r, uint8_t g, uint8_t b)
    {
        PackedColor p = packed::make(255, r, g, b);
        // Converts in place: afterwards the red byte holds H, the green L and the blue S, which is
        // why the colour accessors are used to read them.
        pixelRgbToHsl(p);
        return { packed::red(p), packed::green(p), packed::blue(p) }; // bytes H, L, S
    }

    void fillRandom(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) (random() & 0xff);
    }

    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        // The byte counts are compared first so that std::equal cannot read past the end of b.
        // Images of different shape but equal size, such as 8 × 2 and 4 × 4, are not told apart.
        return a.getNumBytes() == b.getNumBytes() && std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }

    // One row of the given levels as grey pixels, alpha 77.
    SxImageRgbaBytes greyRow(const std::vector<int>& levels)
    {
        SxImageRgbaBytes image((int) levels.size(), 1);
        for (size_t i = 0; i < levels.size(); ++i)
            image.setPixel(packed::make(77, (uint8_t) levels[i], (uint8_t) levels[i], (uint8_t) levels[i]), (int) i, 0);
        return image;
    }
}

TEST(HslPixel, Primaries)
{
    struct Case { uint8_t r, g, b; Hsl hsl; };
    // The hue circle is spread over a byte: green at a third is 85 and blue at two thirds is 170.
    // Lightness is the middle of the largest and smallest channel, (255 + 0) / 2 = 127.5,
    // truncated. A grey has neither hue nor saturation, so both are 0.
    for (const Case c : { Case { 255, 0, 0, { 0, 127, 255 } }, Case { 0, 0, 255, { 170, 127, 255 } },
                          Case { 0, 255, 0, { 85, 127, 255 } }, Case { 60, 60, 60, { 0, 60, 0 } } })
    {
        const Hsl hsl = hslOf(c.r, c.g, c.b);
        EXPECT_EQ(hsl.h, c.hsl.h) << (int) c.r << " " << (int) c.g << " " << (int) c.b;
        EXPECT_EQ(hsl.l, c.hsl.l);
        EXPECT_EQ(hsl.s, c.hsl.s);
    }
}

TEST(HslPixel, RoundTripLosesAtMostAFewLevels)
{
    // Steps of 15 include both ends, 0 and 255.
    for (int grey = 0; grey < 256; grey += 15)
    {
        PackedColor p = packed::make(9, (uint8_t) grey, (uint8_t) grey, (uint8_t) grey);
        pixelRgbToHsl(p);
        pixelHslToRgb(p);
        EXPECT_EQ(p, packed::make(9, (uint8_t) grey, (uint8_t) grey, (uint8_t) grey)) << "greys come back exactly";
    }

    SxImageRgbaBytes image(64, 64), original(64, 64);
    fillRandom(image, 4);
    // shiftHue changes the image in place, so the original has to be kept for the comparison.
    std::copy(image.data, image.data + image.getNumBytes(), original.data);
    shiftHue(image, 0.0f);
    int worst = 0;
    for (size_t i = 0; i < image.getNumBytes(); ++i)
        worst = std::max(worst, std::abs(image.data[i] - original.data[i]));
    EXPECT_LE(worst, 10);
    EXPECT_GT(worst, 0) << "amount 0 still passes every pixel through both conversions";
    for (size_t i = 0; i < image.getNumBytes(); i += 4)
        ASSERT_EQ(image.data[i], original.data[i]) << "alpha stays";
}

TEST(HslPixel, HueShiftWrapsTheCircle)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(packed::make(33, 0, 0, 255), 0, 0); // blue: H 170, L 127, S 255
    shiftHue(image, 1.0f);                              // 170 + 100 wraps to 14
    // An amount of 1 is 100 hue steps, and the circle has 256 of them: 270 − 256 = 14. The
    // expected pixel is written as H, L, S and then converted, so it carries the same rounding as
    // the shifted one.
    PackedColor expected = packed::make(33, 14, 127, 255);
    pixelHslToRgb(expected);
    EXPECT_EQ(image.getPixel(0, 0), expected);
}

// The table turn against the conversions in doubles: every colour for one amount, and a
// stride through them for turns back, none and past the circle (alpha varied on the way). The
// colours also go through the turn of runs, in runs of 1 … 700 pixels (parts of the run and
// runs that end inside one).
TEST(HslPixel, TheTableTurnGivesTheBytesOfTurningEachPixel)
{
    struct Case { float amount; int stride; };
    for (const Case c : { Case { 0.37f, 1 }, Case { 0.0f, 11 }, Case { -0.61f, 13 }, Case { 2.3f, 17 } })
    {
        // One turn is built per amount and then serves every colour tried with it.
        const SxHueTurn turn(c.amount);
        int mismatches = 0;
        std::vector<uint8_t> run;
        std::vector<uint8_t> expectedRun;
        size_t runLength = 1;
        // Stops after five mismatches, so that a wrong table does not report millions of failures.
        for (int rgb = 0; rgb < (1 << 24) && mismatches < 5; rgb += c.stride)
        {
            // Alpha is the low byte of rgb · 7, so it changes along with the colour and a turn
            // that touched it would show.
            uint8_t expected[4] = { (uint8_t) (rgb * 7), (uint8_t) (rgb >> 16), (uint8_t) (rgb >> 8), (uint8_t) rgb };
            uint8_t turned[4];
            std::memcpy(turned, expected, 4);
            // The run has to take the unturned pixel, so this comes before shiftPixelHue
            // overwrites expected.
            run.insert(run.end(), expected, expected + 4);
            shiftPixelHue(expected, c.amount);
            turn.apply(turned);
            expectedRun.insert(expectedRun.end(), expected, expected + 4);
            if (std::memcmp(expected, turned, 4) != 0)
            {
                ++mismatches;
                ADD_FAILURE() << "amount " << c.amount << ", colour " << std::hex << rgb;
            }
            // The second condition also flushes the last run when the colours end before it is
            // full; otherwise its pixels would go unchecked.
            if (run.size() == 4 * runLength || rgb + c.stride >= (1 << 24))
            {
                turn.applyToRun(run.data(), (int) (run.size() / 4));
                if (run != expectedRun)
                {
                    ++mismatches;
                    ADD_FAILURE() << "amount " << c.amount << ", the run of " << run.size() / 4 << " ending at "
                                  << std::hex << rgb;
                }
                run.clear();
                expectedRun.clear();
                // Lengths go 1, 38, 75 and so on up to 704, which is followed by 704 % 700 + 37 =
                // 41, so the runs end at many different offsets.
                runLength = runLength % 700 + 37;
            }
        }
    }
}

TEST(HslPixel, LightnessOfAPackedPixel)
{
    // The mean of the largest and smallest channel, not of all three, which would give 85 for pure
    // red. In the next case (10 + 31) / 2 = 20.5 truncates to 20.
    EXPECT_EQ(pixelLightness(packed::make(0, 255, 0, 0)), 127);
    EXPECT_EQ(pixelLightness(packed::make(0, 10, 20, 31)), 20);
}

TEST(HslBlends, LightnessComesFromTheTop)
{
    SxImageRgbaBytes base(1, 1), top(1, 1), destination(1, 1);
    base.setPixel(packed::make(255, 255, 0, 0), 0, 0);     // red
    top.setPixel(packed::make(255, 200, 200, 200), 0, 0);  // light grey
    destination.setPixel(packed::make(255, 0, 0, 255), 0, 0);

    blendLightnessByTopAlpha(destination, base, top);
    const PackedColor light = destination.getPixel(0, 0);
    EXPECT_NEAR(pixelLightness(light), 200, 1) << "lightness of the top, up to truncation";
    EXPECT_GT(packed::red(light), packed::green(light)) << "hue of the base";

    // This blend takes saturation as well as lightness from the top. The top is grey, so no trace
    // of the base's red may remain.
    blendSaturationLightness(destination, base, top);
    const PackedColor grey = destination.getPixel(0, 0);
    EXPECT_EQ(packed::red(grey), packed::green(grey)) << "saturation of the top: none";

    top.setPixel(packed::make(0, 200, 200, 200), 0, 0);
    // Restored to blue because the blend before left a grey here, and the check below needs a
    // value that only an untouched destination can have.
    destination.setPixel(packed::make(255, 0, 0, 255), 0, 0);
    blendSaturationLightness(destination, base, top);
    EXPECT_EQ(destination.getPixel(0, 0), packed::make(255, 0, 0, 255)) << "a clear top leaves the destination";
}

//==============================================================================
TEST(BrightnessContrast, ContrastTables)
{
    // The expected bytes follow a power curve mirrored about the middle. For the lower half, x =
    // level / 255 becomes 0.5 · (2x)^e, with e = 1 / (1 − c) for positive contrast and 1 + c for
    // negative, and the result is truncated to a byte. At c = 0.5 level 64 gives 0.5 · 0.502² ·
    // 255 = 32.1, so 32; at −0.5 it gives 90. The upper half applies the same curve to 1 − x.
    const std::vector<int> levels = { 0, 16, 64, 127, 128, 160, 200, 255 };
    struct Case { float contrast; std::vector<int> expected; };
    const Case cases[] = {
        { 0.0f, levels },
        { 0.5f, { 0, 2, 32, 126, 128, 184, 231, 255 } },
        { -0.5f, { 0, 45, 90, 127, 127, 144, 171, 255 } },
        { 0.99f, { 0, 0, 0, 86, 168, 254, 255, 255 } },
        { 1.0f, { 0, 0, 0, 86, 168, 254, 255, 255 } },  // limited to 0.99
        { 7.0f, { 0, 0, 0, 86, 168, 254, 255, 255 } },
    };
    for (const auto& c : cases)
    {
        const SxImageRgbaBytes source = greyRow(levels);
        SxImageRgbaBytes destination((int) levels.size(), 1);
        adjustBrightnessContrast(destination, source, 0.0f, c.contrast);

        // The mask holds the same levels as the colour row, so both variants must agree with one
        // table.
        SxImageAlphaByte mask((int) levels.size(), 1), maskOut((int) levels.size(), 1);
        for (size_t i = 0; i < levels.size(); ++i)
            mask.data[i] = (uint8_t) levels[i];
        adjustBrightnessContrastAlpha(maskOut, mask, 0.0f, c.contrast);

        for (size_t i = 0; i < levels.size(); ++i)
        {
            const PackedColor p = destination.getPixel((int) i, 0);
            EXPECT_EQ(packed::red(p), c.expected[i]) << "c " << c.contrast << " level " << levels[i];
            EXPECT_EQ(packed::blue(p), c.expected[i]);
            EXPECT_EQ(packed::alpha(p), 77);
            EXPECT_EQ(maskOut.data[i], c.expected[i]) << "mask, c " << c.contrast << " level " << levels[i];
        }
    }
}

TEST(BrightnessContrast, NegativeLimitAndCopy)
{
    SxImageRgbaBytes source(16, 16), limited(16, 16), reference(16, 16);
    fillRandom(source, 12);
    // Without a limit, −3 would make the exponent 1 + c negative; −1 would already make it zero
    // and flatten each half.
    adjustBrightnessContrast(limited, source, 0.0f, -3.0f);
    adjustBrightnessContrast(reference, source, 0.0f, -0.99f);
    EXPECT_TRUE(samePixels(limited, reference));

    // Reuses the image from above, so equality also shows that a neutral setting writes every
    // byte, alpha included, and does not leave the old result standing.
    adjustBrightnessContrast(limited, source, 0.0f, 0.0f);
    EXPECT_TRUE(samePixels(limited, source));
}

TEST(BrightnessContrast, BrightnessSaturatesAtTheEnds)
{
    const SxImageRgbaBytes source = greyRow({ 0, 100, 255 });
    SxImageRgbaBytes destination(3, 1);
    // Far out of range on purpose: even level 0 must reach 255 here, and level 255 must reach 0
    // with the opposite sign.
    adjustBrightnessContrast(destination, source, 3.0f, 0.0f);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(packed::red(destination.getPixel(x, 0)), 255) << "no byte wraps round";
    adjustBrightnessContrast(destination, source, -3.0f, 0.0f);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(packed::red(destination.getPixel(x, 0)), 0);
    // A negative amount scales towards black: 100 · (1 − 0.5) = 50.
    adjustBrightnessContrast(destination, source, -0.5f, 0.0f);
    EXPECT_EQ(packed::red(destination.getPixel(1, 0)), 50);
    // The percent variant raises 100 by 30 per cent of itself, giving 130, whereas
    // brightnessContrastValue moves a value by a share of its distance to one.
    adjustBrightnessContrastPercent(destination, source, 0.3f, 0.0f);
    EXPECT_EQ(packed::red(destination.getPixel(1, 0)), 130);
}

TEST(BrightnessContrast, RegionIsClippedToTheSource)
{
    SxImageRgbaBytes source(8, 8), destination(8, 8);
    fillRandom(source, 2);
    // Reaches far past the right edge, so the work has to be cut to the 8 columns that exist.
    const SxRectF region(2.0f, 3.0f, 100.0f, 5.0f);
    adjustBrightnessContrast(destination, source, 0.4f, 0.0f, &region);
    EXPECT_EQ(destination.getPixel(1, 3), 0u) << "outside the region";
    EXPECT_EQ(destination.getPixel(2, 2), 0u);
    // Brightening lifts even a black channel off zero, so a pixel inside the region cannot read 0
    // by chance.
    EXPECT_NE(destination.getPixel(7, 5), 0u);
}

TEST(BrightnessContrast, PixelCacheBuildsOncePerSetting)
{
    PackedColor p = packed::make(1, 2, 3, 4);
    // The counter keeps running across calls, so only differences mean anything. The first call
    // below has to build, which holds as long as the cache does not already have 0.25 and 0.5 in
    // it.
    const int before = pixelToneTableBuildCount();
    adjustPixelBrightnessContrast(p, 0.25f, 0.5f);
    adjustPixelBrightnessContrast(p, 0.25f, 0.5f);
    EXPECT_EQ(pixelToneTableBuildCount(), before + 1);

    SxImageRgbaBytes source(16, 16), first(16, 16), second(16, 16);
    fillRandom(source, 30);
    // The whole-image results serve as the reference for the single-pixel calls. They do not add
    // to the build count, or the total at the end would not come out.
    adjustBrightnessContrast(first, source, 0.25f, 0.5f);
    adjustBrightnessContrast(second, source, -0.4f, -0.3f);
    for (int i = 0; i < 256; ++i)
    {
        PackedColor a = source.getPixel(i % 16, i / 16), b = a;
        adjustPixelBrightnessContrast(a, 0.25f, 0.5f);
        adjustPixelBrightnessContrast(b, -0.4f, -0.3f);
        ASSERT_EQ(a, first.getPixel(i % 16, i / 16)) << i;
        ASSERT_EQ(b, second.getPixel(i % 16, i / 16)) << i;
    }
    // The cache holds one setting. The very first call of the loop still finds its setting there,
    // so the loop builds 2 · 256 − 1 = 511 times; with the one build before it that makes 512.
    EXPECT_EQ(pixelToneTableBuildCount(), before + 2 * 256) << "alternating settings rebuild every time";

    // The same step as in the contrast table: level 16 at contrast 0.5 gives 2.
    uint8_t v = 16;
    adjustByteBrightnessContrast(v, 0.0f, 0.5f);
    EXPECT_EQ(v, 2);
}

TEST(BrightnessContrast, FloatCurve)
{
    EXPECT_FLOAT_EQ(brightnessContrastValue(0.3f, 0.0f, 0.0f), 0.3f);
    // Positive brightness closes half of the gap to one, 0.4 + 0.5 · 0.6 = 0.7; negative
    // brightness takes the same share off the value, 0.4 · 0.5 = 0.2.
    EXPECT_FLOAT_EQ(brightnessContrastValue(0.4f, 0.5f, 0.0f), 0.7f);
    EXPECT_FLOAT_EQ(brightnessContrastValue(0.4f, -0.5f, 0.0f), 0.2f);
    // The float result keeps the fraction that the byte table drops when it stores 231.
    EXPECT_NEAR(brightnessContrastValue(200.0f / 255.0f, 0.0f, 0.5f) * 255.0f, 231.3f, 0.1f);
    EXPECT_NEAR(brightnessContrastValue(0.25f, 0.0f, 1.0f), 0.0f, 1e-6f) << "c = 1 is a threshold";
    EXPECT_NEAR(brightnessContrastValue(0.25f, 0.0f, -0.5f), 0.5f * std::pow(0.5f, 0.5f), 1e-6f);
}

TEST(ToneOperations, ChannelMixGammaSolarize)
{
    SxImageRgbaBytes source(4, 4), destination(4, 4);
    fillRandom(source, 41);
    channelMixToGray(destination, source, 0.33f, 0.34f, 0.33f, 0.0f);
    EXPECT_TRUE(samePixels(destination, source)) << "amount 0 keeps the colour";

    channelMixToGray(destination, source, 0.33f, 0.34f, 0.33f, 1.0f);
    SxImageAlphaByte grey(4, 4);
    channelMixToAlpha(grey, source, 0.33f, 0.34f, 0.33f);
    for (int i = 0; i < 16; ++i)
    {
        const PackedColor p = destination.getPixel(i % 4, i / 4);
        ASSERT_EQ(packed::red(p), packed::green(p));
        ASSERT_EQ(packed::red(p), grey.data[i]);
    }

    SxImageRgbaBytes image = greyRow({ 0, 64, 128, 255 });
    applyGamma(image, 2.0f);
    // (128 / 255)² · 255 = 64.25 truncates to 64, while the ends of the range stay fixed.
    EXPECT_EQ(packed::red(image.getPixel(2, 0)), 64);
    EXPECT_EQ(packed::red(image.getPixel(3, 0)), 255);

    const SxImageRgbaBytes levels = greyRow({ 100, 127, 128, 250 });
    SxImageRgbaBytes solarized(4, 1);
    solarize(solarized, levels);
    // Levels up to 127 are kept and those above are inverted: 128 becomes 255 − 128 = 127 and 250
    // becomes 5.
    const int expected[] = { 100, 127, 127, 5 };
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(packed::red(solarized.getPixel(x, 0)), expected[x]);
}

TEST(ToneCurves, SplineSecondDerivatives)
{
    // One point makes no segment, so the result is empty; two points make a straight line with
    // zero curvature at both ends.
    EXPECT_TRUE(splineSecondDerivatives({ { 0.5f, 0.5f } }).empty());
    EXPECT_EQ(splineSecondDerivatives({ { 0.0f, 0.0f }, { 1.0f, 1.0f } }), (std::vector<float> { 0.0f, 0.0f }));

    const auto peak = splineSecondDerivatives({ { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 0.0f } });
    ASSERT_EQ(peak.size(), 3u);
    EXPECT_FLOAT_EQ(peak[0], 0.0f);
    // The ends are fixed at zero, so only the middle is solved for. The slope changes from 2 to −2
    // and both spans are 0.5, which gives 6 · (−2 − 2) / (2 · (0.5 + 0.5)) = −12.
    EXPECT_FLOAT_EQ(peak[1], -12.0f);
    EXPECT_FLOAT_EQ(peak[2], 0.0f);

    // Uneven spacing on purpose, since a solver that ignored the span widths would find curvature
    // here.
    const auto line = splineSecondDerivatives({ { 0.0f, 0.0f }, { 0.2f, 0.2f }, { 0.7f, 0.7f }, { 1.0f, 1.0f } });
    for (const float q : line)
        EXPECT_NEAR(q, 0.0f, 1e-5f) << "a straight line has no curvature";
}

// A part mix moves each colour byte towards the pixel's grey and keeps the alpha; outside a
// smaller source the pixels mix from zero.
TEST(ToneOperations, APartChannelMixMovesEachByteTowardsTheGrey)
{
    const auto mixed = [](int v, int g, float amount) {
        // The grey is weighted by 1 − keep and not by amount, because the two can differ in the
        // last float bit and so change a truncated byte. Example: 200 towards grey 100 at 0.75 is
        // 200 · 0.25 + 100 · 0.75 = 125.
        const float keep = 1.0f - amount, value = (float) v * keep + (float) g * (1.0f - keep);
        return value >= 255.0f ? 255 : (int) value;
    };
    for (float amount : { 0.3f, 0.75f, 0.9375f })
        for (bool inPlace : { false, true })
        {
            SxImageRgbaBytes source(29, 17), destination(29, 17);
            fillRandom(source, 19);
            SxImageAlphaByte grey(29, 17);
            // The grey and the copy below must be taken before the mix, which overwrites the
            // source when it runs in place.
            channelMixToAlpha(grey, source, 0.25f, 0.5f, 0.25f);
            SxImageRgbaBytes original(29, 17);
            std::memcpy(original.data, source.data, 29 * 17 * 4);
            SxImageRgbaBytes& out = inPlace ? source : destination;
            channelMixToGray(out, source, 0.25f, 0.5f, 0.25f, amount);
            for (int i = 0; i < 29 * 17; ++i)
            {
                const PackedColor p = out.getPixel(i % 29, i / 29), o = original.getPixel(i % 29, i / 29);
                ASSERT_EQ(packed::alpha(p), packed::alpha(o)) << amount;
                ASSERT_EQ(packed::red(p), mixed(packed::red(o), grey.data[i], amount)) << amount;
                ASSERT_EQ(packed::green(p), mixed(packed::green(o), grey.data[i], amount)) << amount;
                ASSERT_EQ(packed::blue(p), mixed(packed::blue(o), grey.data[i], amount)) << amount;
            }
        }
    SxImageRgbaBytes small(3, 2), large(5, 4);
    fillRandom(small, 23);
    fillRandom(large, 29);
    channelMixToGray(large, small, 0.25f, 0.5f, 0.25f, 0.5f);
    // large was filled with noise, so a 0 here means that pixel was written, alpha included, and
    // not skipped.
    EXPECT_EQ(large.getPixel(4, 3), 0u) << "outside the source the mix starts from zero";
}

TEST(ToneOperations, AFullChannelMixIsTheGreyOfTheWeightsWithTheAlphaKept)
{
    // Weights of any sign and size, in place and from another image: each channel the grey the
    // mask variant computes, the alpha untouched.
    struct Weights { float r, g, b; };
    // Each set adds up to 1, but single weights are negative or above 1, so a sum can leave the
    // byte range: 1.7 · 255 for pure red is 433.5.
    for (const Weights& w : { Weights { 0.2f, 0.2f, 0.6f }, Weights { -0.45f, 0.9f, 0.55f }, Weights { 1.7f, -0.3f, -0.4f } })
        for (bool inPlace : { false, true })
        {
            SxImageRgbaBytes source(37, 23), destination(37, 23);
            fillRandom(source, 7);
            SxImageAlphaByte grey(37, 23);
            // The grey is not worked out by hand here: the mask variant is the reference, so the
            // two functions have to be changed together.
            channelMixToAlpha(grey, source, w.r, w.g, w.b);
            SxImageRgbaBytes original(37, 23);
            std::memcpy(original.data, source.data, 37 * 23 * 4);
            SxImageRgbaBytes& out = inPlace ? source : destination;
            channelMixToGray(out, source, w.r, w.g, w.b, 1.0f);
            for (int i = 0; i < 37 * 23; ++i)
            {
                const PackedColor p = out.getPixel(i % 37, i / 37);
                ASSERT_EQ(packed::red(p), grey.data[i]) << w.r << (inPlace ? " in place" : "");
                ASSERT_EQ(packed::green(p), grey.data[i]);
                ASSERT_EQ(packed::blue(p), grey.data[i]);
                // Compared with the saved copy, because in place the source has already been
                // overwritten.
                ASSERT_EQ(packed::alpha(p), packed::alpha(original.getPixel(i % 37, i / 37)));
            }
        }
}
