/*
 * Checks the watercolour base rendering and the outline filters on small synthetic images with
 * known answers. The helpers build flat masks, a noisy two-tone step and a soft paint tip, and the
 * tests feed these through the filters and compare pixels. Rendering overwrites the image it is
 * given and hands the edge mask back through a holder, so tests that run it more than once on the
 * same picture copy the pixels first. Most expectations are relations or small tolerances; exact
 * values appear where the arithmetic can be done by hand.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "EmbeddedResources.h"
#include "ImagingTestImages.h"
#include "SxImageCache.h"
#include "SxOutlines.h"
#include "SxThresholdBand.h"
#include "SxWatercolorBase.h"

using namespace testimages;

namespace
{
    // Fills width · height bytes in one go, which relies on mask rows lying back to back without
    // padding.
    SxImageAlphaByte flatMask(int width, int height, uint8_t value)
    {
        SxImageAlphaByte mask(width, height);
        std::memset(mask.data, value, (size_t) width * (size_t) height);
        return mask;
    }

    // Walks the mask as one contiguous run; a mask with no pixels passes for every value.
    bool allBytesAre(const SxImageAlphaByte& mask, uint8_t value)
    {
        for (int i = 0; i < mask.width * mask.height; ++i)
            if (mask.data[i] != value)
                return false;
        return true;
    }

    // Takes the first byte as the reference, so the mask needs at least one pixel.
    bool isFlat(const SxImageAlphaByte& mask) { return allBytesAre(mask, mask.data[0]); }

    // Dark left half, light right half, each with a little noise.
    void fillNoisyStep(SxImageRgbaBytes& image)
    {
        fillRandom(image, 4);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                uint8_t* p = image.getLinePointer(y) + x * 4;
                // The noise adds 0 to 6 levels, so the left half spans 60 … 66 and the right half
                // 190 … 196. Byte 0 is alpha and is set opaque; the colour bytes follow it.
                const int base = x < image.width / 2 ? 60 : 190;
                p[0] = 255;
                for (int c = 1; c < 4; ++c)
                    p[c] = (uint8_t) (base + p[c] % 7);
            }
    }

    SxImageAlphaByte octagonLikeTip()
    {
        SxImageAlphaByte tip(16, 16);
        // A diamond cut off by the square: in row 0 the vertical distance is 7.5, so only x = 5 …
        // 10 stay below 11 and get 255. A corner has distance 15 and gets 60, which is low but not
        // zero.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tip.data[y * 16 + x] = std::abs(x - 7.5f) + std::abs(y - 7.5f) < 11.0f ? 255 : 60;
        return tip;
    }
}

TEST(WatercolorBase, PaintTipIsTheOctagonKeptInTheGreyImageCache)
{
    // The resources are installed before the tip is first requested. The returned pointer is the
    // cache's own image, as the comparison with the "Octagon" entry shows, so the test must not
    // delete it.
    installEmbeddedResources();
    SxImageAlphaByte* tip = getWatercolorPaintTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(getWatercolorPaintTip(), tip); // decoded once
    EXPECT_EQ(getUiGrayImageCache().getImage("Octagon"), tip);
    EXPECT_GE(tip->data[tip->height / 2 * tip->width + tip->width / 2], 128); // inside the paint neighbourhood
    EXPECT_LT(tip->data[0], 128);                                              // the corners outside it
}

TEST(WatercolorBase, WorkingSizeFollowsTheLongSide)
{
    struct Case { int width, height; bool fast; int workWidth, workHeight; };
    // The sizes are exact, including the extra pixel some sides get: 2000 x 3000 in fast mode
    // gives 1001 x 1501, while 3000 x 2000 gives 1500 x 1000. A change in rounding fails here even
    // if the scale stays right.
    const Case cases[] = {
        { 2000, 3000, true, 1001, 1501 }, { 2000, 3000, false, 1334, 2001 },
        { 3000, 2000, true, 1500, 1000 }, { 3000, 2000, false, 3001, 2000 },
        { 4000, 3000, true, 1501, 1125 },
    };
    for (const auto& c : cases)
    {
        const WatercolorWorkingSize size = watercolorWorkingSize(c.width, c.height, c.fast);
        EXPECT_EQ(size.width, c.workWidth) << c.width << " x " << c.height << (c.fast ? " fast" : "");
        EXPECT_EQ(size.height, c.workHeight) << c.width << " x " << c.height << (c.fast ? " fast" : "");
    }
    // A zero side must give a zero width instead of failing in the scale calculation.
    EXPECT_EQ(watercolorWorkingSize(0, 10, true).width, 0);
}

TEST(WatercolorBase, TransparentImageBecomesOpaqueMidGreyPaint)
{
    SxImageRgbaBytes image(48, 32);
    SxHeldImage<SxImageAlphaByte> edges;
    renderWatercolorBase(image, edges, octagonLikeTip(), 0.5f, 0.5f, 0.5f, 1.0f, false);
    // The holder has to be filled before the mask is dereferenced, so this check ends the test on
    // failure.
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->width, 48);
    EXPECT_EQ(edges->height, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
        {
            const PackedColor p = image.getPixel(x, y);
            ASSERT_EQ(packed::alpha(p), 255);
            ASSERT_NEAR(packed::red(p), 127, 1); // the paint average loses at most one level
            ASSERT_EQ(packed::red(p), packed::green(p));
        }
    EXPECT_TRUE(isFlat(*edges)); // no edges in flat paint
}

TEST(WatercolorBase, PaintFlattensDetailAndEdgesFollowTheAreas)
{
    // Two flat halves with fine noise on top: the paint keeps the halves and drops the noise;
    // the wet edges mark the boundary between them.
    SxImageRgbaBytes image(120, 80);
    fillNoisyStep(image);
    SxHeldImage<SxImageAlphaByte> edges;
    renderWatercolorBase(image, edges, octagonLikeTip(), 0.5f, 1.0f, 1.0f, 1.0f, false);
    // The ranges cover columns 10 … 44 and 75 … 109. Both stay at least 15 pixels from the step at
    // column 60, so paint mixed across the boundary does not enter the measurement.
    for (const int left : { 10, 75 }) // inside each half, away from the step
    {
        int low = 255, high = 0;
        for (int y = 20; y < 60; ++y)
            for (int x = left; x < left + 35; ++x)
            {
                low = std::min<int>(low, packed::red(image.getPixel(x, y)));
                high = std::max<int>(high, packed::red(image.getPixel(x, y)));
            }
        EXPECT_LE(high - low, 2) << "half from " << left; // the noise spans 7 levels
        EXPECT_NEAR(low, left < 60 ? 62 : 192, 4);
    }
    // Column 60 is the first light column and column 20 lies deep in the dark half. Only a
    // difference is required, since the sign of the edge is not fixed here.
    EXPECT_NE(edges->getLinePointer(40)[60], edges->getLinePointer(40)[20]);

    SxImageRgbaBytes again(120, 80);
    again.copyPixelsFrom(image);
    SxHeldImage<SxImageAlphaByte> edgesAgain;
    // Area size 0 with factor 2 gives a scatter distance of (1 − 0) · 2 = 2, so the random part is
    // active, unlike in the first rendering with area size 1.
    renderWatercolorBase(again, edgesAgain, octagonLikeTip(), 0.5f, 1.0f, 0.0f, 2.0f, false);
    SxHeldImage<SxImageAlphaByte> edgesThird;
    // The previous call painted over its input, so the pixels are restored; otherwise the two runs
    // would start from different images.
    again.copyPixelsFrom(image);
    renderWatercolorBase(again, edgesThird, octagonLikeTip(), 0.5f, 1.0f, 0.0f, 2.0f, false);
    EXPECT_TRUE(samePixels(*edgesAgain, *edgesThird)); // the scatter repeats for its fixed seed
}

TEST(WatercolorBase, FullAreaSizeScattersNothing)
{
    // The scatter distance is (1 − area size) · scatter factor.
    SxImageRgbaBytes photo(60, 40);
    fillNoisyStep(photo);
    // Renders a fresh copy each time, so the calls differ only in area size and scatter factor.
    // The returned holder lives until the end of the comparing expression.
    const auto edgesFor = [&](float area, float scatterFactor) {
        SxImageRgbaBytes image(60, 40);
        image.copyPixelsFrom(photo);
        SxHeldImage<SxImageAlphaByte> edges;
        renderWatercolorBase(image, edges, octagonLikeTip(), 0.5f, 1.0f, area, scatterFactor, false);
        return edges;
    };
    // With area size 1 the distance is 0 · 4 = 0, the same as with factor 0. With area size 0 the
    // distances are 0 and 4, so the masks must differ.
    EXPECT_TRUE(samePixels(*edgesFor(1.0f, 0.0f), *edgesFor(1.0f, 4.0f)));
    EXPECT_FALSE(samePixels(*edgesFor(0.0f, 0.0f), *edgesFor(0.0f, 4.0f)));
}

TEST(WatercolorBase, EmptyImageGivesAnEmptyEdgeMask)
{
    SxImageRgbaBytes image;
    SxHeldImage<SxImageAlphaByte> edges;
    renderWatercolorBase(image, edges, octagonLikeTip(), 0.5f, 0.5f, 0.5f, 1.0f, true);
    // Even without pixels the caller gets a mask object, so code after the rendering can use the
    // holder without a null test.
    ASSERT_TRUE(edges);
    EXPECT_TRUE(edges->isEmpty());
}

TEST(OutlineMask, FlatSourceGivesAFlatMaskAndZeroRestrictionGivesZero)
{
    const SxImageAlphaByte source = flatMask(30, 20, 140);
    for (float blur : { 0.0f, 2.0f })
    {
        SxImageAlphaByte outline(30, 20);
        makeOutlineMask(source, outline, nullptr, 4.0f, blur, 0.6f);
        EXPECT_TRUE(isFlat(outline)) << "blur " << blur;

        SxImageAlphaByte restricted(30, 20);
        const SxImageAlphaByte none = flatMask(30, 20, 0);
        // A null restriction leaves the outline unrestricted, while a mask of zeros must suppress
        // it everywhere, with and without blur.
        makeOutlineMask(source, restricted, &none, 4.0f, blur, 0.6f);
        EXPECT_TRUE(allBytesAre(restricted, 0)) << "blur " << blur;
    }
}

TEST(OutlineMask, DarkLineOnLightBecomesInk)
{
    SxImageRgbaBytes source(40, 40);
    source.fill(packed::make(255, 220, 220, 220));
    for (int y = 0; y < 40; ++y)
        source.setPixel(packed::make(255, 20, 20, 20), 20, y);
    SxImageAlphaByte outline(40, 40);
    makeOutlineMaskFromColor(source, outline, nullptr, 5.0f, 0.0f, 0.6f);
    // Ink is the high end of the mask: the dark column must exceed the light background by more
    // than 50 levels.
    EXPECT_GT(outline.getLinePointer(20)[20], outline.getLinePointer(20)[5] + 50);

    SxImageRgbaBytes asImage(40, 40);
    makeOutlineImage(source, asImage, nullptr, 5.0f, 0.0f, 0.6f);
    // The image variant runs with the same settings, so its grey level must equal the mask value
    // exactly, with full alpha.
    EXPECT_EQ(asImage.getPixel(20, 20), packed::make(255, outline.getLinePointer(20)[20], outline.getLinePointer(20)[20],
                                                     outline.getLinePointer(20)[20]));
}

TEST(Outlines, SobelOfFlatIsZeroAndADotGivesARing)
{
    SxImageAlphaByte flat = flatMask(9, 9, 90), edges(9, 9);
    sobelEdgesAlpha(flat, edges);
    EXPECT_TRUE(allBytesAre(edges, 0));

    SxImageAlphaByte dot(9, 9);
    dot.data[4 * 9 + 4] = 100;
    // If row 3 were overwritten before row 4 is read, the centre would see 200, 200, 200 above and
    // 0 below, and would no longer come out as 0.
    sobelEdgesAlpha(dot, dot); // in place reads the unchanged source
    EXPECT_EQ(dot.data[4 * 9 + 4], 0);
    EXPECT_EQ(dot.data[3 * 9 + 4], 200); // |gy| = 2 · 100
    EXPECT_EQ(dot.data[3 * 9 + 3], 200); // |gx| + |gy| = 100 + 100
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(dot.data[i], 0); // border
}

TEST(Outlines, LocalMeanRatioOfAUniformMaskIsFull)
{
    const SxImageAlphaByte uniform = flatMask(20, 20, 80);
    SxImageAlphaByte ratio(20, 20);
    // Each pixel equals its local mean, so 80 / 80 = 1 maps to 255.
    normalizeByLocalMeanAlpha(uniform, ratio, 3.0f, 0.6f);
    EXPECT_TRUE(allBytesAre(ratio, 255)); // 255 before the levels, and levels keep white

    SxImageAlphaByte zero(20, 20), zeroRatio(20, 20);
    normalizeByLocalMeanAlpha(zero, zeroRatio, 3.0f, 0.6f);
    EXPECT_TRUE(allBytesAre(zeroRatio, 0)); // 0 over 0
}

TEST(Outlines, InkOutlineKeepsTheMedianInTheSourceAndGlowOnlyAdds)
{
    SxImageAlphaByte image(40, 30);
    fillRandom(image, 7);
    for (int i = 0; i < 40 * 30; ++i)
        image.data[i] = (uint8_t) ((i % 40 < 20 ? 40 : 200) + image.data[i] % 9);
    // Each run gets its own clone because the filter also rewrites its source, which the test
    // inspects afterwards.
    SxHeldImage<SxImageAlphaByte> kept(image.clone()), inverted(image.clone()), glowing(image.clone());
    SxImageAlphaByte keptOut(40, 30), invertedOut(40, 30), glowOut(40, 30);
    inkOutlineAlpha(*kept, keptOut, 0.5f, 0.2f, 0.0f, true, 0.5f);
    inkOutlineAlpha(*inverted, invertedOut, 0.5f, 0.2f, 0.0f, false, 0.5f);
    inkOutlineAlpha(*glowing, glowOut, 0.5f, 0.2f, 2.0f, true, 0.5f);

    for (int i = 0; i < 40 * 30; ++i)
    {
        // The flag only decides how the source is left: as the median, or as 255 minus it.
        ASSERT_EQ(inverted->data[i], 255 - kept->data[i]);
        ASSERT_GE(glowOut.data[i], keptOut.data[i]);
    }
    EXPECT_GT(keptOut.getLinePointer(15)[20], keptOut.getLinePointer(15)[5]); // ink along the step
}

TEST(Outlines, ThresholdBandSetsTheBandAndInvertsTheRest)
{
    SxImageAlphaByte mask(4, 1);
    const uint8_t levels[] = { 9, 10, 15, 20 };
    std::memcpy(mask.data, levels, 4);
    // The lower limit belongs to the band and the upper one does not: 10 and 15 become 255, while
    // 9 and 20 become 0.
    thresholdBandAlpha(mask, 10, 20, 255);
    EXPECT_EQ(std::vector<uint8_t>(mask.data, mask.data + 4), (std::vector<uint8_t> { 0, 255, 255, 0 }));
}
