/*
 * Checks motion blur, stack blur and the Otsu threshold on small images. Most expected values are
 * worked by hand; the stack blur is also compared with a slow direct sum over random pixels. The
 * two blurs are run in place as well, where reading a pixel already overwritten would change the
 * result.
 */
#include <gtest/gtest.h>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMotionBlur.h"
#include "SxStackBlur.h"
#include "SxThresholdBand.h"

namespace
{
    PackedColor rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return packed::make(a, r, g, b); }
}

TEST(MotionBlur, AngleZeroAveragesToTheRightByAlpha)
{
    SxImageRgbaBytes source(8, 1), destination(8, 1);
    // Pixel 2 is fully transparent with red 20, so its colour must not enter an average although
    // its place still counts for alpha.
    for (int x = 0; x < 8; ++x)
        source.setPixel(rgb((uint8_t) (x * 10), 0, 0, x == 2 ? 0 : 255), x, 0);
    motionBlurColor(source, destination, 5.0f, 0.0f, false);
    struct Case
    {
        int x, red, alpha;
    };
    // x = 0 sees 0, 10, (20 transparent), 30, 40; the right edge cuts the last walks short.
    const Case cases[] = { { 0, 20, 204 }, { 1, 32, 204 }, { 3, 50, 255 }, { 6, 65, 255 }, { 7, 70, 255 } };
    // Red divides by the opaque pixels, alpha by all pixels walked. At x = 0 that is (0 + 10 + 30
    // + 40) / 4 = 20 and 4 · 255 / 5 = 204. At x = 6 only two pixels are left, (60 + 70) / 2 = 65,
    // and alpha stays 255.
    for (const Case& c : cases)
    {
        EXPECT_EQ(packed::red(destination.getPixel(c.x, 0)), c.red) << c.x;
        EXPECT_EQ(packed::alpha(destination.getPixel(c.x, 0)), c.alpha) << c.x;
    }

    // Both ways counts the start twice: x = 7 sees 70, 70, 60, 50, 40, 30.
    motionBlurColor(source, destination, 5.0f, 0.0f, true);
    // (70 + 70 + 60 + 50 + 40 + 30) / 6 = 53.3, truncated.
    EXPECT_EQ(packed::red(destination.getPixel(7, 0)), 53);

    // In place gives the same as into a separate image.
    SxImageRgbaBytes inPlace(source);
    motionBlurColor(inPlace, inPlace, 5.0f, 0.0f, true);
    EXPECT_TRUE(testimages::samePixels(inPlace, destination));
}

TEST(MotionBlur, ShortLengthWritesNothing)
{
    SxImageRgbaBytes source(4, 4), destination(4, 4);
    testimages::fillRandom(source, 3);
    destination.fill(rgb(1, 2, 3));
    // A length below one pixel returns early, so the destination keeps its fill and does not
    // receive the source.
    motionBlurColor(source, destination, 0.9f, 1.0f, true);
    EXPECT_EQ(destination.getPixel(2, 2), rgb(1, 2, 3));
}

TEST(StackBlur, RadiusOneWeighsOneTwoOne)
{
    SxImageRgbaBytes source(5, 5), destination(5, 5);
    source.fill(rgb(0, 0, 0, 0));
    source.setPixel(rgb(160, 80, 16, 255), 2, 2);
    stackBlurColor(source, destination, 1.0f);
    // The separable tent: 2·2/16 at the centre, 2·1/16 beside it, 1/16 on the diagonal (each
    // pass truncates).
    struct Case
    {
        int x, y, red, alpha;
    };
    // Truncating twice shows in alpha: 255 · 2 / 4 = 127 after the first pass, then 127 · 2 / 4 =
    // 63. On the diagonal 255 / 4 = 63, then 63 / 4 = 15.
    const Case cases[] = { { 2, 2, 40, 63 }, { 1, 2, 20, 31 }, { 2, 3, 20, 31 }, { 1, 1, 10, 15 }, { 0, 2, 0, 0 } };
    for (const Case& c : cases)
    {
        EXPECT_EQ(packed::red(destination.getPixel(c.x, c.y)), c.red) << c.x << "," << c.y;
        EXPECT_EQ(packed::alpha(destination.getPixel(c.x, c.y)), c.alpha) << c.x << "," << c.y;
    }

    SxImageRgbaBytes copy(source);
    stackBlurColor(copy, copy, 0.5f);
    EXPECT_TRUE(testimages::samePixels(copy, source));
    stackBlurColor(copy, copy, 1.0f);
    EXPECT_TRUE(testimages::samePixels(copy, destination));
}

// The sliding tent gives the direct weighted sums, radii from 1 to wider than the image.
TEST(StackBlur, SlidingSumsEqualTheDirectTent)
{
    const auto directTent = [](const SxImageRgbaBytes& source, int r) {
        // The divisor is the sum of the tent's weights: for r = 2, 1 + 2 + 3 + 2 + 1 = 9 = 3 · 3.
        const int w = source.width, h = source.height, divisor = (r + 1) * (r + 1);
        const auto pass = [&](const SxImageRgbaBytes& in, SxImageRgbaBytes& out, bool rows) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c)
                    {
                        int sum = 0;
                        for (int k = -r; k <= r; ++k)
                        {
                            // Positions past an edge repeat the edge pixel, so the divisor stays
                            // the same everywhere, even at r = 30 on a 23 × 17 image.
                            const int sx = rows ? std::clamp(x + k, 0, w - 1) : x, sy = rows ? y : std::clamp(y + k, 0, h - 1);
                            sum += (r + 1 - std::abs(k)) * in.getLinePointer(sy)[sx * 4 + c];
                        }
                        out.getLinePointer(y)[x * 4 + c] = (uint8_t) (sum / divisor);
                    }
        };
        SxImageRgbaBytes rows(w, h), result(w, h);
        // Rows come first and are stored as truncated bytes; the other order could round
        // differently.
        pass(source, rows, true);
        pass(rows, result, false);
        return result;
    };
    SxImageRgbaBytes source(23, 17);
    testimages::fillRandom(source, 8);
    for (int r : { 1, 2, 5, 16, 30 })
    {
        SxImageRgbaBytes blurred(23, 17);
        stackBlurColor(source, blurred, (float) r);
        EXPECT_TRUE(testimages::samePixels(blurred, directTent(source, r))) << "radius " << r;
    }
}

TEST(OtsuThreshold, SeparatesTwoHalves)
{
    SxImageAlphaByte mask(10, 4);
    for (int i = 0; i < 40; ++i)
        mask.data[i] = i < 20 ? 50 : 200;
    // The darker group turns to 255 and the brighter one to 0.
    thresholdAlphaOtsu(mask);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(mask.data[i], i < 20 ? 255 : 0) << i;

    // A flat mask has nothing to separate: the threshold is 0.
    SxImageAlphaByte flat(3, 3);
    std::fill(flat.data, flat.data + 9, (uint8_t) 90);
    thresholdAlphaOtsu(flat);
    EXPECT_EQ(flat.data[4], 0);
}
