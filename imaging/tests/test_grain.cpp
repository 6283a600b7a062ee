/*
 * Checks film grain: how a grain mask is generated, and how a mask is added to colour images and
 * to alpha. A mask value of 127 is neutral, and the distance from it times the strength is what a
 * channel gains or loses. Generation must depend on seed and position alone, so that a mask filled
 * in parts equals one filled in a single pass.
 */
#include <gtest/gtest.h>
#include <limits>
#include "ImagingTestImages.h"
#include "SxGrain.h"

using namespace testimages;

namespace
{
    // Fills the whole mask with a single call at the default origin, as the reference for masks
    // filled in parts.
    SxImageAlphaByte onePass(int w, int h, float size, float scale, int seed)
    {
        SxImageAlphaByte mask(w, h);
        generateGrainRows(mask, size, scale, seed);
        return mask;
    }
}

TEST(Grain, TwoHalvesEqualOnePass)
{
    // The sizes include an odd height, which cannot be halved evenly, and a height of 1, which
    // leaves nothing for a second half.
    for (auto size : { std::pair<int, int> { 97, 61 }, { 40, 1 }, { 13, 2 }, { 300, 7 } })
    {
        SxImageAlphaByte split(size.first, size.second);
        generateGrainAlpha(split, 20.0f, 1.0f, 42);
        EXPECT_TRUE(samePixels(split, onePass(size.first, size.second, 20.0f, 1.0f, 42))) << size.first << " x " << size.second;
    }
}

// Rows filled on their own with their place in the mask as the origin join the whole mask
// without a seam, and nothing outside them is written.
TEST(Grain, RowsWithTheirOriginJoinTheWholeMask)
{
    const SxImageAlphaByte whole = onePass(50, 9, 12.0f, 1.0f, 5);
    SxImageAlphaByte rows(50, 9);
    std::fill(rows.data, rows.data + 50 * 9, 0);
    // Five rows starting at row 4 reach exactly the end of the nine. The origin's y of 4 must
    // match the row the pointer starts at, or the pattern would be shifted against the whole mask.
    generateGrainRows(GrainRows { rows.getLinePointer(4), 50, 5 }, 12.0f, 1.0f, 5, PathPoint(0.0f, 4.0f));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(rows.getLinePointer(y)[x], y < 4 ? 0 : whole.getLinePointer(y)[x]) << x << ", " << y;
}

TEST(Grain, SeedDecidesThePattern)
{
    const SxImageAlphaByte a = onePass(64, 48, 15.0f, 1.0f, 7);
    EXPECT_TRUE(samePixels(a, onePass(64, 48, 15.0f, 1.0f, 7)));
    const SxImageAlphaByte b = onePass(64, 48, 15.0f, 1.0f, 8);
    int differing = 0, low = 255, high = 0;
    for (int i = 0; i < 64 * 48; ++i)
    {
        differing += a.data[i] != b.data[i];
        low = std::min<int>(low, a.data[i]);
        high = std::max<int>(high, a.data[i]);
    }
    // More than half of the pixels must change with the seed; a few differing ones would not prove
    // a new pattern.
    EXPECT_GT(differing, 64 * 48 / 2);
    EXPECT_LT(low, 110); // a real texture around the neutral level
    EXPECT_GT(high, 145);
}

TEST(Grain, InvalidSizesGiveNeutralGrain)
{
    // NaN fails every ordered comparison, so a plain test for size <= 0 would let it through.
    for (float size : { 0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        const SxImageAlphaByte mask = onePass(9, 5, size, 1.0f, 3);
        for (int i = 0; i < 45; ++i)
            ASSERT_EQ(mask.data[i], 127) << size;
    }
}

TEST(Grain, NeutralValueAndZeroStrengthLeaveThePixel)
{
    SxImageRgbaBytes image(8, 6), original(8, 6);
    fillRandom(image, 5);
    copyPixels(original, image);
    SxImageAlphaByte neutral(8, 6);
    std::fill_n(neutral.data, 48, (uint8_t) 127);
    addGrainColor(image, &neutral, 10.0f, 1.0f, 1, 5.0f);
    EXPECT_TRUE(samePixels(image, original));
    addGrainColor(image, nullptr, 10.0f, 1.0f, 1, 0.0f);
    EXPECT_TRUE(samePixels(image, original));

    SxImageAlphaByte bright(4, 3); // a smaller mask touches only its own pixels
    std::fill_n(bright.data, 12, (uint8_t) 137);
    const SxRectF area(1.0f, 0.0f, 100.0f, 100.0f);
    // The area starts at x = 1 and reaches far past the image, while the mask is only 4 wide.
    // Pixel 0 is therefore left out by the area and pixel 5 by the mask; pixel 1 gains 137 − 127 =
    // 10.
    addGrainColor(image, &bright, 10.0f, 1.0f, 1, 1.0f, &area);
    const uint8_t* first = image.getLinePointer(0);
    const uint8_t* before = original.getLinePointer(0);
    EXPECT_EQ(first[0 * 4 + 1], before[0 * 4 + 1]);
    EXPECT_EQ(first[1 * 4 + 1], std::min(before[1 * 4 + 1] + 10, 255));
    EXPECT_EQ(first[1 * 4 + 0], before[1 * 4 + 0]); // alpha kept
    EXPECT_EQ(first[5 * 4 + 1], before[5 * 4 + 1]);

    PackedColor pixel = packed::make(9, 100, 250, 0);
    addGrainToPixel(pixel, 127, 1.0f);
    EXPECT_EQ(pixel, packed::make(9, 100, 250, 0));
    // Each colour channel gains 10 and is clamped by itself: 250 would become 260 and is held at
    // 255. Alpha stays 9.
    addGrainToPixel(pixel, 137, 1.0f);
    EXPECT_EQ(pixel, packed::make(9, 110, 255, 10));
}

// A large picture takes the grain through a table: the same bytes as the per-pixel sum that
// smaller areas of it take, at any strength.
TEST(Grain, ALargePictureTakesTheGrainAsItsSmallerAreasDo)
{
    SxImageAlphaByte grain(640, 480);
    fillRandom(grain, 5);
    for (float strength : { 0.3f, 1.7f, -0.8f })
    {
        SxImageRgbaBytes whole(640, 480), halves(640, 480);
        fillRandom(whole, 6);
        copyPixels(halves, whole);
        // 640 · 480 = 307200 pixels, above 256 K, while each half has 153600. The halves' edges
        // are inclusive: rows 0 to 239 and 240 to 479 cover the picture once, without a gap or a
        // row grained twice.
        addGrainColor(whole, &grain, 0.0f, 1.0f, 0, strength);
        const SxRectF top(0.0f, 0.0f, 639.0f, 239.0f), bottom(0.0f, 240.0f, 639.0f, 479.0f); // under 256 K each
        addGrainColor(halves, &grain, 0.0f, 1.0f, 0, strength, &top);
        addGrainColor(halves, &grain, 0.0f, 1.0f, 0, strength, &bottom);
        EXPECT_TRUE(samePixels(whole, halves)) << strength;
    }
}

TEST(Grain, AlphaGrainMixesByStrength)
{
    SxImageAlphaByte mask(6, 4), grain(6, 4);
    std::fill_n(mask.data, 24, (uint8_t) 100);
    std::fill_n(grain.data, 24, (uint8_t) 147);
    addGrainAlpha(mask, &grain, 10.0f, 1.0f, 1, 0.0f);
    EXPECT_EQ(mask.data[0], 100);
    addGrainAlpha(mask, &grain, 10.0f, 1.0f, 1, 1.0f);
    // 147 lies 20 above neutral, so 100 becomes 120 at full strength.
    EXPECT_EQ(mask.data[0], 120);
}

TEST(Grain, ChannelGrainDiffersPerChannel)
{
    SxImageRgbaBytes image(32, 16);
    // All channels start equal, so red and green can only differ in a pixel if they received
    // different grain. Byte 0 is alpha and must stay at 128.
    std::fill_n(image.getLinePointer(0), 32 * 16 * 4, (uint8_t) 128);
    addGrainColorChannels(image, 15.0f, 1.0f, 3, 1.0f);
    int redDiffersFromGreen = 0;
    for (int i = 0; i < 32 * 16; ++i)
    {
        const uint8_t* p = image.getLinePointer(0) + i * 4;
        EXPECT_EQ(p[0], 128);
        redDiffersFromGreen += p[1] != p[2];
    }
    EXPECT_GT(redDiffersFromGreen, 100);
}
