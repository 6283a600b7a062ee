#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxReliefLighting.h"
#include "SxShading.h"

namespace
{
    void fillRandom(SxImageRgbaBytes& image, unsigned seed)
    {
        std::mt19937 random(seed);
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.data[i] = (uint8_t) random();
    }

    // Height rising to the right in a single step at column 10.
    SxImageAlphaByte stepMap(int width, int height)
    {
        SxImageAlphaByte map(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 10; x < width; ++x)
                map.getLinePointer(y)[x] = 200;
        return map;
    }
}

TEST(ReliefLighting, FlatHeightMapLeavesTheImage)
{
    for (const float scale : { 1.0f, 0.7f })
    {
        SxImageRgbaBytes image(24, 18);
        fillRandom(image, 1);
        const SxImageRgbaBytes before(image);
        SxImageAlphaByte flat(24, 18);
        std::fill(flat.data, flat.data + 24 * 18, (uint8_t) 90);
        applyReliefLighting(image, flat, nullptr, scale, -45.0f, 55.0f, 30.0f, 0.0f, 0.35f, nullptr);
        EXPECT_TRUE(std::equal(image.data, image.data + image.getNumBytes(), before.data)) << scale;
    }
}

TEST(ReliefLighting, SlopesShadeAndFullMaskKeepsOnlyBrightness)
{
    SxImageRgbaBytes image(24, 8);
    image.fill(packed::make(200, 128, 128, 128));
    const SxImageAlphaByte map = stepMap(24, 8);
    applyReliefLighting(image, map, nullptr, 1.0f, -45.0f, 55.0f, 30.0f, 0.0f, 0.0f, nullptr);
    // The step is seen by the columns whose kernel straddles it; one side is lit, the other not.
    EXPECT_NE(packed::red(image.getPixel(9, 4)), 128);
    EXPECT_EQ(packed::red(image.getPixel(2, 4)), 128);
    EXPECT_EQ(packed::alpha(image.getPixel(9, 4)), 200);

    SxImageRgbaBytes masked(24, 8);
    masked.fill(packed::make(255, 100, 100, 100));
    SxImageAlphaByte full(24, 8);
    std::fill(full.data, full.data + 24 * 8, (uint8_t) 255);
    applyReliefLighting(masked, map, &full, 1.0f, -45.0f, 55.0f, 30.0f, 0.1f, 0.35f, nullptr);
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(packed::red(masked.getPixel(x, 4)), 125) << x; // 100 + trunc(25.5)
}

TEST(Shading, ShadowOffsetFollowsTheAzimuth)
{
    SxShading shading;
    shading.lights.emplace_back(0.25f, 0.5f, packed::make(255, 255, 255, 255)); // light from below
    float offset[2] = { 0.0f, 0.0f };
    shading.getShadowOffset(offset, 4.0f, 0);
    EXPECT_NEAR(offset[0], 0.0f, 1e-4f);
    // fraction 0.35 + 0.65 · 0.5 = 0.675: t = tan(0.325 · π/2)
    EXPECT_NEAR(offset[1], 4.0f * std::tan(0.325f * 3.141592f / 2.0f), 1e-4f);

    float untouched[2] = { 1.0f, 2.0f };
    shading.getShadowOffset(untouched, 4.0f, 3);
    EXPECT_EQ(untouched[0], 1.0f);
    EXPECT_EQ(untouched[1], 2.0f);
}
