/*
 * Checks a tone correction that lifts dark regions and lowers bright ones, first on single pixels
 * and then on whole images. The pixel steps take a regional weight that decides whether they act
 * at all. The image tests compare mean lightness per half, or exact pixels where nothing may
 * change. They also cover in-place use, mismatched sizes and the split into row bands.
 */
#include <gtest/gtest.h>
#include "ImagingTestImages.h"
#include "SxHslPixel.h"
#include "SxImageRgbaBytes.h"
#include "SxShadowsHighlights.h"
#include "foundation/SxRowBands.h"

namespace
{
    // Left half dark, right half bright, opaque; a little texture so no pixel is grey.
    SxImageRgbaBytes darkAndBrightHalves(int width, int height)
    {
        SxImageRgbaBytes image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int base = x < width / 2 ? 30 : 215;
                // The ripple runs from 0 to 19, so the brightest channel is 215 + 19 = 234 and the
                // casts to a byte cannot wrap.
                const int ripple = (x * 7 + y * 3) % 20;
                image.setPixel(packed::make(255, (uint8_t) (base + ripple), (uint8_t) (base + ripple / 2), (uint8_t) base), x, y);
            }
        return image;
    }

    double meanLightness(const SxImageRgbaBytes& image, int fromX, int toX)
    {
        // toX is exclusive, and the range must hold at least one pixel: with a count of 0 the
        // division gives NaN.
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = fromX; x < toX; ++x, ++count)
                sum += pixelLightness(image.getPixel(x, y));
        return sum / count;
    }
}

TEST(ShadowsHighlights, PixelStepsLeaveRegionsOutsideTheirRange)
{
    const PackedColor pixels[] = { packed::make(255, 20, 40, 60), packed::make(128, 120, 130, 140),
                                   packed::make(255, 240, 230, 250) };
    for (PackedColor p : pixels)
    {
        // Shadows only act where the regional weight is below 0.6 · 255 = 153.
        for (int w : { 153, 200, 255 })
        {
            // Starts at 0, which differs from the test pixels, so equality proves that the step
            // copies the pixel through, alpha included, and does not just return early.
            PackedColor out = 0;
            shadowPixel(out, p, 220, (uint8_t) w, 1.0f, 1.0f);
            EXPECT_EQ(out, p) << "weight " << w;
        }
        // Highlights only act where the regional weight is above mid grey.
        for (int w : { 0, 100, 127 })
        {
            PackedColor out = 0;
            highlightPixel(out, p, 200, (uint8_t) w, 1.0f, 1.0f);
            EXPECT_EQ(out, p) << "weight " << w;
        }
    }
}

TEST(ShadowsHighlights, PixelStepsLiftShadowsAndTemperHighlights)
{
    const PackedColor dark = packed::make(255, 30, 40, 50);
    PackedColor lifted = 0;
    shadowPixel(lifted, dark, 215, 40, 1.0f, 1.0f);
    EXPECT_GT(pixelLightness(lifted), pixelLightness(dark));

    PackedColor half = 0;
    // Halving the first factor must land strictly between the untouched pixel and the full lift,
    // which rules out a step that is merely on or off.
    shadowPixel(half, dark, 215, 40, 0.5f, 1.0f);
    EXPECT_GT(pixelLightness(half), pixelLightness(dark));
    EXPECT_LT(pixelLightness(half), pixelLightness(lifted));

    const PackedColor bright = packed::make(255, 230, 220, 210);
    PackedColor tempered = 0;
    highlightPixel(tempered, bright, 220, 250, 1.0f, 1.0f);
    EXPECT_LT(pixelLightness(tempered), pixelLightness(bright));
    EXPECT_EQ(packed::alpha(tempered), 255);
}

TEST(ShadowsHighlights, PassLiftsTheDarkHalfAndTempersTheBrightHalf)
{
    const SxImageRgbaBytes source = darkAndBrightHalves(96, 32);
    SxImageRgbaBytes destination(96, 32);
    shadowsHighlightsPass(destination, source, 1.0f, 1.0f, 1.0f);

    // The halves meet at column 48. Columns 40 to 55 are left out, because the regional weight
    // near the border mixes dark and bright and the effect there is not clear-cut.
    EXPECT_GT(meanLightness(destination, 0, 40), meanLightness(source, 0, 40) + 5.0);
    EXPECT_LT(meanLightness(destination, 56, 96), meanLightness(source, 56, 96));
}

TEST(ShadowsHighlights, ZeroAmountsReturnTheSourceAlsoInPlace)
{
    SxImageRgbaBytes image = darkAndBrightHalves(40, 20);
    const SxImageRgbaBytes before(image);
    SxImageRgbaBytes destination(40, 20);
    shadowsHighlightsPass(destination, image, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(testimages::samePixels(destination, before));

    // Source and destination are the same object here, so the pass must not read pixels it has
    // already changed as if they were source. The copy in before was taken earlier for that
    // reason.
    shadowsHighlightsPass(image, image, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(testimages::samePixels(image, before));
}

TEST(ShadowsHighlights, MismatchedSizesChangeNothing)
{
    const SxImageRgbaBytes source = darkAndBrightHalves(20, 20);
    SxImageRgbaBytes destination(10, 20);
    const SxImageRgbaBytes before(destination);
    // The widths differ, 10 against 20, while the heights agree, so a check of the height alone
    // would not be enough to stop these calls.
    shadowsHighlightsColor(destination, source, 1.0f, 1.0f, 1.0f);
    contrastedHdrColor(destination, source, 1.0f, 1.0f, 1.0f, 0.0f);
    highlightsOnlyColor(destination, source, 1.0f);
    EXPECT_TRUE(testimages::samePixels(destination, before));
}

TEST(ShadowsHighlights, ContrastedHdrOfAFullyGreyedImageStaysGrey)
{
    const SxImageRgbaBytes source = darkAndBrightHalves(64, 32);
    SxImageRgbaBytes destination(64, 32);
    // The last argument of 0 takes out the colour. Exactly equal channels show that no other step
    // brings a tint back.
    contrastedHdrColor(destination, source, 0.8f, 0.6f, 0.5f, 0.0f);
    for (int y = 0; y < destination.height; ++y)
        for (int x = 0; x < destination.width; ++x)
        {
            const PackedColor p = destination.getPixel(x, y);
            ASSERT_EQ(packed::red(p), packed::green(p)) << x << "," << y;
            ASSERT_EQ(packed::green(p), packed::blue(p)) << x << "," << y;
        }
}

// The pixel steps run in row bands: one thread and all cores give the same bytes.
TEST(ShadowsHighlights, BandsGiveTheOneThreadBytes)
{
    // 203 rows do not divide evenly into 2, 4 or 8 bands, so bands of unequal height are covered
    // on common core counts.
    const SxImageRgbaBytes source = darkAndBrightHalves(301, 203);
    SxImageRgbaBytes oneThread(source.width, source.height), allCores(source.width, source.height);
    SxImageRgbaBytes contrastOne(source.width, source.height), contrastAll(source.width, source.height);
    // The limit applies to the calls inside the lambda; the same calls below run without it and
    // write to their own images, so the two results stay separate.
    sx::runWithThreadLimit(1, [&] {
        shadowsHighlightsColor(oneThread, source, 0.8f, 0.4f, 1.0f);
        contrastedHdrColor(contrastOne, source, 0.45f, 0.25f, 0.75f, 0.6f);
    });
    shadowsHighlightsColor(allCores, source, 0.8f, 0.4f, 1.0f);
    contrastedHdrColor(contrastAll, source, 0.45f, 0.25f, 0.75f, 0.6f);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
        {
            ASSERT_EQ(oneThread.getPixel(x, y), allCores.getPixel(x, y)) << x << ", " << y;
            ASSERT_EQ(contrastOne.getPixel(x, y), contrastAll.getPixel(x, y)) << x << ", " << y;
        }
}
