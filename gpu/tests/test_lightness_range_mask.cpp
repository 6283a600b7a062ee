/*
 * Checks the lightness mask in two steps: first the 256-entry table that maps a lightness to a
 * mask value for a given amount and tone range, then the mask made from an image's pixels. A last
 * test gives bad arguments and expects false with the mask's bytes unchanged.
 */
#include "GPULightnessRangeMask.h"
#include "GpuTestSupport.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include <gtest/gtest.h>

TEST(LightnessRangeMask, TableValues)
{
    struct Case
    {
        float amount;
        int range, lightness, expected;
    };
    // At amount 1 the dark range fades from 255 at lightness 0 to 3 at 114 and ends at 115. At
    // amount 0 the middle range is already 0 at 102 and 154.
    const Case cases[] = {
        { 1.0f, darkTonesRange, 0, 255 },     { 1.0f, darkTonesRange, 57, 192 },    { 1.0f, darkTonesRange, 114, 3 },
        { 1.0f, darkTonesRange, 115, 0 },     { 1.0f, darkTonesRange, 255, 0 },     { 0.0f, middleTonesRange, 128, 255 },
        { 0.0f, middleTonesRange, 115, 63 },  { 0.0f, middleTonesRange, 102, 0 },   { 0.0f, middleTonesRange, 154, 0 },
        { 0.0f, brightTonesRange, 229, 0 },   { 0.0f, brightTonesRange, 255, 255 },
        // Amounts outside 0 … 1 are taken at the nearest end, not divided 0 by 0.
        { -0.4f, brightTonesRange, 255, 255 }, { -0.4f, brightTonesRange, 229, 0 }, { 7.0f, darkTonesRange, 57, 192 },
    };
    for (const Case& c : cases)
    {
        std::array<uint8_t, 256> table {};
        ASSERT_TRUE(lightnessRangeTable(c.amount, c.range, table));
        EXPECT_EQ(table[(size_t) c.lightness], c.expected)
            << "amount " << c.amount << ", range " << c.range << ", lightness " << c.lightness;
    }
}

TEST(LightnessRangeMask, MaskFromTheImagesLightness)
{
    // Black, mid-grey and white columns: lightness 0, about 137 and 255.
    const auto image = makeTestImage(30, 10, [](int x, int, uint8_t* p) {
        // The columns cover x 0–9, 10–19 and 20–29, so the probes at x 2, 15 and 25 stay clear of
        // their borders.
        const uint8_t v = x < 10 ? 0 : x < 20 ? 119 : 255;
        p[0] = 255, p[1] = v, p[2] = v, p[3] = v;
    });
    SxImageAlphaByte dark(30, 10), bright(30, 10);
    ASSERT_TRUE(lightnessRangeMask(*image, dark, 1.0f, darkTonesRange));
    ASSERT_TRUE(lightnessRangeMask(*image, bright, 0.0f, brightTonesRange));
    EXPECT_EQ(dark.getLinePointer(5)[2], 255);
    EXPECT_EQ(dark.getLinePointer(5)[25], 0);
    EXPECT_EQ(bright.getLinePointer(5)[2], 0);
    EXPECT_EQ(bright.getLinePointer(5)[15], 0);
    // The white column may come out one level short of 255, so 254 passes.
    EXPECT_GE(bright.getLinePointer(5)[25], 254);
}

TEST(LightnessRangeMask, RefusalsLeaveTheMaskAsItWas)
{
    const auto image = makePatternImage(12, 8);
    SxImageAlphaByte mask(12, 8), smaller(6, 8);
    // The fill value 77 makes a stray write visible. The three calls below fail for a range of 3,
    // an amount of NAN and a mask 6 wide for an image 12 wide.
    std::fill(mask.data, mask.data + 12 * 8, 77);
    EXPECT_FALSE(lightnessRangeMask(*image, mask, 0.5f, 3));
    EXPECT_FALSE(lightnessRangeMask(*image, mask, NAN, darkTonesRange));
    EXPECT_FALSE(lightnessRangeMask(*image, smaller, 0.5f, darkTonesRange));
    EXPECT_TRUE(std::all_of(mask.data, mask.data + 12 * 8, [](uint8_t v) { return v == 77; }));
}
