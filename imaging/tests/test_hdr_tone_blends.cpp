// The HDR tone family: the grey-overlay shadows step, the tone curve, the tone blend and the
// blends through masks, against pixels worked by hand; and each band-split pass against its
// one-thread bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLevels.h"
#include "SxShadowsHighlights.h"
#include "SxToneAdjust.h"
#include "tests/BandSplitTestSupport.h"
#include "tests/RgbaTestSupport.h"

using rgbatest::argb;
using rgbatest::describe;
using rgbatest::oneByte;
using rgbatest::onePixel;

namespace
{
    using MaskBlend = std::function<void(SxImageRgbaBytes&, const SxImageRgbaBytes&, const SxImageRgbaBytes&,
                                         const SxImageAlphaByte&)>;

    // One row of the table for blends through a mask: the two pixels, the mask byte, and the pixel
    // the blend must give. The name only labels a failure.
    struct MaskCase
    {
        const char* name;
        MaskBlend blend;
        PackedColor base, top;
        int mask;
        PackedColor expected;
    };

    // The coloured pair has a different value in each channel, so a blend that works by channel
    // can be told from one that works by grey. The greys keep a hand-worked result down to one
    // number.
    const PackedColor warm = argb(255, 200, 100, 30), cool = argb(255, 100, 200, 250);
    const PackedColor grey100 = argb(255, 100, 100, 100), grey128 = argb(255, 128, 128, 128);
}

TEST(HdrToneFamily, PixelStepsGiveTheirHandWorkedValues)
{
    PackedColor out = 0;
    // Overlaying 100 with 200 gives 2 · 100 · 200 / 255 = 156, and a second time 255 − 2 · 99 · 55
    // / 255 = 212. Half way from 100 to 212 is 156.
    shadowOverlayGrayPixel(out, grey100, 200, 0, 1.0f); // dark region: both overlays, half kept
    EXPECT_EQ(describe(out), describe(argb(255, 156, 156, 156)));
    shadowOverlayGrayPixel(out, grey100, 200, 153, 1.0f); // bright region: untouched
    EXPECT_EQ(describe(out), describe(grey100));
    shadowOverlayGrayPixel(out, grey100, 200, 0, 0.0f);
    EXPECT_EQ(describe(out), describe(grey100));

    PackedColor curved = warm;
    adjustPixelBrightnessContrast(curved, -0.05f, 0.55f);
    // Guards the checks below: if the curve left this colour alone, they would pass without
    // showing anything about the weight.
    ASSERT_NE(curved, warm);
    // The curve acts on mid-tones only: at both ends of the weight the pixel is unchanged even at
    // full amount, and at 128 it comes within one level of the fully curved colour.
    for (const int weight : { 0, 255 })
    {
        toneCurvePixel(out, warm, (uint8_t) weight, 1.0f);
        EXPECT_EQ(describe(out), describe(warm)) << "weight " << weight;
    }
    toneCurvePixel(out, warm, 128, 1.0f);
    EXPECT_NEAR(packed::red(out), packed::red(curved), 1);
    EXPECT_NEAR(packed::blue(out), packed::blue(curved), 1);
    toneCurvePixel(out, warm, 128, 0.0f);
    EXPECT_EQ(describe(out), describe(warm));
}

TEST(HdrToneFamily, ToneBlendLiftsAboveMidGreyAndClamps)
{
    // Red: a white top lifts 100 to 223, then to 334 held at 255; green: a mid-grey top keeps
    // it; blue: a black top takes it below 0, held at 0. Alpha is the top's.
    const struct
    {
        float amount;
        PackedColor expected;
    } cases[] = { { 1.0f, argb(200, 255, 100, 0) }, { 0.0f, argb(200, 223, 100, 0) }, { 0.5f, argb(200, 239, 100, 0) } };
    // The amount mixes the first lift with the second after the second is clamped. For red at 0.5
    // that is (223 + 255) / 2 = 239; mixing with the unclamped 334 would give 278 and end at 255.
    for (const auto& c : cases)
    {
        SxImageRgbaBytes destination(1, 1);
        hdrToneBlend(destination, onePixel(grey100), onePixel(argb(200, 255, 128, 0)), c.amount);
        EXPECT_EQ(describe(destination.getPixel(0, 0)), describe(c.expected)) << "amount " << c.amount;
    }
}

TEST(HdrToneFamily, BlendsThroughMasksGiveTheirHandWorkedPixels)
{
    // The parameters are destination, base, top and mask. They are taken by reference, since a
    // destination passed by value would receive the result and be thrown away. The lambdas that
    // fix an amount capture it by value, as they outlive the call that made them.
    const auto amountOf = [](float amount) {
        return [amount](auto& d, auto& b, auto& t, auto& m) { multiplyThroughMaskAmount(d, b, t, m, amount); };
    };
    const auto squared = [](auto& d, auto& b, auto& t, auto& m) { multiplySquaredThroughMask(d, b, t, m, 1.0f); };
    const auto softLight = [](auto& d, auto& b, auto& t, auto& m) { softLightGrayThroughMask(d, b, t, m); };
    const auto burn = [](auto& d, auto& b, auto& t, auto& m) { burnGrayThroughMask(d, b, t, m); };
    const auto dodge = [](auto& d, auto& b, auto& t, auto& m) { dodgeGrayThroughMask(d, b, t, m); };
    const auto linear = [](auto& d, auto& b, auto& t, auto& m) { linearLightThroughMask(d, b, t, m); };
    const auto linearGrey = [](float amount) {
        return [amount](auto& d, auto& b, auto& t, auto& m) { linearLightGrayThroughMask(d, b, t, m, amount); };
    };
    const auto lightness = [](auto& d, auto& b, auto& t, auto& m) { lightnessLinearLightThroughMask(d, b, t, m); };

    // Products truncate at each step: multiply gives 200 · 100 / 255 = 78, and squaring that gives
    // 78 · 78 / 255 = 23. Dodge gives 100 · 255 / (255 − 128) = 200. The half mask moves the burn
    // from 100 towards 22 by 128 / 255, which is 60. The top 100, 128, 156 averages 128, so it
    // must give the same 111 as the flat grey. A mask of 0, an amount of 0 or a clear top must
    // each return the base exactly.
    const std::vector<MaskCase> cases {
        { "multiply", amountOf(1.0f), warm, cool, 255, argb(255, 78, 78, 29) },
        { "multiply, an amount past 1 is held at 1", amountOf(3.0f), warm, cool, 255, argb(255, 78, 78, 29) },
        { "multiply, mask 0", amountOf(1.0f), warm, cool, 0, warm },
        { "multiply squared", squared, warm, cool, 255, argb(255, 23, 23, 3) },
        { "soft light by the weighted grey", softLight, warm, cool, 255, argb(255, 228, 150, 45) },
        { "soft light, mask 0 is the base", softLight, warm, cool, 0, warm },
        { "burn by grey", burn, grey100, grey128, 255, argb(255, 22, 22, 22) },
        { "burn by grey, half mask", burn, grey100, grey128, 128, argb(255, 60, 60, 60) },
        { "burn by grey, mask 0", burn, grey100, grey128, 0, grey100 },
        { "dodge by grey", dodge, grey100, grey128, 255, argb(255, 200, 200, 200) },
        { "linear light", linear, grey100, grey128, 255, argb(255, 111, 111, 111) },
        { "linear light by grey", linearGrey(1.0f), grey100, argb(255, 100, 128, 156), 255, argb(255, 111, 111, 111) },
        { "linear light by grey, amount 0", linearGrey(0.0f), grey100, argb(255, 100, 128, 156), 255, grey100 },
        { "lightness of linear light", lightness, grey100, grey128, 255, argb(255, 111, 111, 111) },
        { "lightness of linear light, clear top", lightness, grey100, argb(0, 128, 128, 128), 255, grey100 },
    };
    for (const auto& c : cases)
    {
        // Destination and base are the same image here, so a blend has to read a base pixel before
        // it writes that pixel.
        SxImageRgbaBytes destination = onePixel(c.base); // in place, as the looks call them
        c.blend(destination, destination, onePixel(c.top), oneByte(c.mask));
        EXPECT_EQ(describe(destination.getPixel(0, 0)), describe(c.expected)) << c.name;
    }
}

TEST(HdrToneFamily, GreyOverlayShadowsLiftOnlyDarkRegions)
{
    // In a flat image the surroundings of each pixel have the pixel's own level, so the level
    // alone decides whether the region counts as dark: 30 is lifted to 60, and 255 stays.
    for (const auto& [level, expected] : { std::pair { 30, 60 }, std::pair { 255, 255 } })
    {
        SxImageRgbaBytes image(40, 30);
        image.fill(argb(255, level, level, level));
        shadowsOverlayGrayColor(image, image, 1.0f);
        // Two opposite corners and the centre must agree, which also covers the handling of the
        // image's borders.
        for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 20, 15 }, std::pair { 39, 29 } })
            EXPECT_EQ(describe(image.getPixel(x, y)), describe(argb(255, expected, expected, expected)))
                << "level " << level << " at " << x << ", " << y;
    }
}

TEST(HdrToneFamily, MismatchedSizesChangeNothing)
{
    // The destination is one column wider than the source. Pixel (4, 3) lies outside the source
    // and (0, 0) inside both, so the second check shows that the common part is not processed
    // either. The two fills differ, so pixels copied from the source would show.
    SxImageRgbaBytes destination(5, 4), source(4, 4);
    destination.fill(warm);
    source.fill(cool);
    shadowsOverlayGrayColor(destination, source, 1.0f);
    hdrShadowsHighlightsBands(destination, source, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(destination.getPixel(4, 3), warm);
    EXPECT_EQ(destination.getPixel(0, 0), warm);
}

TEST(HdrToneFamily, BandsGiveTheOneThreadBytes)
{
    using namespace bandsplit;
    // Each entry is a name for failures and a pass that writes into the picture. Except for the
    // shadows and highlights pass, which reads the other image, the picture is also the source or
    // base. A band that read rows belonging to another band after they were written would then
    // give different bytes.
    expectOneThreadResult({
        { "grey-overlay shadows", [](Images& i) { shadowsOverlayGrayColor(i.picture, i.picture, 0.8f); } },
        { "shadows and highlights with bands", [](Images& i) {
             hdrShadowsHighlightsBands(i.picture, i.other, 0.6f, 0.4f, 1.1f);
         } },
        { "tone blend", [](Images& i) { hdrToneBlend(i.picture, i.picture, i.other, 0.7f); } },
        { "linear light through a mask", [](Images& i) { linearLightThroughMask(i.picture, i.picture, i.other, i.mask); } },
        { "lightness linear light", [](Images& i) { lightnessLinearLightThroughMask(i.picture, i.picture, i.other, i.mask); } },
        { "burn grey", [](Images& i) { burnGrayThroughMask(i.picture, i.picture, i.other, i.mask); } },
        { "dodge grey", [](Images& i) { dodgeGrayThroughMask(i.picture, i.picture, i.other, i.mask); } },
        { "soft light grey", [](Images& i) { softLightGrayThroughMask(i.picture, i.picture, i.other, i.mask); } },
        { "multiply squared", [](Images& i) { multiplySquaredThroughMask(i.picture, i.picture, i.other, i.mask, 0.9f); } },
    });
}

// The upper band mask: full from low up to (not including) high, a ramp over the feather above
// high, nothing below low.
TEST(HdrToneFamily, UpperBandMaskRampsOnlyAboveTheBand)
{
    const struct
    {
        int grey, expected;
    } cases[] = { { 99, 0 }, { 100, 255 }, { 150, 255 }, { 199, 255 }, { 200, 255 }, { 225, 127 }, { 249, 5 }, { 250, 0 } };
    // The lower edge is hard, 0 at 99 and 255 at 100, while the upper one falls over the 50 levels
    // from 200 to 250. Grey 225 gives 255 · 25 / 50 = 127, and 249 gives 255 · 1 / 50 = 5, both
    // truncated. At 200 the ramp is still full, so band and ramp join without a step.
    for (const auto& c : cases)
    {
        SxImageAlphaByte mask(1, 1);
        thresholdMaskUpper(onePixel(argb(255, c.grey, c.grey, c.grey)), mask, 100.0f, 200.0f, 50.0f);
        EXPECT_EQ(mask.data[0], c.expected) << "grey " << c.grey;
    }
}
