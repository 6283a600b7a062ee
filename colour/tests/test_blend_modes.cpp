/*
 * Pins down the pixel arithmetic of the layer blend modes and of the blends that work directly on
 * an image or pixel. Fixed pixel pairs are compared with a table of worked values, while random
 * images check rules that hold between results, such as a transparent top changing nothing or one
 * combined walk equalling two passes. blendOnePixel and the table tie the two together: the mask
 * and single-pixel tests expect the same Overlay numbers. Comparisons are exact, so a change in
 * rounding or truncation fails them.
 */
#include <gtest/gtest.h>
#include <array>
#include <random>
#include "SxBlendModes.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

namespace
{
    // Alpha comes first. The casts keep the low eight bits, so arguments must lie in 0 … 255.
    constexpr PackedColor argb(int a, int r, int g, int b)
    {
        return packed::make((uint8_t) a, (uint8_t) r, (uint8_t) g, (uint8_t) b);
    }

    // Tests compare these strings instead of the packed numbers so that a failure prints the four
    // channels.
    std::string describe(PackedColor c)
    {
        return "(" + std::to_string(packed::alpha(c)) + ", " + std::to_string(packed::red(c)) + ", "
             + std::to_string(packed::green(c)) + ", " + std::to_string(packed::blue(c)) + ")";
    }

    const char* nameOf(CompositeMode mode) { return getCompositeModeName(mode); }

    void fillRandom(SxImageRgbaBytes& image, unsigned seed, int alphaLow = 0, int alphaHigh = 255)
    {
        // The seed repeats the images from run to run, but the distributions may give other
        // numbers with another standard library. Expected values must therefore be computed from
        // the image, not written down.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> byte(0, 255), alpha(alphaLow, alphaHigh);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.setPixel(argb(alpha(random), byte(random), byte(random), byte(random)), x, y);
    }

    // Walks the size of the source, so the target must be at least as large.
    void copyPixels(SxImageRgbaBytes& to, const SxImageRgbaBytes& from)
    {
        for (int y = 0; y < from.height; ++y)
            for (int x = 0; x < from.width; ++x)
                to.setPixel(from.getPixel(x, y), x, y);
    }

    // The mode applied the way the layer stack does it: destination = base.
    PackedColor blendOnePixel(CompositeMode mode, PackedColor base, PackedColor top)
    {
        SxImageRgbaBytes baseImage(1, 1), topImage(1, 1);
        baseImage.setPixel(base, 0, 0);
        topImage.setPixel(top, 0, 0);
        // The base is also the destination, so a mode has to read a pixel before writing it, and a
        // pixel it skips keeps the base.
        blendWithCompositeMode(mode, baseImage, baseImage, topImage);
        return baseImage.getPixel(0, 0);
    }

    std::array<CompositeMode, compositeModeCount> allModes()
    {
        std::array<CompositeMode, compositeModeCount> modes {};
        // Relies on the enumerators running from 0 without gaps.
        for (int i = 0; i < compositeModeCount; ++i)
            modes[(size_t) i] = (CompositeMode) i;
        return modes;
    }

    // The pixel pairs of the mode table: opaque over opaque, half-transparent over
    // half-transparent, a partly transparent top over an opaque base, and white on white.
    const std::array<std::pair<PackedColor, PackedColor>, 4> pixelPairs { {
        { argb(255, 200, 100, 30), argb(255, 60, 128, 250) },
        { argb(128, 200, 100, 30), argb(100, 60, 128, 250) },
        { argb(255, 90, 170, 255), argb(200, 0, 200, 127) },
        { argb(255, 255, 255, 255), argb(255, 255, 255, 255) },
    } };

    // expected[i] is the result for pixelPairs[i], so the two lists must keep the same order.
    struct ModeRow
    {
        CompositeMode mode;
        std::array<PackedColor, 4> expected;
    };

    // Each mode's arithmetic worked by hand from its blend value, the base-alpha mix and the
    // over rule. Multiply divides by 256, so white on white gives 254.
    const ModeRow modeTable[] = {
        { CompositeMode::normal, { argb(255, 60, 128, 250), argb(178, 121, 115, 153), argb(255, 19, 193, 154), argb(255, 255, 255, 255) } },
        { CompositeMode::darken, { argb(255, 60, 100, 30), argb(178, 121, 107, 91), argb(255, 19, 170, 154), argb(255, 255, 255, 255) } },
        { CompositeMode::multiply, { argb(255, 46, 50, 29), argb(178, 116, 93, 91), argb(255, 19, 140, 153), argb(255, 254, 254, 254) } },
        { CompositeMode::colorBurn, { argb(255, 21, 0, 25), argb(178, 110, 79, 90), argb(255, 19, 151, 255), argb(255, 255, 255, 255) } },
        { CompositeMode::lighten, { argb(255, 200, 128, 250), argb(128, 200, 110, 116), argb(255, 90, 193, 255), argb(255, 255, 255, 255) } },
        { CompositeMode::screen, { argb(255, 212, 177, 250), argb(178, 164, 129, 153), argb(255, 90, 221, 255), argb(255, 255, 255, 255) } },
        { CompositeMode::colorDodge, { argb(255, 255, 200, 255), argb(178, 175, 135, 154), argb(255, 90, 236, 255), argb(255, 255, 255, 255) } },
        { CompositeMode::overlay, { argb(255, 171, 100, 58), argb(178, 152, 107, 99), argb(255, 19, 208, 255), argb(255, 255, 255, 255) } },
        { CompositeMode::softLight, { argb(255, 177, 100, 56), argb(178, 153, 107, 98), argb(255, 44, 195, 255), argb(255, 255, 255, 255) } },
        { CompositeMode::hardLight, { argb(255, 94, 101, 247), argb(178, 130, 107, 152), argb(255, 19, 208, 254), argb(255, 255, 255, 255) } },
        { CompositeMode::vividLight, { argb(255, 138, 100, 255), argb(178, 143, 107, 154), argb(255, 19, 236, 255), argb(255, 255, 255, 255) } },
        { CompositeMode::linearLight, { argb(255, 180, 111, 250), argb(178, 124, 91, 110), argb(255, 19, 179, 211), argb(255, 255, 255, 255) } },
    };
}

TEST(BlendModes, EveryModeGivesItsTableValues)
{
    // Catches a mode added to the list without a row here.
    ASSERT_EQ(std::size(modeTable), (size_t) compositeModeCount);
    for (const ModeRow& row : modeTable)
        for (size_t i = 0; i < pixelPairs.size(); ++i)
        {
            // Two entries traced: Multiply on the first pair has red 200 · 60 / 256 = 46.9, cut to
            // 46. Normal on the second has alpha 100 + 128 − 100 · 128 / 255 ≈ 178, and red (60 ·
            // 100 + 200 · 128 · 155 / 255) / 177.8 ≈ 121.
            const PackedColor got = blendOnePixel(row.mode, pixelPairs[i].first, pixelPairs[i].second);
            EXPECT_EQ(describe(got), describe(row.expected[i])) << nameOf(row.mode) << ", pair " << i;
        }
}

TEST(BlendModes, ModeNamesFollowTheModeList)
{
    const char* expected[] = { "Normal", "Darken", "Multiply", "Color Burn", "Lighten", "Screen", "Color Dodge",
                               "Overlay", "Soft Light", "Hard Light", "Vivid Light", "Linear Light" };
    for (CompositeMode mode : allModes())
        EXPECT_STREQ(getCompositeModeName(mode), expected[(int) mode]);
    // 12 is one past the last mode, so the lookup must also answer for a value outside the list.
    EXPECT_STREQ(getCompositeModeName((CompositeMode) 12), "");
}

TEST(BlendModes, TransparentTopLeavesTheBaseInEveryMode)
{
    SxImageRgbaBytes base(9, 7), top(9, 7);
    fillRandom(base, 1);
    // Alpha is 0 throughout but the colours are random, so a mode that lets the top's colour
    // through without its alpha is caught.
    fillRandom(top, 2, 0, 0);
    for (CompositeMode mode : allModes())
    {
        SxImageRgbaBytes destination(9, 7);
        copyPixels(destination, base);
        blendWithCompositeMode(mode, destination, destination, top);
        for (int y = 0; y < base.height; ++y)
            for (int x = 0; x < base.width; ++x)
                ASSERT_EQ(describe(destination.getPixel(x, y)), describe(base.getPixel(x, y)))
                    << nameOf(mode) << " at " << x << ", " << y;
    }
}

TEST(BlendModes, OpaqueTopGivesAnOpaquePixelInEveryCompositingMode)
{
    SxImageRgbaBytes base(9, 7), top(9, 7);
    fillRandom(base, 3);
    fillRandom(top, 4, 255, 255);
    for (CompositeMode mode : allModes())
    {
        if (mode == CompositeMode::lighten) // mixes by the top alpha and keeps the destination's alpha
            continue;
        // A fresh destination, separate from the base, means the mode has to write the alpha of
        // all pixels itself. The base alphas are random, yet an opaque top must bring the result
        // to 255.
        SxImageRgbaBytes destination(9, 7);
        blendWithCompositeMode(mode, destination, base, top);
        for (int y = 0; y < base.height; ++y)
            for (int x = 0; x < base.width; ++x)
                ASSERT_EQ(packed::alpha(destination.getPixel(x, y)), 255) << nameOf(mode);
    }
}

TEST(BlendModes, OverATransparentBaseTheTopColourPasses)
{
    // Where the base is transparent the blend value plays no part: alpha tA and each colour
    // trunc(t · tA · k) with k = 1 / tA in float, which is t or (for some alphas) t − 1.
    SxImageRgbaBytes base(16, 16), top(16, 16);
    fillRandom(base, 5, 0, 0);
    fillRandom(top, 6, 1, 255);
    // Fixes one pixel where the truncation shows. In single precision 1 / 41 rounds slightly down:
    // 200 and 100 still come back whole, but 7 · 41 · k lands just under 7 and becomes 6.
    top.setPixel(argb(41, 200, 100, 7), 0, 0);
    for (CompositeMode mode : allModes())
    {
        if (mode == CompositeMode::lighten)
            continue;
        SxImageRgbaBytes destination(16, 16);
        blendWithCompositeMode(mode, destination, base, top);
        for (int y = 0; y < top.height; ++y)
            for (int x = 0; x < top.width; ++x)
            {
                const PackedColor t = top.getPixel(x, y);
                const int tA = packed::alpha(t);
                const float k = (float) (1.0 / tA);
                // Has to follow the blend's own float steps, since a rounded or double-precision
                // version would miss the t − 1 cases. tA is at least 1 here, so the division is
                // defined; an opaque top passes its colour unchanged.
                const auto passed = [&](int c) { return tA == 255 ? c : (int) ((float) (c * tA) * k); };
                ASSERT_EQ(describe(destination.getPixel(x, y)),
                          describe(argb(tA, passed(packed::red(t)), passed(packed::green(t)), passed(packed::blue(t)))))
                    << nameOf(mode) << " at " << x << ", " << y;
            }
    }
}

TEST(BlendModes, RegionLimitedModesLeaveThePixelsOutsideAlone)
{
    SxImageRgbaBytes base(8, 6), top(8, 6);
    fillRandom(base, 7, 255, 255);
    fillRandom(top, 8, 128, 255);
    const SxRectF region(2.0f, 1.0f, 5.0f, 3.5f); // columns 2 … 5, rows 1 … 3

    for (CompositeMode mode : { CompositeMode::multiply, CompositeMode::overlay, CompositeMode::softLight })
    {
        SxImageRgbaBytes whole(8, 6), limited(8, 6);
        copyPixels(limited, base);
        blendWithCompositeMode(mode, whole, base, top);
        // Here the destination is the base as well, so an untouched pixel shows the base. Pixels
        // inside the region must match the unrestricted run, with column 5 still counted as
        // inside.
        blendWithCompositeMode(mode, limited, limited, top, &region);
        for (int y = 0; y < base.height; ++y)
            for (int x = 0; x < base.width; ++x)
            {
                const bool inside = x >= 2 && x <= 5 && y >= 1 && y <= 3;
                const PackedColor expected = inside ? whole.getPixel(x, y) : base.getPixel(x, y);
                ASSERT_EQ(describe(limited.getPixel(x, y)), describe(expected)) << nameOf(mode) << " at " << x << ", " << y;
            }
    }
}

TEST(BlendModes, OverlayStretchesATopOfAnotherSize)
{
    SxImageRgbaBytes base(5, 3), top(2, 2);
    fillRandom(base, 9, 255, 255);
    fillRandom(top, 10, 255, 255);
    SxImageRgbaBytes destination(5, 3);
    blendOverlay(destination, base, top);
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x)
        {
            // Integer division picks the source pixel: columns 0 … 2 read top column 0 and 3 … 4
            // read column 1; rows 0 … 1 read row 0 and row 2 reads row 1. Nothing is interpolated
            // between them.
            const PackedColor sampled = top.getPixel(x * 2 / 5, y * 2 / 3);
            EXPECT_EQ(describe(destination.getPixel(x, y)),
                      describe(blendOnePixel(CompositeMode::overlay, base.getPixel(x, y), sampled)))
                << x << ", " << y;
        }
}

TEST(BlendModes, SizeMismatchesStayInsideTheImages)
{
    // A smaller top counts as transparent outside itself (except for the stretched Overlay);
    // a smaller destination receives only the pixels it has.
    SxImageRgbaBytes base(6, 5), smallTop(3, 2), fullTop(6, 5);
    fillRandom(base, 11);
    fillRandom(smallTop, 12, 1, 255);
    fillRandom(fullTop, 13, 1, 255);
    for (CompositeMode mode : allModes())
    {
        SxImageRgbaBytes destination(6, 5);
        copyPixels(destination, base);
        blendWithCompositeMode(mode, destination, destination, smallTop);
        // Overlay is run with the small top too, but its result is not compared, because the
        // stretched top covers the whole base.
        for (int y = 0; y < base.height && mode != CompositeMode::overlay; ++y)
            for (int x = 0; x < base.width; ++x)
            {
                if (x < 3 && y < 2)
                    continue; // inside the small top
                ASSERT_EQ(describe(destination.getPixel(x, y)), describe(base.getPixel(x, y))) << nameOf(mode);
            }

        SxImageRgbaBytes wholeResult(6, 5), smallDestination(2, 2);
        blendWithCompositeMode(mode, wholeResult, base, fullTop);
        // The large result serves as reference for the top left 2 × 2 pixels. Both destinations
        // must start alike, since Lighten keeps the alpha it finds there.
        blendWithCompositeMode(mode, smallDestination, base, fullTop);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                ASSERT_EQ(describe(smallDestination.getPixel(x, y)), describe(wholeResult.getPixel(x, y))) << nameOf(mode);
    }
}

// Top 64 burns with 255 − (255 − b) · 255 / 128: 220 gives 185, 128 gives 1, and 40 falls below
// zero and is clamped. Top 192 dodges with b · 255 / 126: 40 gives 80, while 128 and 220 pass 255
// and are clamped.
TEST(BlendModes, VividLightBurnsBelowMidGreyAndDodgesAbove)
{
    const PackedColor base = argb(255, 40, 128, 220);
    // A mid-grey top keeps the base (up to the byte rounding of 255 / 254).
    EXPECT_EQ(describe(blendOnePixel(CompositeMode::vividLight, base, argb(255, 128, 128, 128))), describe(argb(255, 40, 128, 220)));
    // The poles follow Color Burn and Color Dodge: black gives 0, white gives 255 but keeps black.
    EXPECT_EQ(describe(blendOnePixel(CompositeMode::vividLight, base, argb(255, 0, 0, 0))), describe(argb(255, 0, 0, 0)));
    // The dodge divisor is 0 for a white top, so this pole needs its own answer: black stays 0
    // instead of becoming 0 / 0.
    EXPECT_EQ(describe(blendOnePixel(CompositeMode::vividLight, argb(255, 0, 128, 255), argb(255, 255, 255, 255))),
              describe(argb(255, 0, 255, 255)));
    // Darker tops burn, lighter tops dodge.
    EXPECT_EQ(describe(blendOnePixel(CompositeMode::vividLight, base, argb(255, 64, 64, 64))), describe(argb(255, 0, 1, 185)));
    EXPECT_EQ(describe(blendOnePixel(CompositeMode::vividLight, base, argb(255, 192, 192, 192))), describe(argb(255, 80, 255, 255)));
}

TEST(BlendModes, LightenWithFactorOneIsTheMaximumAndMixesByTheTopAlpha)
{
    EXPECT_EQ(describe(blendOnePixel(CompositeMode::lighten, argb(255, 10, 200, 90), argb(255, 50, 100, 90))),
              describe(argb(255, 50, 200, 90)));
    // Three separate images show where each part comes from. The colour starts at the base's 0 and
    // moves half way to the maximum, 100, giving 50; the destination supplies nothing but its
    // alpha, 77.
    SxImageRgbaBytes destination(1, 1), base(1, 1), top(1, 1);
    destination.setPixel(argb(77, 10, 20, 30), 0, 0);
    base.setPixel(argb(255, 0, 0, 0), 0, 0);
    top.setPixel(argb(255, 100, 100, 100), 0, 0);
    blendLighten(destination, base, top, 0.5f);
    EXPECT_EQ(describe(destination.getPixel(0, 0)), describe(argb(77, 50, 50, 50)));
}

TEST(DirectBlends, MultiplyThroughMaskKeepsWhiteAndSkipsUnmaskedPixels)
{
    SxImageRgbaBytes destination(3, 1), top(3, 1);
    SxImageAlphaByte mask(3, 1);
    for (int x = 0; x < 3; ++x)
        destination.setPixel(argb(200, 255, 255, 100), x, 0);
    top.setPixel(argb(255, 255, 255, 255), 0, 0);
    top.setPixel(argb(255, 128, 128, 128), 1, 0);
    top.setPixel(argb(255, 0, 0, 0), 2, 0);
    mask.data[0] = 255;
    mask.data[1] = 255;
    mask.data[2] = 0;
    // This blend divides by 255, unlike blendMultiply: 255 · 128 / 255 stays 128 and white on
    // white stays 255. The third top pixel is black, so ignoring its zero mask would show at once.
    blendMultiplyThroughMask(destination, top, mask, 1.0f);
    EXPECT_EQ(describe(destination.getPixel(0, 0)), describe(argb(200, 255, 255, 100)));
    EXPECT_EQ(describe(destination.getPixel(1, 0)), describe(argb(200, 128, 128, 50)));
    EXPECT_EQ(describe(destination.getPixel(2, 0)), describe(argb(200, 255, 255, 100)));

    // Half opacity: v = 1 − 0.5, halfway between the pixel and the product.
    blendMultiplyThroughMask(destination, top, mask, 0.5f);
    // The pixel already holds 128, 128, 50 from the first call. The factor is 0.5 + 0.5 · 128 /
    // 255 ≈ 0.751, which gives 96 and 37 after truncation.
    EXPECT_EQ(describe(destination.getPixel(1, 0)), describe(argb(200, 96, 96, 37)));
}

TEST(DirectBlends, ScreenColorMixesTowardsTheScreenedColourByItsAlpha)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(argb(100, 0, 128, 255), 0, 0);
    // Screening with 128 gives 255 − 255 · 127 / 255 = 128 for black and 255 − 127 · 127 / 255 ≈
    // 191 for 128, while white stays white. The opaque colour also lifts the pixel's alpha from
    // 100 to 255.
    blendScreenColor(image, image, argb(255, 128, 128, 128));
    EXPECT_EQ(describe(image.getPixel(0, 0)), describe(argb(255, 128, 191, 255)));

    // The first call overwrote the pixel, so it is set again. With a colour alpha of 0 even the
    // pixel's own alpha must stay.
    image.setPixel(argb(100, 0, 128, 255), 0, 0);
    blendScreenColor(image, image, argb(0, 128, 128, 128));
    EXPECT_EQ(describe(image.getPixel(0, 0)), describe(argb(100, 0, 128, 255)));
}

TEST(DirectBlends, OverlayThroughMaskTakesItsAlphaFromMaskTopAndBase)
{
    SxImageRgbaBytes destination(2, 1), base(2, 1), top(2, 1);
    SxImageAlphaByte mask(2, 1);
    for (int x = 0; x < 2; ++x)
    {
        destination.setPixel(argb(255, 10, 20, 30), x, 0);
        base.setPixel(argb(255, 200, 100, 30), x, 0);
        top.setPixel(argb(255, 60, 128, 250), x, 0);
    }
    mask.data[0] = 255;
    mask.data[1] = 0;
    // With mask, top and base all at full alpha the first pixel gets the plain Overlay result.
    // Where the mask is 0 the destination's own 10, 20, 30 stays, not the base.
    blendOverlayThroughMask(destination, base, top, mask);
    EXPECT_EQ(describe(destination.getPixel(0, 0)), describe(argb(255, 171, 100, 58)));
    EXPECT_EQ(describe(destination.getPixel(1, 0)), describe(argb(255, 10, 20, 30)));

    blendOverlayColorThroughMask(destination, base, mask, argb(255, 60, 128, 250));
    EXPECT_EQ(describe(destination.getPixel(0, 0)), describe(argb(255, 171, 100, 58)));
    EXPECT_EQ(describe(destination.getPixel(1, 0)), describe(argb(255, 10, 20, 30)));
}

TEST(PixelBlends, DodgeAndBurnMoveThePixelByTheTopAlpha)
{
    PackedColor pixel = 0;
    // Dodging 200 with 56 gives 200 · 255 / 199, just past 255 and clamped. Black stays black
    // under a dodge, and in the burn below white stays white even with a top of 0, where the
    // divisor vanishes.
    colorDodgePixel(pixel, argb(255, 100, 0, 200), argb(255, 255, 128, 56));
    EXPECT_EQ(describe(pixel), describe(argb(255, 255, 0, 255)));

    pixel = 0;
    burnPixel(pixel, argb(255, 100, 0, 255), argb(255, 0, 255, 0));
    EXPECT_EQ(describe(pixel), describe(argb(255, 0, 0, 255)));

    // The base differs from the pixel, which shows that a transparent top keeps the pixel and does
    // not copy the base.
    pixel = argb(10, 20, 30, 40);
    colorDodgePixel(pixel, argb(255, 100, 0, 200), argb(0, 255, 128, 56));
    EXPECT_EQ(describe(pixel), describe(argb(10, 20, 30, 40)));

    pixel = argb(255, 0, 0, 0);
    blendPixelOverlay(pixel, argb(255, 200, 100, 30), argb(255, 60, 128, 250));
    EXPECT_EQ(describe(pixel), describe(argb(255, 171, 100, 58)));
}

TEST(BlendModes, MultiplyThenOverlayInOneWalkEqualsTheTwoPasses)
{
    // Opaque pixels take the blends' shortcut, partly transparent ones the base-alpha mix; a top
    // of another size is read by the two blends differently (same position, then stretched).
    struct Case
    {
        int imageWidth, imageHeight, topWidth, topHeight, alphaLow;
    };
    // The third top is narrower and taller than the image: Multiply finds no top from column 18
    // on, while Overlay spreads the same 18 columns over all 37.
    const Case cases[] = {
        { 37, 23, 37, 23, 255 },
        { 37, 23, 37, 23, 0 },
        { 37, 23, 18, 40, 0 },
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(c.imageWidth, c.imageHeight), top(c.topWidth, c.topHeight);
        fillRandom(image, 31, c.alphaLow);
        fillRandom(top, 32, c.alphaLow);
        SxImageRgbaBytes twoPasses(c.imageWidth, c.imageHeight);
        // The copy has to be taken before the combined blend, which changes image in place.
        copyPixels(twoPasses, image);
        blendMultiply(twoPasses, twoPasses, top);
        blendOverlay(twoPasses, twoPasses, top);

        // Results must agree to the bit, so the single walk has to round to bytes between the two
        // blends as the separate passes do.
        blendMultiplyThenOverlay(image, top);
        for (int y = 0; y < c.imageHeight; ++y)
            for (int x = 0; x < c.imageWidth; ++x)
                ASSERT_EQ(image.getPixel(x, y), twoPasses.getPixel(x, y))
                    << describe(image.getPixel(x, y)) << " vs " << describe(twoPasses.getPixel(x, y)) << " at " << x
                    << "," << y << " top " << c.topWidth << "x" << c.topHeight;
    }
}
