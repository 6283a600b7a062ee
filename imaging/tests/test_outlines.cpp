/*
 * Checks edge, thinning, local threshold and outline filters on small masks whose result can be
 * told by hand: flat areas, a dot, a bar or a single step. Several calls pass one image as both
 * source and destination, so in-place use is covered along the way. flowLineMask takes its GPU
 * passes through an interface, and RecordingPasses stands in for them: it notes the arguments,
 * leaves the pixels alone and can report a failure. The filters differ in polarity, some drawing
 * edges in 255 on 0 and susanEdgesAlpha in 0 on 255, so the expected values cannot be carried from
 * one test to another.
 */
#include <gtest/gtest.h>
#include <vector>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxOutlines.h"

namespace
{
    SxImageAlphaByte filledMask(int w, int h, uint8_t value)
    {
        SxImageAlphaByte mask(w, h);
        // The casts come before the product, so a large mask does not overflow int.
        std::fill(mask.data, mask.data + (size_t) w * (size_t) h, value);
        return mask;
    }

    // An empty mask passes for any value, as all_of is true over an empty range.
    bool allBytes(const SxImageAlphaByte& mask, uint8_t value)
    {
        return std::all_of(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height,
                           [value](uint8_t v) { return v == value; });
    }

    int countOf(const SxImageAlphaByte& mask, uint8_t value)
    {
        return (int) std::count(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height, value);
    }

    // Records what flowLineMask asks of the GPU passes; smoothing leaves the image as it is.
    struct RecordingPasses : FlowFieldPasses
    {
        struct Smooth
        {
            float length, scale;
            int iterations, fieldWidth;
        };
        std::vector<Smooth> smooths;
        int fieldWidth = 0, fieldHeight = 0;
        // Makes smoothing report failure while structureTensorField still succeeds, so the error
        // arrives after the first pass has run.
        bool failSmoothing = false;

        bool structureTensorField(SxImageRgbaBytes& image, float, float, bool) override
        {
            fieldWidth = image.width, fieldHeight = image.height;
            return true;
        }
        bool anisotropicSmooth(SxImageRgbaBytes&, const SxImageRgbaBytes& field, float length, float scale,
                               int iterations) override
        {
            // The call is recorded before the result is chosen, so a failing pass is listed too.
            smooths.push_back({ length, scale, iterations, field.width });
            return !failSmoothing;
        }
    };
}

TEST(SobelEdges, UniformMaskIsZeroAndADotGivesARing)
{
    // The border pixels count here as well: taking the outside as 0 would give a flat 90 a false
    // edge along the rim.
    SxImageAlphaByte uniform = filledMask(7, 7, 90), out(7, 7);
    sobelEdgesAlpha(uniform, out);
    EXPECT_TRUE(allBytes(out, 0));

    SxImageAlphaByte dot(7, 7);
    dot.getLinePointer(3)[3] = 40;
    sobelEdgesAlpha(dot, dot);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
        {
            // The larger of the two distances is 1 for exactly the eight neighbours. The dot
            // itself stays 0, because the Sobel kernels have a 0 in the middle.
            const bool ring = std::max(std::abs(x - 3), std::abs(y - 3)) == 1;
            if (ring)
                EXPECT_GT(dot.getLinePointer(y)[x], 0) << x << "," << y;
            else
                EXPECT_EQ(dot.getLinePointer(y)[x], 0) << x << "," << y;
        }
    // Straight above the dot the horizontal gradient cancels out and the vertical one meets the
    // dot with weight 2: 2 · 40 = 80.
    EXPECT_EQ(dot.getLinePointer(2)[3], 80); // the 2 of the row above, on its own
}

TEST(SobelEdges, ColourChannelsSeparatelyWithAlphaKept)
{
    SxImageRgbaBytes image(5, 5), out(5, 5);
    image.fill(packed::make(255, 0, 0, 0));
    image.setPixel(packed::make(255, 40, 0, 100), 2, 2);
    // The destination gets an alpha of its own, 33 against the source's 255, to show which one is
    // kept: the destination's. The colours follow the same weight of 2, so 40 gives 80, 100 gives
    // 200 and green stays 0.
    out.fill(packed::make(33, 1, 1, 1));
    sobelEdgesColor(image, out);
    EXPECT_EQ(out.getPixel(2, 1), packed::make(33, 80, 0, 200));
    EXPECT_EQ(out.getPixel(0, 0), packed::make(33, 0, 0, 0));
}

TEST(ThinAlpha, FivePixelBarBecomesAOnePixelLine)
{
    SxImageAlphaByte mask(30, 15);
    for (int y = 5; y < 10; ++y)
        std::fill(mask.getLinePointer(y) + 3, mask.getLinePointer(y) + 27, 230);
    thinAlpha(mask);
    // The bar spans columns 3 to 26. Three columns at each end are left out, since thinning may
    // shorten or bend the line there.
    for (int x = 6; x < 24; ++x)
    {
        int set = 0;
        for (int y = 0; y < 15; ++y)
            set += mask.getLinePointer(y)[x] == 255 ? 1 : 0;
        EXPECT_EQ(set, 1) << "column " << x;
    }
    EXPECT_EQ(countOf(mask, 0) + countOf(mask, 255), 30 * 15);
}

TEST(ThinAlpha, PixelsBelowTwoHundredAreBackground)
{
    // 199 is the highest value that still counts as background, so a full mask of it must end up
    // empty.
    SxImageAlphaByte mask = filledMask(6, 6, 199);
    thinAlpha(mask);
    EXPECT_TRUE(allBytes(mask, 0));
}

TEST(ThresholdBelowLocalMean, DarkDetailBecomesZero)
{
    SxImageAlphaByte mask = filledMask(21, 21, 200);
    mask.getLinePointer(10)[10] = 100;
    SxImageAlphaByte out(21, 21);
    thresholdBelowLocalMeanAlpha(mask, out, 4.0f, 0.0f);
    // The dark pixel pulls its own local mean below 200 but stays well under it. Pixel (2, 2) lies
    // in a flat area where value and mean are equal, and that counts as not below.
    EXPECT_EQ(out.getLinePointer(10)[10], 0);
    EXPECT_EQ(out.getLinePointer(2)[2], 255);

    // Full tolerance leaves no margin, yet the dark pixel is still below its mean.
    thresholdBelowLocalMeanAlpha(mask, mask, 4.0f, 1.0f);
    // This run writes into its source, so it has to come after the check that needs the mask
    // intact.
    EXPECT_EQ(mask.getLinePointer(10)[10], 0);
}

TEST(ThresholdBelowLocalMean, ColourFormWritesGreyWithTheSourceAlpha)
{
    SxImageRgbaBytes image(15, 15);
    image.fill(packed::make(44, 200, 200, 200));
    image.setPixel(packed::make(44, 20, 20, 20), 7, 7);
    // The result goes into the source image; grey 20 among 200 turns black, the rest white, and
    // alpha 44 is kept in both.
    thresholdBelowLocalMeanColor(image, image, 3.0f, 0.5f);
    EXPECT_EQ(image.getPixel(7, 7), packed::make(44, 0, 0, 0));
    EXPECT_EQ(image.getPixel(1, 1), packed::make(44, 255, 255, 255));
}

TEST(FlowLineMask, StrengthZeroRunsOneSmoothingIteration)
{
    struct Case
    {
        float strength;
        int firstIterations;
    };
    // Strength 1 adds five iterations to the one that strength 0 runs, and a negative strength is
    // treated as 0 instead of giving no iterations or a negative number.
    for (const Case c : { Case { 0.0f, 1 }, Case { 1.0f, 6 }, Case { -3.0f, 1 } })
    {
        SxImageAlphaByte mask = filledMask(64, 32, 128);
        RecordingPasses passes;
        ASSERT_TRUE(flowLineMask(mask, c.strength, 2.0f, 1.0f, false, passes));
        // The lines below index both entries, so a wrong count has to end the test here.
        ASSERT_EQ(passes.smooths.size(), 2u);
        EXPECT_EQ(passes.smooths[0].iterations, c.firstIterations) << c.strength;
        EXPECT_EQ(passes.smooths[0].length, 7.5f);
        EXPECT_EQ(passes.smooths[1].iterations, 1);
        EXPECT_EQ(passes.smooths[1].length, 3.5f);
        // The lengths 7.5 and 3.5 are exact in binary and can be compared with EXPECT_EQ; the
        // scale is a computed product and gets a few units of rounding.
        EXPECT_FLOAT_EQ(passes.smooths[1].scale, passes.smooths[0].scale * 0.5f);
    }
}

TEST(FlowLineMask, FieldAtMostAThousandPixelsAndLinesOnBlack)
{
    SxImageAlphaByte mask = filledMask(2000, 500, 200);
    for (int y = 0; y < 500; ++y)
        mask.getLinePointer(y)[1000] = 20;
    RecordingPasses passes;
    ASSERT_TRUE(flowLineMask(mask, 0.0f, 4.0f, 1.0f, false, passes));
    // The longer side of 2000 is halved to 1000 and the height follows in proportion, 500 to 250.
    // The result still has the mask's own size, so the line is looked up at column 1000.
    EXPECT_EQ(passes.fieldWidth, 1000);
    EXPECT_EQ(passes.fieldHeight, 250);
    EXPECT_EQ(mask.getLinePointer(250)[1000], 255);
    EXPECT_EQ(mask.getLinePointer(250)[200], 0);

    SxImageAlphaByte small = filledMask(40, 20, 200);
    RecordingPasses full;
    ASSERT_TRUE(flowLineMask(small, 0.0f, 4.0f, 1.0f, true, full));
    // A mask below the limit is not enlarged: the field keeps its width of 40.
    EXPECT_EQ(full.fieldWidth, 40);
}

TEST(FlowLineMask, AFailedPassLeavesTheMask)
{
    SxImageAlphaByte mask(16, 16);
    testimages::fillRandom(mask, 12);
    const SxImageAlphaByte before(mask);
    RecordingPasses passes;
    passes.failSmoothing = true;
    // The mask must not be written before the last pass has succeeded, or a failure would leave it
    // half changed.
    EXPECT_FALSE(flowLineMask(mask, 1.0f, 2.0f, 1.0f, false, passes));
    EXPECT_TRUE(testimages::samePixels(mask, before));
}

TEST(SusanEdges, MaskSmallerThanTheWindowIsUnchanged)
{
    // Two columns are too narrow for the window, so there is no pixel to judge and the random
    // content must survive.
    SxImageAlphaByte mask(2, 5);
    testimages::fillRandom(mask, 1);
    const SxImageAlphaByte before(mask);
    susanEdgesAlpha(mask);
    EXPECT_TRUE(testimages::samePixels(mask, before));
}

TEST(SusanEdges, AStepEdgeIsDrawnBlackOnWhite)
{
    SxImageAlphaByte mask(24, 16);
    for (int y = 0; y < 16; ++y)
        std::fill(mask.getLinePointer(y) + 12, mask.getLinePointer(y) + 24, 220);
    susanEdgesAlpha(mask);
    int edgeColumns = 0;
    for (int x = 0; x < 24; ++x)
        edgeColumns += mask.getLinePointer(8)[x] == 0 ? 1 : 0;
    EXPECT_GE(edgeColumns, 1);
    // The step lies between columns 11 and 12, so the mark may fall on either side of it or on
    // both, but no wider.
    EXPECT_LE(edgeColumns, 2);
    EXPECT_EQ(mask.getLinePointer(8)[3], 255);
    EXPECT_EQ(mask.getLinePointer(8)[20], 255);
    EXPECT_EQ(countOf(mask, 0) + countOf(mask, 255), 24 * 16);

    SxImageAlphaByte flat = filledMask(12, 12, 90);
    susanEdgesAlpha(flat);
    EXPECT_TRUE(allBytes(flat, 255));
}

TEST(SusanEdges, DiscResponseFindsTheSameStep)
{
    SxImageAlphaByte mask(30, 20), edges(30, 20);
    for (int y = 0; y < 20; ++y)
        std::fill(mask.getLinePointer(y) + 15, mask.getLinePointer(y) + 30, 220);
    susanEdgeResponse37(mask, edges, 2650);
    EXPECT_GT(countOf(edges, 255), 0);
    // This form has the opposite polarity: the edge is 255 and flat areas on both sides are 0.
    EXPECT_EQ(edges.getLinePointer(10)[5], 0);
    EXPECT_EQ(edges.getLinePointer(10)[25], 0);
}

TEST(ScaledOutlines, KeepTheSizeAndAUniformMaskHasNoEdges)
{
    // The output starts at 9, so the zeros must have been written by the call and cannot be left
    // over.
    SxImageAlphaByte uniform = filledMask(300, 200, 128), out = filledMask(300, 200, 9);
    edgeOutlineAlphaScaled(uniform, out, 1.0f, 100.0f);
    EXPECT_TRUE(allBytes(out, 0));

    SxImageAlphaByte mask(300, 200);
    for (int y = 0; y < 200; ++y)
        std::fill(mask.getLinePointer(y) + 150, mask.getLinePointer(y) + 300, 255);
    inkOutlineAlphaScaled(mask, 1.0f, 0.5f, 100.0f);
    EXPECT_EQ(mask.width, 300);
    // The step at column 150 is compared with a flat column instead of a fixed value, because
    // resampling may soften the line.
    EXPECT_GT(mask.getLinePointer(100)[150], mask.getLinePointer(100)[20]);
}
