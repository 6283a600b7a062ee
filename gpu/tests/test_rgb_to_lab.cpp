/*
 * Converts single pixels of known colours to Lab bytes and compares them with the expected values,
 * then checks that the CPU conversion gives identical bytes on one thread and on many. Both
 * functions convert the image in place.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "GPURgbToLab.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

TEST(RgbToLab, KnownColoursLandOnTheirBytes)
{
    struct Case { const char* name; uint8_t r, g, b; int l, a, bStar; };
    // L · 2.55, a + 128, b + 128 of the D65 CIE values.
    const Case cases[] = {
        { "white", 255, 255, 255, 255, 128, 128 },
        { "black", 0, 0, 0, 0, 128, 128 },
        { "red", 255, 0, 0, 136, 208, 195 },
        { "green", 0, 255, 0, 224, 42, 211 },
        { "blue", 0, 0, 255, 82, 207, 20 },
        { "mid grey", 128, 128, 128, 137, 128, 128 },
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(1, 1);
        // An alpha of 3 shows that the colour isn't scaled by alpha: a nearly transparent white
        // still has to give 255, 128, 128.
        image.setPixel(packed::make(3, c.r, c.g, c.b), 0, 0);
        gpuRgbToLab(image);
        const PackedColor p = image.getPixel(0, 0);
        EXPECT_EQ(packed::alpha(p), 3) << "alpha kept for " << c.name;
        // L replaces red, a replaces green and b replaces blue, each allowed to be one level off.
        EXPECT_NEAR(packed::red(p), c.l, 1) << c.name;
        EXPECT_NEAR(packed::green(p), c.a, 1) << c.name;
        EXPECT_NEAR(packed::blue(p), c.bStar, 1) << c.name;
    }
}

TEST(RgbToLab, SameOnOneThreadAndOnAll)
{
    SxImageRgbaBytes source(700, 500);
    // A fixed start value gives the same bytes in each run. The unsigned arithmetic wraps by
    // definition, and the top byte of each step is taken.
    uint32_t noise = 5u;
    for (size_t i = 0; i < source.getNumBytes(); ++i)
        source.data[i] = (uint8_t) ((noise = noise * 1664525u + 1013904223u) >> 24);
    SxImageRgbaBytes one(source), all(source);
    sx::runWithThreadLimit(1, [&] { cpuRgbToLab(one); });
    cpuRgbToLab(all);
    EXPECT_TRUE(std::equal(one.data, one.data + one.getNumBytes(), all.data));

    // An image without pixels has to pass through unchanged.
    SxImageRgbaBytes empty;
    gpuRgbToLab(empty);
    EXPECT_TRUE(empty.isEmpty());
}
