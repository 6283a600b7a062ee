/*
 * Runs the tone kernels on tiny inputs and compares them with values worked out by hand or reached
 * by a second route. Curve tables are checked against the image and pixel forms, and the jittered
 * grid against a repeat run and the shared generator. The gradient and brightness cases change an
 * image in place and read single pixels back.
 */
#include <gtest/gtest.h>
#include <thread>
#include "ImagingTestImages.h"
#include "SxImageRgbaBytes.h"
#include "SxSharedRandom.h"
#include "SxToneKernels.h"

namespace
{
    // Alpha comes last here and defaults to opaque, whereas packed::make takes it first.
    PackedColor rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return packed::make(a, r, g, b); }
}

TEST(RandomChannelCurves, OffsetsPeakInTheMiddleAndVanishAtTheEnds)
{
    std::array<uint8_t, 256> r {}, g {}, b {};
    randomChannelCurves(7, 1.0f, 0.0f, 2.0f, r, g, b);
    for (const auto* table : { &r, &b })
    {
        EXPECT_EQ((*table)[0], 0);
        EXPECT_EQ((*table)[255], 255);
    }
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(g[(size_t) i], i) << "zero strength keeps the channel";
    // The offset is the seeded value of (channel, seed), largest at the middle tone.
    const float offset = (seededRandomAt(0, 7) * 0.7f - 0.35f) * 128.0f;
    // A seeded value of 1 would give (0.7 − 0.35) · 128 = 44.8 and 0.5 would give 0; the tolerance
    // of 1 takes up the rounding to a byte.
    EXPECT_NEAR(r[127], 127 + offset, 1.0f);

    // The pixel and image forms give the table values; alpha stays.
    SxImageRgbaBytes source(16, 16), destination(16, 16);
    testimages::fillRandom(source, 5);
    randomCurvesColor(destination, source, 7, 1.0f, 0.0f, 2.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const PackedColor in = source.getPixel(x, y);
            PackedColor one = in;
            randomCurvesPixel(one, 7, 1.0f, 0.0f, 2.0f);
            const PackedColor expected = packed::make(packed::alpha(in), r[packed::red(in)], g[packed::green(in)], b[packed::blue(in)]);
            ASSERT_EQ(destination.getPixel(x, y), expected);
            ASSERT_EQ(one, expected);
        }
}

TEST(JitteredGrid, SameSeedSamePointsWhateverOtherThreadsDraw)
{
    const auto first = jitteredGridPoints(100.0f, 50.0f, 10.0f, 42);
    // 50 / 10 + 2 rows by 100 / 10 + 2 columns, stored row by row, so k = 13 is row 1, column 1.
    ASSERT_EQ(first.size(), (size_t) (7 * 12));
    for (size_t k = 0; k < first.size(); ++k)
    {
        const int i = (int) k / 12, j = (int) k % 12;
        EXPECT_LE(std::abs(first[k].x - 10.0f * (float) j), 5.0f);
        EXPECT_LE(std::abs(first[k].y - 10.0f * (float) i), 5.0f);
        EXPECT_EQ(first[k].z, 1.0f);
    }

    std::atomic<bool> stop { false };
    std::thread other([&] {
        while (!stop)
            sharedRandomFloat();
    });
    const auto again = jitteredGridPoints(100.0f, 50.0f, 10.0f, 42);
    // The drawing loop ends on this flag, so it must be set before join or the test would hang.
    stop = true;
    other.join();
    EXPECT_EQ(again, first);

    // Drawn as the shared generator would draw after seeding.
    seedSharedRandom(42);
    const float r = sharedRandomFloat();
    EXPECT_EQ(first[0].x, (float) (int) (10.0f * (r - 0.5f)));

    EXPECT_TRUE(jitteredGridPoints(100.0f, 50.0f, 0.0f, 1).empty());
}

TEST(GradientMap, RampThroughFiveColoursByLuma)
{
    // The fifth colour's alpha of 9 shows that alpha is ramped too: 255 − 246 · 50/51 = 13.8, kept
    // as 13.
    const std::array<PackedColor, 5> colours { rgb(0, 0, 0), rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255, 9) };
    SxImageRgbaBytes image(3, 1);
    image.setPixel(rgb(0, 0, 0), 0, 0);
    image.setPixel(rgb(255, 255, 255), 1, 0);
    image.setPixel(rgb(64, 64, 64), 2, 0); // luma index 51: the start of the second segment
    gradientMapFiveColors(colours, image);
    EXPECT_EQ(image.getPixel(0, 0), rgb(0, 0, 0));
    // The last entry, 50/51 of the way to the fifth colour, alpha included.
    EXPECT_EQ(image.getPixel(1, 0), packed::make(13, 250, 250, 255));
    EXPECT_EQ(image.getPixel(2, 0), rgb(255, 0, 0));
}

TEST(BrightnessContrast, ExtremesAndNeutral)
{
    struct Case
    {
        float brightness, contrast;
        uint8_t in, out;
    };
    // Positive contrasts fit a power curve with exponent 1 / (1 − contrast): at 0.5, 127.5 · (64 /
    // 127.5)² = 32.1, and at the held 0.99, 127.5 · (127 / 127.5)^100 = 86.
    const Case cases[] = {
        { 0.0f, 0.0f, 77, 77 }, { -1.0f, 0.0f, 200, 0 }, { 1.0f, 0.0f, 20, 255 }, { -0.5f, 0.0f, 200, 100 },
        { 0.0f, 0.5f, 64, 32 }, { 0.0f, 0.5f, 191, 222 }, { 0.0f, -0.5f, 64, 90 }, { 0.0f, 5.0f, 127, 86 }, // held at 0.99
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(1, 1);
        image.setPixel(rgb(c.in, c.in, c.in, 33), 0, 0);
        brightnessContrastPixels(image, c.brightness, c.contrast);
        EXPECT_EQ(image.getPixel(0, 0), rgb(c.out, c.out, c.out, 33)) << c.brightness << " " << c.contrast << " " << (int) c.in;
    }
}
