/*
 * Checks the integer colour conversions, the combined tone adjustment, masked tinting, the snap to
 * a colour ramp and the soft glow. Conversions run from a table through one function pointer type,
 * while the image functions are compared with hand-worked bytes or with a sibling function that
 * must agree. The glow is tested in layers: first the step that mixes ready-made copies, then the
 * whole effect on a uniform image, and last the same calls under the band-split helper. Neutral
 * settings, empty images and differing sizes must leave the pixels as they were.
 */
#include <gtest/gtest.h>
#include "ImagingTestImages.h"
#include "SxColorConversionsInt.h"
#include "SxToneAdjust.h"
#include "SxToneTint.h"
#include "SxLuminanceTint.h"
#include "tests/BandSplitTestSupport.h"

namespace
{
    struct Triple { int a, b, c; };
    using Conversion = void (*)(int&, int&, int&);

    // The conversions overwrite their three arguments. Taking the triple by value lets them do so
    // on a copy, and the case table stays constant.
    Triple convert(Conversion f, Triple in)
    {
        f(in.a, in.b, in.c);
        return in;
    }

    // Compares the parts one by one, so a failure names both the case and the channel that is off.
    void expectTriple(Triple actual, Triple expected, const char* what)
    {
        EXPECT_EQ(actual.a, expected.a) << what;
        EXPECT_EQ(actual.b, expected.b) << what;
        EXPECT_EQ(actual.c, expected.c) << what;
    }
}

TEST(IntegerColourConversions, EdgeCases)
{
    struct Case { const char* what; Conversion f; Triple in, out; };
    // Hue counts degrees and the other two parts run from 0 to 255. A hue of 360 is accepted as 0,
    // while 400 is out of range and leaves the three numbers as they came. Pure red at lightness
    // 128 has a smallest channel of 2 · 128 − 255 = 1, hence the ones in the results.
    const Case cases[] = {
        { "hsv of red", rgbToHsvInt, { 255, 0, 0 }, { 0, 255, 255 } },
        { "hsv of black", rgbToHsvInt, { 0, 0, 0 }, { 0, 0, 0 } },
        { "hsv of grey", rgbToHsvInt, { 128, 128, 128 }, { 0, 0, 128 } },
        { "hsv of blue", rgbToHsvInt, { 0, 0, 255 }, { 240, 255, 255 } },
        { "hsv of rose", rgbToHsvInt, { 255, 0, 1 }, { 0, 255, 255 } }, // hue 359.76 rounds to 360, which is 0
        { "rgb of hue 360", hsvToRgbInt, { 360, 255, 255 }, { 255, 0, 0 } },
        { "rgb of hue 120", hsvToRgbInt, { 120, 255, 255 }, { 0, 255, 0 } },
        { "rgb of grey hsv", hsvToRgbInt, { 77, 0, 90 }, { 90, 90, 90 } },
        { "rgb of hue 400 is left", hsvToRgbInt, { 400, 255, 255 }, { 400, 255, 255 } },
        { "hsl of white", rgbToHslInt, { 255, 255, 255 }, { 0, 0, 255 } },
        { "hsl of red", rgbToHslInt, { 255, 0, 0 }, { 0, 255, 128 } },
        { "hsl of blue", rgbToHslInt, { 0, 0, 255 }, { 240, 255, 128 } },
        { "rgb of grey hsl", hslToRgbInt, { 200, 0, 77 }, { 77, 77, 77 } },
        { "rgb of hsl red", hslToRgbInt, { 0, 255, 128 }, { 255, 1, 1 } }, // lightness 128 lies just above the middle
        { "rgb of hsl green", hslToRgbInt, { 120, 255, 128 }, { 1, 255, 1 } },
    };
    for (const auto& c : cases)
        expectTriple(convert(c.f, c.in), c.out, c.what);

    EXPECT_EQ(rgbToLightnessInt(255, 0, 0), 128) << "127.5 rounds away from zero";
    // Lightness is the middle of the largest and smallest channel: (30 + 10) / 2 = 20.
    EXPECT_EQ(rgbToLightnessInt(10, 20, 30), 20);
}

TEST(IntegerColourConversions, Cmyk)
{
    // k carries two meanings: on entry the percentage of black to pull out, on return the black
    // amount as a byte. The other three arguments enter as R, G, B and return as C, M, Y, each 255
    // minus its channel when nothing is pulled out.
    int r = 10, g = 100, b = 200, k = 0;
    rgbToCmykInt(r, g, b, k);
    expectTriple({ r, g, b }, { 245, 155, 55 }, "no pull-out");
    EXPECT_EQ(k, 0);

    r = g = b = 0;
    // Black gives C = M = Y = 255. Pulling out the full common part moves 255 into k and leaves 0
    // in the three inks.
    k = 250; // limited to 100 %
    rgbToCmykInt(r, g, b, k);
    expectTriple({ r, g, b }, { 0, 0, 0 }, "black pulled out fully");
    EXPECT_EQ(k, 255);
    // Here r, g and b still hold the inks from the call above, and k its black byte.
    cmykToRgbInt(r, g, b, k);
    expectTriple({ r, g, b }, { 0, 0, 0 }, "back to black");

    int c = 55, m = 155, y = 245;
    cmykToRgbInt(c, m, y, 0);
    expectTriple({ c, m, y }, { 200, 100, 10 }, "no black");
}

//==============================================================================
TEST(AdjustTone, NeutralSettingsCopy)
{
    SxImageRgbaBytes source(9, 7), destination(9, 7);
    testimages::fillRandom(source, 5);
    // The tint strength is 1, yet the tint colour has alpha 0, and that alone must switch the tint
    // off. Brightness, contrast and hue shift are 0.
    adjustToneColor(destination, source, 0.0f, 0.0f, packed::make(0, 200, 10, 10), 1.0f, 0.0f);
    EXPECT_TRUE(testimages::samePixels(source, destination));
}

TEST(AdjustTone, ContrastMatchesTheImageAdjustment)
{
    SxImageRgbaBytes source(16, 16), tone(16, 16), reference(16, 16);
    testimages::fillRandom(source, 6);
    // A contrast of 3.0 lies beyond 1, so the two functions must also agree on how they limit it.
    // Tint and hue shift stay off to leave the shared part alone.
    for (const float c : { 0.5f, -0.5f, 3.0f })
    {
        adjustToneColor(tone, source, 0.2f, c, 0, 0.0f, 0.0f);
        adjustBrightnessContrast(reference, source, 0.2f, c);
        EXPECT_TRUE(testimages::samePixels(tone, reference)) << c;
    }
}

TEST(AdjustTone, BrightnessAboveOneSaturatesInsteadOfWrapping)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(packed::make(200, 100, 50, 255), 0, 0);
    // The channels 100, 50 and 255 start at different distances from the top, and each must end at
    // 255; a wrapped byte would come out lower. Alpha 200 is not a tone and stays.
    adjustToneColor(image, image, 2.0f, 0.0f, 0, 0.0f, 0.0f);
    EXPECT_EQ(image.getPixel(0, 0), packed::make(200, 255, 255, 255));
}

TEST(AdjustTone, HueShiftTurnsAndTintPulls)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(packed::make(255, 255, 0, 0), 0, 0);
    adjustToneColor(image, image, 0.0f, 0.0f, 0, 0.0f, 0.85f); // 85 steps: a third of the circle
    const PackedColor shifted = image.getPixel(0, 0);
    EXPECT_LT(packed::red(shifted), 5);
    EXPECT_GT(packed::green(shifted), 250);

    image.setPixel(packed::make(255, 128, 128, 128), 0, 0);
    // Grey has no hue of its own, so the red seen afterwards can come from the tint alone.
    adjustToneColor(image, image, 0.0f, 0.0f, packed::make(255, 255, 0, 0), 1.0f, 0.0f);
    const PackedColor tinted = image.getPixel(0, 0);
    EXPECT_GT(packed::red(tinted), 200);
    EXPECT_LT(packed::blue(tinted), 60);
    EXPECT_EQ(packed::alpha(tinted), 255);
}

TEST(TintThroughMask, MaskWeightsTheMultiply)
{
    SxImageRgbaBytes image(2, 1);
    SxImageAlphaByte mask(2, 1);
    image.fill(packed::make(255, 255, 255, 255));
    // One pixel at each end of the mask: the first must be skipped, the second takes the full
    // multiply.
    mask.data[0] = 0;
    mask.data[1] = 255;
    tintMultiplyThroughMask(image, mask, packed::make(255, 255, 255, 255));
    EXPECT_EQ(image.getPixel(0, 0), packed::make(255, 255, 255, 255)) << "mask 0 leaves the pixel";
    // 254 fits a product divided by 256 instead of 255: 255 · 255 / 256 = 254.004. White through a
    // full mask therefore loses one level.
    EXPECT_EQ(image.getPixel(1, 0), packed::make(255, 254, 254, 254)) << "white on white";

    image.fill(packed::make(100, 200, 100, 50));
    tintMultiplyThroughMask(image, mask, packed::make(255, 0, 0, 0));
    EXPECT_EQ(packed::red(image.getPixel(1, 0)), 0) << "black multiplies to black";
    EXPECT_EQ(packed::alpha(image.getPixel(1, 0)), 100);
}

TEST(ColorRamp, SnapsToTheNearestSegment)
{
    // Three entries make two segments, black to grey and grey to dark red. The result is the index
    // of the entry that ends the nearest segment, so 1 or 2 here, and 0 when there is no segment.
    const std::vector<PackedColor> palette = { packed::make(255, 0, 0, 0), packed::make(255, 100, 100, 100),
                                               packed::make(255, 100, 0, 0) };
    PackedColor colour = packed::make(7, 100, 100, 100);
    EXPECT_EQ(nearestPointOnColorRamp(palette, colour), 1) << "an entry shared by two segments: the earlier wins";
    EXPECT_EQ(colour, packed::make(255, 100, 100, 100));

    colour = packed::make(0, 60, 50, 40);
    // Along the grey axis the point lies at (60 + 50 + 40) / 300 = 0.5, which is (50, 50, 50). The
    // incoming alpha plays no part and is replaced by the palette's.
    EXPECT_EQ(nearestPointOnColorRamp(palette, colour), 1);
    EXPECT_EQ(colour, packed::make(255, 50, 50, 50)) << "projected onto the grey axis";

    colour = packed::make(9, 100, 20, 10);
    EXPECT_EQ(nearestPointOnColorRamp(palette, colour), 2);

    const PackedColor before = packed::make(9, 1, 2, 3);
    colour = before;
    // A single entry forms no segment, so nothing is projected and the colour keeps its alpha of
    // 9.
    EXPECT_EQ(nearestPointOnColorRamp({ packed::make(255, 0, 0, 0) }, colour), 0);
    EXPECT_EQ(colour, before);
}

TEST(SoftLightLift, LiftsShadowsAndKeepsSize)
{
    SxImageRgbaBytes source(20, 20), image(20, 20);
    // Inverting 40 gives 215, well above the middle, and soft light with such a tone brightens.
    source.fill(packed::make(255, 40, 40, 40));
    softLightWithInvertedBlur(image, source);
    EXPECT_GT(packed::red(image.getPixel(10, 10)), 40);
}

namespace
{
    SxImageRgbaBytes uniformImage(int width, int height, int level)
    {
        SxImageRgbaBytes image(width, height);
        image.fill(packed::make(255, (uint8_t) level, (uint8_t) level, (uint8_t) level));
        return image;
    }
}

// Soft light twice by the copies, mixed back by `mix`, tinted: worked by hand on one pixel.
TEST(SoftGlow, GlowTintGivesTheHandWorkedSoftLights)
{
    // In the last row 128 is almost neutral, so the first soft light gives 100. The second, 100
    // over 100, gives 100 − 0.216 · 100 · 155/255 = 86.9, which becomes 87.
    const struct
    {
        const char* name;
        int image, copies;
        float mix;
        int expected;
    } cases[] = {
        { "black under white copies: full glow", 0, 255, 0.0f, 255 },
        { "mix 1 keeps the image", 0, 255, 1.0f, 0 },
        { "half mix", 0, 255, 0.5f, 127 },
        { "grey 128 over 100, then 100 over that", 128, 100, 0.0f, 87 },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes image = uniformImage(1, 1, c.image);
        const SxImageRgbaBytes copy = uniformImage(1, 1, c.copies);
        softLightGlowTintColor(image, copy, copy, c.mix, packed::make(255, 200, 0, 100), 0.0f);
        EXPECT_EQ(image.getPixel(0, 0), packed::make(255, (uint8_t) c.expected, (uint8_t) c.expected, (uint8_t) c.expected))
            << c.name;
    }

    // The tint comes last, on the glow.
    SxImageRgbaBytes tinted = uniformImage(1, 1, 128);
    const SxImageRgbaBytes copy = uniformImage(1, 1, 100);
    const PackedColor colour = packed::make(255, 200, 0, 100);
    softLightGlowTintColor(tinted, copy, copy, 0.0f, colour, 1.0f);
    PackedColor expected = packed::make(255, 87, 87, 87);
    // Tinting the known glow value of 87 by hand matches only if the function tints after both
    // soft lights; tinting the 128 first would feed other channels into them.
    tintPixelByLuminance(expected, colour, 1.0f);
    EXPECT_EQ(tinted.getPixel(0, 0), expected);

    SxImageRgbaBytes other(2, 1);
    other.fill(packed::make(255, 9, 9, 9));
    softLightGlowTintColor(other, copy, copy, 0.0f, colour, 1.0f); // sizes differ: left alone
    EXPECT_EQ(other.getPixel(1, 0), packed::make(255, 9, 9, 9));
}

TEST(SoftGlow, UniformImageTakesTheDoubleSoftLightOfItself)
{
    // Glow counts the other way round from mix: 1 is the full effect and 0 keeps the image. At 1
    // the first soft light takes 100 to about 87, and the second gives 87 − 0.216 · 87 · 168/255,
    // about 74.
    for (const auto& [glow, expected] : { std::pair { 1.0f, 74 }, std::pair { 0.0f, 100 } })
    {
        SxImageRgbaBytes image = uniformImage(30, 20, 100);
        softGlowColor(image, packed::make(255, 200, 0, 100), 0.0f, 6.0f, glow, 0.0f);
        // Two opposite corners and the centre: a blur that mixed in blank pixels from outside
        // would darken the corners.
        for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 29, 19 }, std::pair { 15, 10 } })
            EXPECT_EQ(image.getPixel(x, y), packed::make(255, (uint8_t) expected, (uint8_t) expected, (uint8_t) expected))
                << "glow " << glow;
    }
    SxImageRgbaBytes empty;
    // An image without pixels has nothing to compare; the test passes when the call returns.
    softGlowColor(empty, 0, 1.0f, 5.0f, 1.0f, 1.0f);
}

TEST(SoftGlow, BandsGiveTheOneThreadBytes)
{
    using namespace bandsplit;
    // Both effects must give the same bytes however the rows are shared out, so a band may not
    // depend on pixels another band has already changed.
    expectOneThreadResult({
        { "soft glow", [](Images& i) { softGlowColor(i.picture, packed::make(200, 250, 180, 90), 0.6f, 9.0f, 0.7f, 0.4f); } },
        { "soft-light glow tint", [](Images& i) {
             softLightGlowTintColor(i.picture, i.other, i.other, 0.3f, packed::make(255, 40, 90, 200), 0.5f);
         } },
    });
}
