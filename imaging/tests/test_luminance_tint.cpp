/*
 * Pins down the bytes a luminance tint must produce, some worked by hand and others taken from a
 * second route to the same result. The direct rule is tried on a lone pixel and on images, the
 * table rule through single-pixel calls and through a prepared tint applied to raw bytes. In
 * packed colours alpha is the low byte. For the table calls the tint colour's alpha is the amount,
 * while the direct rule takes the amount as a separate float.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <thread>
#include <vector>
#include "ImagingTestImages.h"
#include "SxLuminanceTint.h"

using namespace testimages;

namespace
{
    PackedColor rgb(int r, int g, int b, int a = 255) { return packed::make((uint8_t) a, (uint8_t) r, (uint8_t) g, (uint8_t) b); }

    // Sends one pixel through the image path by way of a 1 × 1 image; memcpy keeps the packed
    // value's own byte order and needs no cast pointer.
    PackedColor tintedPixel(PackedColor pixel, PackedColor colour, float amount)
    {
        SxImageRgbaBytes image(1, 1);
        std::memcpy(image.getLinePointer(0), &pixel, 4);
        tintColorByLuminance(image, colour, amount);
        std::memcpy(&pixel, image.getLinePointer(0), 4);
        return pixel;
    }
}

TEST(LuminanceTint, FollowsTheDarkAndLightHalves)
{
    const PackedColor colour = rgb(200, 100, 0);
    struct Case
    {
        PackedColor pixel, expected;
    };
    // A sum of 382 puts h just under 1, so 200 · h and 100 · h are cut to 199 and 99. One step
    // more and the light half starts at the colour itself. Rounding to nearest would break the
    // third row.
    const Case cases[] = {
        { rgb(0, 0, 0, 77), rgb(0, 0, 0, 77) },             // black stays black, alpha kept
        { rgb(255, 255, 255), rgb(255, 255, 255) },         // white stays white
        { rgb(127, 127, 128), rgb(199, 99, 0) },            // sum 382: the dark half, colour · h
        { rgb(127, 128, 128), rgb(200, 100, 0) },           // sum 383: the light half, lifted towards white
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(tintedPixel(c.pixel, colour, 1.0f), c.expected) << std::hex << c.pixel;
        PackedColor single = c.pixel;
        tintPixelByLuminance(single, colour, 1.0f);
        EXPECT_EQ(single, c.expected) << std::hex << c.pixel;
    }
    EXPECT_EQ(tintedPixel(rgb(10, 90, 200), colour, 0.0f), rgb(10, 90, 200));
}

TEST(LuminanceTint, RectangleIsClippedAndAbsentMeansWholeImage)
{
    SxImageRgbaBytes image(6, 4), original(6, 4);
    fillRandom(image, 4);
    copyPixels(original, image);
    // Edges are left, top, right, bottom, with right and bottom included: clipping to 6 × 4 leaves
    // columns 3 to 5 of rows 0 and 1.
    const SxRectF partlyOutside(3.0f, -5.0f, 40.0f, 1.0f);
    tintColorByLuminance(image, rgb(0, 255, 0), 1.0f, &partlyOutside);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const bool inside = x >= 3 && y <= 1;
            // Pixels inside must really change. Black or white would survive the tint and fail
            // here, so another fill value than 4 could upset the test.
            const bool same = std::memcmp(image.getLinePointer(y) + x * 4, original.getLinePointer(y) + x * 4, 4) == 0;
            EXPECT_EQ(same, !inside) << x << ", " << y;
        }
}

TEST(TintTables, ZeroAmountKeepsTheColourAndSetsOpaque)
{
    for (PackedColor pixel : { rgb(10, 20, 30, 40), rgb(250, 128, 3, 0), rgb(127, 127, 128, 9) })
    {
        PackedColor tinted = pixel;
        tintPixelByTables(tinted, rgb(200, 30, 90, 0));
        EXPECT_EQ(tinted, (pixel & 0xffffff00u) | 0xffu);

        PackedColor scaled = pixel;
        // 0 times any scale is still amount 0. Unlike tintPixelByTables, apply leaves the pixel's
        // alpha alone, so the whole pixel must come back.
        SxTableTint(rgb(200, 30, 90, 0), 3.0f).apply(reinterpret_cast<uint8_t*>(&scaled));
        EXPECT_EQ(scaled, pixel);
    }
    PackedColor full = rgb(127, 127, 128, 5);
    tintPixelByTables(full, rgb(200, 100, 0, 255)); // the dark half at full amount: about the colour
    EXPECT_NEAR(packed::red(full), 199, 2);
    EXPECT_NEAR(packed::green(full), 99, 2);
    EXPECT_EQ(packed::alpha(full), 255);
}

TEST(TintTables, APreparedTintGivesThePerPixelTablesBytes)
{
    // Against the per-pixel rule at the amount the scale gives: dark and light colours, amounts
    // either side of 0 and the clamp at 255, every channel sum (the halves meet at 382 / 383).
    struct Case
    {
        PackedColor colour;
        float scale;
    };
    const Case cases[] = { { rgb(200, 100, 0, 255), 1.0f }, { rgb(5, 250, 130, 90), 0.5f },
                           { rgb(255, 255, 255, 200), 3.0f }, { rgb(30, 60, 90, 1), 0.5f } };
    for (const Case& c : cases)
    {
        const SxTableTint prepared(c.colour, c.scale);
        // The scaled alpha is truncated, then capped. The four cases give 255, 45, 600 held at
        // 255, and 0.5 cut to 0.
        const int amount = std::min((int) ((float) packed::alpha(c.colour) * c.scale), 255);
        const PackedColor perPixel = (c.colour & 0xffffff00u) | (PackedColor) amount;
        // Steps of 3 and 5 both divide 255, so red and green still reach their two ends.
        for (int r = 0; r < 256; r += 3)
            for (int g = 0; g < 256; g += 5)
                for (const int b : { 0, 1, 127, 128, 200, 254, 255 })
                {
                    PackedColor expected = rgb(r, g, b, 77), actual = expected;
                    tintPixelByTables(expected, perPixel);
                    prepared.apply(reinterpret_cast<uint8_t*>(&actual));
                    // The per-pixel call writes its own alpha and apply keeps the 77, so only the
                    // colour bytes of expected are compared.
                    ASSERT_EQ(actual, (expected & 0xffffff00u) | 77u)
                        << std::hex << "colour " << c.colour << " pixel " << rgb(r, g, b);
                }
    }
}

TEST(TintTables, MixOverFollowsTheOverAlpha)
{
    PackedColor pixel = rgb(100, 0, 255, 33);
    mixPixelOverTables(pixel, rgb(0, 200, 255, 0));
    EXPECT_EQ(pixel, rgb(100, 0, 255, 33));
    mixPixelOverTables(pixel, rgb(0, 200, 255, 255));
    EXPECT_EQ(pixel, rgb(0, 200, 255, 33));
    // Starts from a fresh pixel, because the one above already holds the over colour and would
    // pass whatever the weight.
    PackedColor huge = rgb(100, 0, 255, 33);
    mixPixelOverTablesScaled(huge, rgb(0, 200, 255, 255), 100000); // weight capped at 255
    EXPECT_EQ(huge, rgb(0, 200, 255, 33));
}

TEST(TintTables, FirstUseFromManyThreadsBuildsOneSetOfTables)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes its own element and nothing reallocates
    // under the captured reference.
    std::vector<PackedColor> results(8, rgb(90, 160, 30, 1));
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] { tintPixelByTables(results[i], rgb(20, 40, 240, 180)); });
    for (auto& t : threads)
        t.join();
    for (PackedColor r : results)
        EXPECT_EQ(r, results[0]);
}

TEST(LuminanceTint, ALargeImageTintsAsItsSmallTilesDo)
{
    // The whole image takes the tables, each 64 × 64 tile the per-pixel rule: every pixel agrees,
    // for amounts either side of the mix's rounding and for dark and light colours.
    for (const auto& [colour, amount] : { std::pair { rgb(200, 100, 0), 0.875f }, std::pair { rgb(5, 250, 130), 0.3f },
                                          std::pair { rgb(255, 255, 255), 1.0f } })
    {
        SxImageRgbaBytes whole(640, 480), tiled(640, 480);
        fillRandom(whole, 11);
        copyPixels(tiled, whole);
        tintColorByLuminance(whole, colour, amount);
        for (int y = 0; y < 480; y += 64)
            for (int x = 0; x < 640; x += 64)
            {
                // Right and bottom are included, hence + 63: with + 64 neighbouring tiles would
                // share a line and tint it twice. The last tile row starts at 448 and runs to 511,
                // so it also relies on clipping at 479.
                const SxRectF tile((float) x, (float) y, (float) (x + 63), (float) (y + 63));
                tintColorByLuminance(tiled, colour, amount, &tile);
            }
        EXPECT_TRUE(samePixels(whole, tiled)) << std::hex << colour << " at " << amount;
    }
}
