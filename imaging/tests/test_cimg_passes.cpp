/*
 * Runs the image passes on small synthetic images and checks pixels worked out by hand or
 * properties such as unchanged alpha. The passes overwrite the image they are given and report
 * success as a boolean, so a test that needs the old pixels copies them before the call. Success
 * is asserted first, which ends the test before stale pixels are compared. The two helpers at the
 * top build and check uniform masks.
 */
#include <gtest/gtest.h>
#include "ImagingTestImages.h"
#include "SxCImgPasses.h"
#include "SxCImgSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

using cimg_library::CImg;

namespace
{
    SxImageAlphaByte filledMask(int w, int h, uint8_t value)
    {
        // The sides are widened to size_t before multiplying, so the byte count is not computed in
        // int.
        SxImageAlphaByte mask(w, h);
        std::fill(mask.data, mask.data + (size_t) w * (size_t) h, value);
        return mask;
    }

    bool allBytes(const SxImageAlphaByte& mask, uint8_t value)
    {
        // An empty mask passes for any value, since all_of is true on an empty range.
        return std::all_of(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height,
                           [value](uint8_t v) { return v == value; });
    }
}

TEST(GradientMagnitude, UniformMaskIsZeroWithOrWithoutNormalising)
{
    // With normalising on, a flat mask has equal minimum and maximum, so there is no range to
    // scale by; the result must still be 0.
    for (bool normalise : { false, true })
    {
        SxImageAlphaByte mask = filledMask(16, 12, 180);
        ASSERT_TRUE(gradientMagnitudeAlpha(mask, 0.0f, 1.0f, normalise));
        EXPECT_TRUE(allBytes(mask, 0)) << normalise;
    }
}

TEST(GradientMagnitude, StrongMaskEdgesClampInsteadOfWrapping)
{
    // A black-to-white step: the Sobel magnitude is 4, far above one byte's worth.
    SxImageAlphaByte mask(16, 8);
    // Only columns 8 to 15 are written; the check on column 2 relies on a new mask starting at
    // zero.
    for (int y = 0; y < 8; ++y)
        std::fill(mask.getLinePointer(y) + 8, mask.getLinePointer(y) + 16, 255);
    ASSERT_TRUE(gradientMagnitudeAlpha(mask, 0.0f, 1.0f, false));
    // Column 8 is the first white column and touches the step; column 2 has only black neighbours.
    EXPECT_EQ(mask.getLinePointer(4)[8], 255);
    EXPECT_EQ(mask.getLinePointer(4)[2], 0);

    SxImageRgbaBytes image(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x < 8 ? packed::make(66, 0, 0, 0) : packed::make(66, 255, 255, 255), x, y);
    // The rotation-invariant derivative of a unit step is 1/2 per plane: grey 3 · 0.5 · 85.
    ASSERT_TRUE(gradientMagnitudeColor(image, 0.0f, 1.0f, false));
    // Half of 255 is 127.5, stored as 127, so the value is truncated. Alpha stays at 66.
    EXPECT_EQ(image.getPixel(8, 4), packed::make(66, 127, 127, 127));
}

TEST(GradientMagnitude, NormalisedCImgPlanesSpanZeroToOne)
{
    CImg<float> plane(10, 10, 1, 1, 0.0f);
    plane(5, 5) = 1.0f;
    ASSERT_TRUE(gradientMagnitudeCImg(plane, 0.0f, 2.0f, true));
    EXPECT_FLOAT_EQ(plane.max(), 1.0f);
    EXPECT_FLOAT_EQ(plane.min(), 0.0f);
}

TEST(TensorDiffusion, StrengthZeroStillRunsOneSweep)
{
    // A horizontal-only field: one in-place sweep spreads a bright pixel to the right.
    const CImg<float> field = [] {
        // The last argument is the fill value; the three channels hold one tensor per pixel. The
        // shared channel aliases f, so filling it sets the first component to 1 and leaves the
        // other two at 0.
        CImg<float> f(12, 3, 1, 3, 0.0f);
        f.get_shared_channel(0).fill(1.0f);
        return f;
    }();
    SxImageAlphaByte mask(12, 3);
    mask.getLinePointer(1)[4] = 255;
    ASSERT_TRUE(tensorDiffuseAlpha(mask, 0.0f, &field));
    const uint8_t* row = mask.getLinePointer(1);
    // 16-bit values v · 256 + 255, updated left to right with step 0.3.
    EXPECT_EQ(row[3], 77);
    // The sweep already sees the new column 3: 65535 + 0.3 · (19839 + 255 - 2 · 65535) = 32242,
    // which gives 125.
    EXPECT_EQ(row[4], 125);
    // Column 5 uses the updated column 4: 255 + 0.3 · (32242 + 255 - 510) = 9851, which gives 38.
    EXPECT_EQ(row[5], 38);
    // Column 2 was visited before column 3 changed, so it stays 0; a right-to-left sweep would
    // break this.
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(mask.getLinePointer(0)[4], 0);
}

TEST(TensorDiffusion, ColourFormKeepsAUniformImage)
{
    SxImageRgbaBytes image(20, 20);
    image.fill(packed::make(12, 100, 150, 200));
    ASSERT_TRUE(tensorDiffuseColor(image, 0.5f));
    EXPECT_EQ(image.getPixel(10, 10), packed::make(12, 100, 150, 200));
}

TEST(Watershed, NoSeedGivesZero)
{
    SxImageAlphaByte mask(20, 20);
    testimages::fillRandom(mask, 6);
    ASSERT_TRUE(watershedSegmentAlpha(mask, 0.0f, 0.0f));
    EXPECT_TRUE(allBytes(mask, 0));

    SxImageRgbaBytes image(20, 20);
    testimages::fillRandom(image, 7);
    // Read before the pass overwrites the image, because alpha must survive while the colour goes
    // to 0.
    const PackedColor corner = image.getPixel(3, 3);
    ASSERT_TRUE(watershedSegmentColor(image, 0.0f, 0.0f));
    EXPECT_EQ(image.getPixel(3, 3), packed::make(packed::alpha(corner), 0, 0, 0));
}

TEST(Watershed, FloodsFromTheGradientMinima)
{
    // Two smooth basins separated by a ridge; each floods from its own minimum.
    SxImageAlphaByte mask(21, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 21; ++x)
            mask.getLinePointer(y)[x] = (uint8_t) (x < 10 ? 60 + std::abs(x - 5) * 2 + std::abs(y - 4)
                                                          : 200 + std::abs(x - 15) * 2 + std::abs(y - 4));
    ASSERT_TRUE(watershedSegmentAlpha(mask, 255.0f, 0.0f));
    EXPECT_GT(mask.getLinePointer(4)[1], 0);
    // The left basin holds 60 to 74 and the right one 200 to 214, so the bounds 120 and 150 tell
    // which basin a pixel was flooded from.
    EXPECT_LT(mask.getLinePointer(4)[1], 120);
    EXPECT_GT(mask.getLinePointer(4)[19], 150);
}

TEST(ResizeLanczos, SameSizeKeepsThePixels)
{
    SxImageRgbaBytes image(13, 9);
    testimages::fillRandom(image, 17);
    const SxImageRgbaBytes before(image);
    ASSERT_TRUE(resizeColorLanczos(image, 13, 9));
    EXPECT_TRUE(testimages::samePixels(image, before));
}

TEST(ResizeLanczos, NewSizeZeroSideAndRefusedSize)
{
    SxImageRgbaBytes image(8, 8);
    image.fill(packed::make(200, 30, 60, 90));
    ASSERT_TRUE(resizeColorLanczos(image, 16, 4));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 4);
    // Resampling a uniform image must give back the same colour, whatever the scale on each axis.
    EXPECT_EQ(image.getPixel(7, 2), packed::make(200, 30, 60, 90));

    // CImg refuses a buffer this large: the pass fails and the image stays as it was.
    const SxImageRgbaBytes before(image);
    EXPECT_FALSE(resizeColorLanczos(image, 200000, 200000));
    EXPECT_TRUE(testimages::samePixels(image, before));

    // A zero side counts as success and empties the image, unlike the refused size above.
    ASSERT_TRUE(resizeColorLanczos(image, 0, 5));
    EXPECT_TRUE(image.isEmpty());
}

TEST(CImgPasses, QuantizeAndBlurKeepAlpha)
{
    SxImageRgbaBytes image(10, 10);
    testimages::fillRandom(image, 23);
    const SxImageRgbaBytes before(image);
    // Zero levels is refused and must leave the pixels untouched.
    EXPECT_FALSE(quantizeColor(image, 0));
    EXPECT_TRUE(testimages::samePixels(image, before));
    ASSERT_TRUE(quantizeColor(image, 2));
    ASSERT_TRUE(blurColorCImg(image, -10.0f));
    // The copy predates both passes, so this covers alpha through quantising and blurring
    // together.
    EXPECT_EQ(packed::alpha(image.getPixel(4, 6)), packed::alpha(before.getPixel(4, 6)));
}
