#include <gtest/gtest.h>
#include <cstdlib>
#include <utility>
#include <vector>
#include "ImagingTestImages.h"
#include "SxColorConversionsInt.h"
#include "SxColorMasks.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRgbaFloat.h"
#include "SxLabImages.h"

namespace
{
    PackedColor rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return packed::make(a, r, g, b); }

    // A saturated colour of the hue (degrees), in RGB.
    PackedColor saturatedHue(int hue)
    {
        const int sector = hue / 60, f = (hue % 60) * 255 / 60;
        const int rgbs[6][3] = { { 255, f, 0 }, { 255 - f, 255, 0 }, { 0, 255, f },
                                 { 0, 255 - f, 255 }, { f, 0, 255 }, { 255, 0, 255 - f } };
        return rgb((uint8_t) rgbs[sector][0], (uint8_t) rgbs[sector][1], (uint8_t) rgbs[sector][2]);
    }
}

TEST(SoftLightThroughMask, ZeroMaskUsesNeutralGreyAndFullMaskTheColour)
{
    SxImageRgbaBytes source(256, 1), destination(256, 1), blend(256, 1), expected(256, 1);
    for (int v = 0; v < 256; ++v)
        source.setPixel(rgb((uint8_t) v, (uint8_t) (255 - v), (uint8_t) (v / 2), (uint8_t) v), v, 0);

    SxImageAlphaByte none(256, 1);
    softLightColorThroughMask(destination, source, none, rgb(255, 0, 0));
    for (int v = 0; v < 256; ++v)
    {
        const PackedColor in = source.getPixel(v, 0), out = destination.getPixel(v, 0);
        EXPECT_EQ(packed::alpha(out), packed::alpha(in));
        // Soft light by mid-grey keeps each channel within a couple of levels.
        EXPECT_LE(std::abs(packed::red(out) - packed::red(in)), 2) << v;
        EXPECT_LE(std::abs(packed::green(out) - packed::green(in)), 2) << v;
    }

    // A full mask and opaque colour light with the colour, as the image blend does. The weight
    // (255 · 255) >> 8 stops one short of full, which keeps 1/255 of grey: 200 lights as 199.
    SxImageAlphaByte full(256, 1);
    std::fill(full.data, full.data + 256, (uint8_t) 255);
    const PackedColor colour = rgb(200, 40, 128);
    blend.fill(rgb(199, 40, 128));
    softLightColorThroughMask(destination, source, full, colour);
    softLightImages(expected, source, blend);
    for (int v = 0; v < 256; ++v)
    {
        const PackedColor out = destination.getPixel(v, 0), ref = expected.getPixel(v, 0);
        EXPECT_EQ(out & ~0xffu, ref & ~0xffu) << v;
        EXPECT_EQ(packed::alpha(out), packed::alpha(source.getPixel(v, 0)));
        EXPECT_EQ(packed::alpha(ref), 255); // the image blend takes the blend's alpha
    }
}

TEST(MaskHueRange, SelectsAroundTheWrapAndSkipsGreys)
{
    SxImageRgbaBytes image(360, 2);
    for (int h = 0; h < 360; ++h)
    {
        image.setPixel(saturatedHue(h), h, 0);
        image.setPixel(rgb(120, 110, 100), h, 1); // saturation well below 50
    }
    SxImageAlphaByte mask(360, 2);
    std::fill(mask.data, mask.data + 720, (uint8_t) 7);
    maskHueRange(image, mask, 355, 10, 200);
    for (int h = 0; h < 360; ++h)
    {
        const bool inside = h >= 346 || h <= 4;
        EXPECT_EQ(mask.data[h], inside ? 200 : 7) << "hue " << h;
        EXPECT_EQ(mask.data[360 + h], 7);
    }
}

// The saturation decides before the hue is worked out: every largest and smallest channel pair,
// with the third channel at either end or between, in every channel order, must give the mask of
// the full conversion, around the wrap and away from it.
TEST(MaskHueRange, MatchesTheFullConversionForEveryChannelSpread)
{
    std::vector<PackedColor> colours;
    for (int mx = 0; mx < 256; ++mx)
        for (int mn = 0; mn <= mx; ++mn)
            for (const int mid : { mn, (mx + mn) / 2, mx })
            {
                const uint8_t c[3] = { (uint8_t) mx, (uint8_t) mid, (uint8_t) mn };
                const int orders[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };
                for (const auto& o : orders)
                    colours.push_back(rgb(c[o[0]], c[o[1]], c[o[2]]));
            }
    const int width = 1024, height = (int) ((colours.size() + width - 1) / width);
    SxImageRgbaBytes image(width, height);
    for (size_t i = 0; i < colours.size(); ++i)
        image.setPixel(colours[i], (int) (i % width), (int) (i / width));

    for (const auto& [hue, tolerance] : { std::pair { 355, 20 }, std::pair { 120, 45 }, std::pair { 200, 1 } })
    {
        SxImageAlphaByte mask(width, height);
        maskHueRange(image, mask, hue, tolerance, 255);
        for (size_t i = 0; i < colours.size(); ++i)
        {
            int h = packed::red(colours[i]), sat = packed::green(colours[i]), v = packed::blue(colours[i]);
            rgbToHsvInt(h, sat, v);
            const int d = h - hue;
            const bool inside = sat > 50 && (std::abs(d) < tolerance || std::abs(d - 360) < tolerance || std::abs(d + 360) < tolerance);
            ASSERT_EQ(mask.data[i], inside ? 255 : 0) << "colour " << std::hex << colours[i] << std::dec << " hue " << hue;
        }
    }
}

TEST(ColorDistanceMask, ValueInsideTheToleranceBox)
{
    SxImageRgbaBytes image(3, 1);
    image.setPixel(rgb(100, 100, 100), 0, 0);
    image.setPixel(rgb(109, 91, 100), 1, 0);
    image.setPixel(rgb(100, 100, 110), 2, 0);
    SxImageAlphaByte mask(3, 1);
    colorDistanceMask(image, mask, rgb(100, 100, 100), 10, 240);
    EXPECT_EQ(mask.data[0], 240);
    EXPECT_EQ(mask.data[1], 240);
    EXPECT_EQ(mask.data[2], 15); // a distance equal to the tolerance is outside
}

TEST(LumaWeights, BandIsZeroAtTheEndsAndOneInTheMiddle)
{
    struct Case
    {
        uint8_t grey;
        float band, highlight;
    };
    // Band [0.2, 0.6]; highlight threshold 0.6 with width 0.4.
    const Case cases[] = {
        { 0, 0.0f, 0.0f },    { 51, 0.0f, 0.0f },   { 102, 1.0f, 0.5f },
        { 153, 0.0f, 1.0f },  { 255, 0.0f, 1.0f },  { 77, 0.5f, 0.15625f },
    };
    for (const Case& c : cases)
    {
        const PackedColor colour = rgb(c.grey, c.grey, c.grey);
        EXPECT_NEAR(bandWeight(colour, 0.2f, 0.6f), c.band, 0.02f) << (int) c.grey;
        EXPECT_NEAR(highlightWeight(colour, 0.6f, 0.4f), c.highlight, 0.02f) << (int) c.grey;
    }
    EXPECT_FLOAT_EQ(lumaOfPacked(rgb(255, 0, 1)), 85.0f / 255.0f);
}

TEST(HueDistanceMask, NearHueAndDarkEnoughGetsTheValue)
{
    SxImageRgbaBytes image(4, 1);
    image.setPixel(rgb(200, 20, 10), 0, 0);   // red, luma 0.30
    image.setPixel(rgb(10, 200, 20), 1, 0);   // green
    image.setPixel(rgb(255, 200, 190), 2, 0); // red-ish but bright, luma 0.84
    image.setPixel(rgb(100, 100, 100), 3, 0); // grey: hue 0, near red
    SxImageAlphaByte mask(4, 1);
    hueDistanceMask(image, mask, { rgb(255, 0, 0) }, 15, 1, 250);
    EXPECT_EQ(mask.data[0], 250);
    EXPECT_EQ(mask.data[1], 5);
    EXPECT_EQ(mask.data[2], 250);
    EXPECT_EQ(mask.data[3], 250);
    hueDistanceMask(image, mask, { rgb(255, 0, 0) }, 15, 0, 250);
    EXPECT_EQ(mask.data[0], 5); // no luma lies below a bound of 0
}

TEST(LabDistanceMask, MarksPixelsNearAListedColourAndKeepsTheRest)
{
    SxImageRgbaBytes image(3, 1);
    image.setPixel(rgb(200, 30, 30), 0, 0);
    image.setPixel(rgb(203, 33, 30), 1, 0);
    image.setPixel(rgb(30, 30, 200), 2, 0);
    SxImageAlphaByte mask(3, 1);
    mask.data[2] = 9;
    labDistanceMask(image, mask, { rgb(200, 30, 30) }, 5.0f);
    EXPECT_EQ(mask.data[0], 255);
    EXPECT_EQ(mask.data[1], 255);
    EXPECT_EQ(mask.data[2], 9);

    // From pixels already in Lab the same pixels qualify.
    SxImageRgbaFloat lab(3, 1);
    convertToLabFloat(image, lab);
    SxImageAlphaByte fromLab(3, 1);
    fromLab.data[2] = 9;
    labDistanceMaskFromLab(lab, fromLab, { rgb(200, 30, 30) }, 5.0f);
    EXPECT_TRUE(testimages::samePixels(fromLab, mask));
}

TEST(DrawSwatchGrid, ElevenCellsDownEachColumn)
{
    SxImageRgbaBytes image(200, 200);
    std::vector<PackedColor> colours;
    for (int k = 0; k < 13; ++k)
        colours.push_back(rgb((uint8_t) (k + 1), 0, 0));
    drawSwatchGrid(image, colours);
    // Cells of 10 px: colour 10 ends the first column, colour 11 starts the second.
    EXPECT_EQ(image.getPixel(0, 0), colours[0]);
    EXPECT_EQ(image.getPixel(9, 109), colours[10]);
    EXPECT_EQ(image.getPixel(10, 0), colours[11]);
    EXPECT_EQ(image.getPixel(19, 19), colours[12]);
    EXPECT_EQ(image.getPixel(0, 110), 0u);
    EXPECT_EQ(image.getPixel(20, 0), 0u);
}

TEST(FractalNoiseMask, SameSeedSameMask)
{
    SxImageAlphaByte a(32, 32), b(32, 32), c(32, 32);
    fractalNoiseMask(a, 5, 8.0f, 64.0f, 4, 1.0f);
    fractalNoiseMask(b, 5, 8.0f, 64.0f, 4, 1.0f);
    fractalNoiseMask(c, 6, 8.0f, 64.0f, 4, 1.0f);
    EXPECT_TRUE(testimages::samePixels(a, b));
    EXPECT_FALSE(testimages::samePixels(a, c));
}

TEST(NoiseCutMask, CutsOnlyAtEntriesIntoTheGuidesFullArea)
{
    // Guide: a full block in the middle of a 12 × 1 strip.
    SxImageAlphaByte guide(12, 1), target(12, 1);
    std::fill(guide.data + 4, guide.data + 8, (uint8_t) 255);
    std::fill(target.data, target.data + 12, (uint8_t) 90);
    // Short cuts (at most 3 px) start at the entries x = 4 (left to right) and x = 7 (right to
    // left) and run into the block: nothing outside it changes.
    noiseCutMask(guide, target, 1.0f, 3, 6.0f);
    for (int x : { 0, 1, 2, 3, 8, 9, 10, 11 })
        EXPECT_EQ(target.data[x], 90) << x;
    // Long cuts clear the entries themselves.
    noiseCutMask(guide, target, 1.0f, 3, 1000.0f);
    EXPECT_EQ(target.data[4], 0);
    EXPECT_EQ(target.data[7], 0);

    // Without an entry (a guide full from the edge, or empty) nothing is cut.
    SxImageAlphaByte full(6, 6), untouched(6, 6);
    std::fill(full.data, full.data + 36, (uint8_t) 255);
    std::fill(untouched.data, untouched.data + 36, (uint8_t) 90);
    noiseCutMask(full, untouched, 1.0f, 3, 1000.0f);
    EXPECT_EQ(*std::min_element(untouched.data, untouched.data + 36), 90);
}
