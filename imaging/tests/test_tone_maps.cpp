/*
 * Checks colour blending, gradient maps, glow, dither, hue shifts, placed compositing and the
 * float range scan on small images. Most inputs are filled with one colour, so a single pixel read
 * back stands for the whole result and the expected value can be worked by hand. The functions
 * write into the image they are given, so each case builds a fresh one or keeps a copy to compare
 * with. Several tests pin down what must stay untouched: a refused palette, pixels outside a
 * placed image, a ramp without length.
 */
#include <gtest/gtest.h>
#include <vector>
#include "ImagingTestImages.h"
#include "SxFloatPlane.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPlacedCompositing.h"
#include "SxSystemRandom.h"
#include "SxToneMaps.h"

namespace
{
    using packed::make;

    SxImageRgbaBytes filled(int w, int h, PackedColor colour)
    {
        SxImageRgbaBytes image(w, h);
        image.fill(colour);
        return image;
    }

    SxImageAlphaByte filledMask(int w, int h, uint8_t value)
    {
        SxImageAlphaByte mask(w, h);
        // Fills w · h bytes in one run from the first, so the mask's rows must lie back to back
        // without padding.
        std::fill(mask.data, mask.data + (size_t) w * (size_t) h, value);
        return mask;
    }
}

TEST(BlendColorOverPixel, MatchesTheOverRuleAtTheEffectiveAlpha)
{
    struct Case
    {
        PackedColor pixel, colour;
        float opacity;
        PackedColor expected;
    };
    const Case cases[] = {
        // An opaque colour at full opacity replaces the pixel, alpha included.
        { make(90, 10, 20, 30), make(255, 200, 100, 50), 1.0f, make(255, 200, 100, 50) },
        // Onto a transparent pixel: the colour's own R, G, B at its alpha.
        { make(0, 10, 20, 30), make(128, 200, 100, 50), 1.0f, make(128, 200, 100, 50) },
        // Zero effective alpha changes nothing.
        { make(90, 10, 20, 30), make(255, 200, 100, 50), 0.0f, make(90, 10, 20, 30) },
        { make(90, 10, 20, 30), make(0, 200, 100, 50), 1.0f, make(90, 10, 20, 30) },
        // Half over opaque black: k = ((255 − 127) · 255 + 128) / 255 ≈ 128, alpha 255,
        // colour int(200 · 127 / 255).
        { make(255, 0, 0, 0), make(255, 200, 100, 50), 0.5f, make(255, 99, 49, 24) },
    };
    for (const Case& c : cases)
    {
        // The blend writes into its argument; working on a copy keeps the input for the failure
        // message.
        PackedColor pixel = c.pixel;
        blendColorOverPixel(pixel, c.colour, c.opacity);
        EXPECT_EQ(pixel, c.expected) << std::hex << c.pixel << " + " << c.colour << " @ " << c.opacity;
    }
}

TEST(GradientMapColor, BlackTakesTheFirstColourAndWhiteTheLastRampEntry)
{
    const std::vector<PackedColor> palette = { make(255, 0, 0, 255), make(255, 0, 255, 0), make(255, 255, 0, 0),
                                               make(255, 128, 128, 128), make(255, 255, 255, 255) };
    SxImageRgbaBytes black = filled(8, 8, make(255, 0, 0, 0));
    ASSERT_TRUE(gradientMapColor(black, palette));
    EXPECT_EQ(black.getPixel(3, 3), palette[0]);

    // Entry 251 is 62/63 of the way from the fourth colour to the fifth.
    SxImageRgbaBytes white = filled(8, 8, make(255, 255, 255, 255));
    ASSERT_TRUE(gradientMapColor(white, palette));
    // Four segments of 63 entries make 252, so white reads entry 251. Its value is 128 + 127 ·
    // 62/63 = 252.98, and the cast cuts it to 252.
    const int last = (int) (255.0f * (62.0f / 63.0f) + 128.0f * (1.0f - 62.0f / 63.0f));
    EXPECT_EQ(white.getPixel(3, 3), make(255, (uint8_t) last, (uint8_t) last, (uint8_t) last));
}

TEST(GradientMapColor, RefusesAPaletteOfFewerThanFiveColours)
{
    SxImageRgbaBytes image(4, 4);
    testimages::fillRandom(image, 3);
    const SxImageRgbaBytes before(image);
    // Two colours cannot fill the four segments of the ramp. The call has to refuse before it
    // writes, since a caller that gets false still owns the old picture.
    EXPECT_FALSE(gradientMapColor(image, { make(255, 0, 0, 0), make(255, 255, 255, 255) }));
    EXPECT_TRUE(testimages::samePixels(image, before));
}

TEST(BlendFourTonesByMask, PicksTheStopsByTheMask)
{
    const PackedColor first = make(255, 10, 10, 10), second = make(255, 80, 80, 80), third = make(255, 160, 160, 160),
                      fourth = make(255, 240, 240, 240);
    const SxImageRgbaBytes secondTone = filled(2, 2, second), thirdTone = filled(2, 2, third), fourthTone = filled(2, 2, fourth);
    struct Case
    {
        uint8_t mask;
        PackedColor expected;
    };
    // 64 is t ≈ 0.251: the third tone's weight stays below one alpha step.
    for (const Case c : { Case { 0, first }, Case { 64, second }, Case { 255, fourth } })
    {
        SxImageRgbaBytes image = filled(2, 2, first);
        // The tones go in from the fourth down to the second, while the image itself brings the
        // first. Swapping the outer two arguments would show at once: mask 255 would give 80
        // instead of 240.
        blendFourTonesByMask(image, fourthTone, thirdTone, secondTone, filledMask(2, 2, c.mask));
        EXPECT_EQ(image.getPixel(1, 1), c.expected) << "mask " << (int) c.mask;
    }
}

TEST(GlowFromHighlights, WeightAtThresholdAQuarter)
{
    struct Case
    {
        float brightness, weight;
    };
    // The weight climbs in a straight line from 0 at brightness 0.5 to 1 at 0.75 and is held at
    // both ends: (0.625 − 0.5) / 0.25 = 0.5.
    const Case cases[] = { { 1.0f, 1.0f }, { 0.75f, 1.0f }, { 0.625f, 0.5f }, { 0.5f, 0.0f }, { 0.2f, 0.0f } };
    for (const Case& c : cases)
        EXPECT_NEAR(highlightGlowWeight(c.brightness, 0.25f), c.weight, 1e-5f) << c.brightness;
}

TEST(GlowFromHighlights, DarkImagesDoNotGlowAndBrightOnesTakeTheColour)
{
    // 60 / 255 = 0.24 lies below the start of the climb at 0.5, so the weight is 0. Below, 230 /
    // 255 = 0.90 lies past 0.75, so the weight is 1 and the glow colour replaces the grey. Source
    // and destination are the same image in both calls.
    SxImageRgbaBytes dark = filled(16, 16, make(255, 60, 60, 60));
    glowFromHighlightsColor(dark, dark, make(255, 255, 0, 0), 0.25f, 4.0f, 1.0f);
    EXPECT_EQ(dark.getPixel(8, 8), make(255, 60, 60, 60));

    SxImageRgbaBytes bright = filled(16, 16, make(255, 230, 230, 230));
    glowFromHighlightsColor(bright, bright, make(255, 255, 0, 0), 0.25f, 4.0f, 1.0f);
    EXPECT_EQ(bright.getPixel(8, 8), make(255, 255, 0, 0));
}

TEST(DitheredRamp, EqualEndsLeaveTheMaskUnchanged)
{
    SxImageAlphaByte mask(5, 5);
    testimages::fillRandom(mask, 9);
    const SxImageAlphaByte before(mask);
    // A ramp from 40 to 40 has zero length, which a slope could not be divided by.
    ditheredRampAlpha(mask, 40, 40);
    EXPECT_TRUE(testimages::samePixels(mask, before));
}

TEST(DitheredRamp, RampsFromWhiteAtZeroToBlackAtTheRange)
{
    // Fixes the dither noise, so that the bounds below are met or missed alike on each run.
    setSystemRandomSeed(5);
    SxImageAlphaByte mask(3, 1);
    mask.data[0] = 0, mask.data[1] = 100, mask.data[2] = 200;
    ditheredRampAlpha(mask, 0, 100);
    EXPECT_GE(mask.data[0], 253); // 255 less at most 1.5 levels of dither
    EXPECT_LE(mask.data[1], 1);
    // 200 lies beyond the end of the range and must stay black rather than follow the slope below
    // zero.
    EXPECT_LE(mask.data[2], 1);
}

TEST(ShiftHue, IntoChangesTheSourceAndCopiesIt)
{
    SxImageRgbaBytes source = filled(3, 3, make(200, 255, 0, 0)), destination(3, 3);
    shiftHueInto(source, destination, 0.85f); // 85 steps: a third of the circle, red to green
    // The source is changed as well as the destination, so a caller who still needs the old
    // colours has to copy them first.
    EXPECT_EQ(source.getPixel(1, 1), destination.getPixel(1, 1));
    const PackedColor shifted = source.getPixel(1, 1);
    EXPECT_EQ(packed::alpha(shifted), 200);
    // Bounds instead of exact bytes leave room for rounding on the way through hue and back.
    EXPECT_GT(packed::green(shifted), 200);
    EXPECT_LT(packed::red(shifted), 10);
}

TEST(ShiftHue, PixelFormsMoveSaturationOrLightness)
{
    PackedColor pixel = make(255, 128, 128, 128);
    // A full step up in lightness ends at white whatever the starting grey.
    shiftHueLightnessPixel(pixel, 0.0f, 1.0f);
    EXPECT_EQ(pixel, make(255, 255, 255, 255));

    PackedColor grey = make(255, 100, 100, 100);
    // Grey has no saturation to lose, so even the full step down must return the same bytes.
    shiftHueSaturationPixel(grey, 0.0f, -1.0f);
    EXPECT_EQ(grey, make(255, 100, 100, 100));
}

TEST(CompositeImageAt, PartlyOutsideChangesOnlyThePixelsInside)
{
    SxImageRgbaBytes image = filled(6, 6, make(255, 0, 0, 0));
    const SxImageRgbaBytes placed = filled(4, 4, make(255, 255, 255, 255));
    // A 4 by 4 image at (−2, 3) spans columns −2 to 1 and rows 3 to 6. Inside the 6 by 6 target
    // that leaves columns 0 and 1 of rows 3 to 5, six pixels.
    compositeImageAt(image, placed, 4, 4, -2.0f, 3.0f);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const bool covered = x < 2 && y >= 3;
            EXPECT_EQ(image.getPixel(x, y), covered ? make(255, 255, 255, 255) : make(255, 0, 0, 0)) << x << "," << y;
        }
}

TEST(CompositeImageAt, ResamplesAPlacedImageOfAnotherSize)
{
    SxImageRgbaBytes image = filled(8, 8, make(255, 0, 0, 0));
    // The 2 by 2 image is stretched to 4 by 4 and covers 2 to 5 both ways, so (5, 5) is its last
    // pixel and (6, 6) the first one past it.
    compositeImageAt(image, filled(2, 2, make(255, 9, 9, 9)), 4, 4, 2.0f, 2.0f);
    EXPECT_EQ(image.getPixel(5, 5), make(255, 9, 9, 9));
    EXPECT_EQ(image.getPixel(6, 6), make(255, 0, 0, 0));
}

TEST(CompositeColorThroughMaskAt, ScalesTheColourAlphaByTheMask)
{
    SxImageRgbaBytes image = filled(4, 4, make(0, 0, 0, 0));
    // 255 · 128 / 255 = 128 becomes the alpha. The target is transparent, so the colour's own R, G
    // and B arrive undiluted.
    compositeColorThroughMaskAt(image, filledMask(4, 4, 128), make(255, 50, 60, 70), 4, 4, 0.0f, 0.0f);
    EXPECT_EQ(image.getPixel(2, 2), make(128, 50, 60, 70));
}

TEST(FindFloatRange, EmptyPlaneKeepsTheStartValues)
{
    // The start values are crossed, minimum above maximum, so that the first ordinary sample
    // replaces both. A caller can tell an empty plane by minimum > maximum.
    const FloatRange empty = findFloatRange(FloatPlane {});
    EXPECT_EQ(empty.minimum, 65535.0f);
    EXPECT_EQ(empty.maximum, -65535.0f);
    EXPECT_EQ(empty.scale, 1.0f);

    float values[] = { 3.0f, -2.5f, 7.25f, 0.0f };
    // The first sample is neither extreme, so a scan that stopped early or kept its first value
    // would fail.
    const FloatRange range = findFloatRange(FloatPlane(values, 2, 2));
    EXPECT_EQ(range.minimum, -2.5f);
    EXPECT_EQ(range.maximum, 7.25f);
}
