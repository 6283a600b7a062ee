/*
 * Runs the repeated-pass image filters on generated pictures and checks the bytes they leave. The
 * filters write into the image they are given and report success as a bool, so tests that need the
 * original work on a clone. Pixels are four bytes with alpha first, which is why checks on red
 * start at offset 1.
 */
#include "GPUMultiPassTexturePasses.h"
#include "GPUTiles.h"
#include "GpuTestSupport.h"
#include "TiledRunSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include <gtest/gtest.h>
#include <functional>

TEST(TexturePasses, TiledEqualsUntiledAtTenPasses)
{
    const auto picture = makePatternImage(600, 400);
    const std::pair<const char*, ImagePass> passes[] = {
        { "diffuse", [](SxImageRgbaBytes& image) { return gpuDiffuseImage(image, 3.0f, 10, 5.0f); } },
        { "neighbourhood", [](SxImageRgbaBytes& image) { return gpuNeighbourhoodPassesImage(image, 10); } },
        { "wide", [](SxImageRgbaBytes& image) { return gpuWidePassesImage(image, 10); } },
    };
    // An overlap of one pass's reach would leave seams after ten.
    for (const auto& [name, pass] : passes)
        expectTiledEqualsUntiled(name, *picture, pass);
}

TEST(TexturePasses, EachBodyDoesWhatItSays)
{
    // One white pixel on black: a neighbourhood pass spreads it 1-2-1 over its 3 × 3.
    auto dot = makeTestImage(9, 9, [](int x, int y, uint8_t* p) {
        const uint8_t v = x == 4 && y == 4 ? 255 : 0;
        p[0] = 255, p[1] = v, p[2] = v, p[3] = v;
    });
    ASSERT_TRUE(gpuNeighbourhoodPassesImage(*dot, 1));
    // The 1-2-1 weights apply in both directions and sum to 16: the centre keeps 4/16 of 255,
    // about 64, a side neighbour gets 2/16, about 32, and a corner 1/16, about 16.
    EXPECT_NEAR(dot->getLinePointer(4)[4 * 4 + 1], 64, 1);
    EXPECT_NEAR(dot->getLinePointer(4)[5 * 4 + 1], 32, 1);
    EXPECT_NEAR(dot->getLinePointer(3)[5 * 4 + 1], 16, 1);
    EXPECT_EQ(dot->getLinePointer(4)[6 * 4 + 1], 0);

    // Diffusion only moves pixels: the colours after it are colours from before, and one seed
    // gives one picture.
    const auto stripes = makeTestImage(120, 80, [](int x, int, uint8_t* p) {
        // Red is only ever 0 or 255 here, so a blended value would stand out.
        const uint8_t v = (x / 4) % 2 == 0 ? 255 : 0;
        p[0] = 255, p[1] = v, p[2] = 0, p[3] = 255;
    });
    HeldImage diffused(stripes->clone()), again(stripes->clone()), still(stripes->clone());
    ASSERT_TRUE(gpuDiffuseImage(*diffused, 20.0f, 3, 2.0f));
    ASSERT_TRUE(gpuDiffuseImage(*again, 20.0f, 3, 2.0f));
    EXPECT_EQ(bytesOf(*diffused), bytesOf(*again));
    // Without this, a pass that did nothing would satisfy the other checks on the stripes.
    EXPECT_GT(largestDifference(bytesOf(*diffused), bytesOf(*stripes)), 0);
    for (size_t i = 1; i < bytesOf(*diffused).size(); i += 4)
        ASSERT_TRUE(diffused->data[i] <= 1 || diffused->data[i] >= 254) << "a blended colour at byte " << i;
    // Diffuse 0 reaches nowhere.
    ASSERT_TRUE(gpuDiffuseImage(*still, 0.0f, 4, 2.0f));
    EXPECT_LE(largestDifference(bytesOf(*still), bytesOf(*stripes)), 0);
}

TEST(TexturePasses, MaskPassesKeepTheSizeAndTakeTheMeanGrey)
{
    SxImageAlphaByte mask(90, 70);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.getLinePointer(y)[x] = (uint8_t) ((x * 17 + y * 5) % 256);
    SxHeldImage<SxImageRgbaBytes> grey(new SxImageRgbaBytes(mask.width, mask.height));
    // Copied before the mask pass overwrites its input; the colour pass on this grey picture
    // supplies the expected mask.
    grey->copyFromAlphaImage(mask);
    ASSERT_TRUE(gpuWidePassesImage(*grey, 3));
    SxImageAlphaByte expected(*grey);
    ASSERT_TRUE(gpuWidePassesMask(mask, 3));
    // Sizes are asserted first because the comparison below reads 90 * 70 bytes from each buffer
    // in one run.
    ASSERT_EQ(mask.width, 90);
    ASSERT_EQ(mask.height, 70);
    EXPECT_EQ(std::vector<uint8_t>(mask.data, mask.data + 90 * 70), std::vector<uint8_t>(expected.data, expected.data + 90 * 70));
}

TEST(TexturePasses, RefusedArgumentsLeaveTheTargetAsItWas)
{
    const auto picture = makePatternImage(32, 32);
    // NaN fails every ordered comparison, so a plain range test such as value < 0 would not catch
    // it.
    const std::pair<const char*, std::function<bool(SxImageRgbaBytes&)>> cases[] = {
        { "no passes", [](SxImageRgbaBytes& image) { return gpuWidePassesImage(image, 0); } },
        { "a diffuse that is not a number", [](SxImageRgbaBytes& image) { return gpuDiffuseImage(image, NAN, 2, 1.0f); } },
    };
    for (const auto& [name, run] : cases)
    {
        HeldImage image(picture->clone());
        EXPECT_FALSE(run(*image)) << name;
        EXPECT_EQ(bytesOf(*image), bytesOf(*picture)) << name;
    }
}
