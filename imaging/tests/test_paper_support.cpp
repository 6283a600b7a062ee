#include <gtest/gtest.h>
#include "foundation/SxResourcePack.h"
#include <atomic>
#include <thread>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMedianFilter.h"
#include "SxPaperSupport.h"
#include "SxScatterPixels.h"
#include "SxSharedRandom.h"
#include "SxWideLanes.h"

TEST(FiberTone, RisesToTheRimThenSettlesAtNeutral)
{
    struct Case
    {
        int value, tone;
    };
    const Case cases[] = { { 0, 0 }, { 10, 96 }, { 19, 183 }, { 20, 193 }, { 35, 160 }, { 49, 130 }, { 50, 128 }, { 255, 128 } };
    for (const Case& c : cases)
        EXPECT_EQ(fiberTone(c.value), c.tone) << c.value;
    for (int v = 50; v < 256; ++v)
        ASSERT_EQ(fiberTone(v), 128) << v;
}

TEST(FiberTone, MissingTextureLeavesTheToneStep)
{
    SxImageAlphaByte mask(256, 1), expected(256, 1);
    for (int v = 0; v < 256; ++v)
    {
        mask.data[v] = (uint8_t) v;
        expected.data[v] = fiberTone(v);
    }
    applyFibersTexture(mask, "NoSuchPack", 2.0f);
    EXPECT_TRUE(testimages::samePixels(mask, expected));
}

TEST(DisplaceByTexture, DarkStaysAndBrightMovesStraightDown)
{
    SxImageRgbaBytes source(4, 6), destination(4, 6);
    testimages::fillRandom(source, 11);

    SxImageAlphaByte dark(3, 3);
    displaceByTexture(source, destination, dark, 1.0f, 3.0f);
    EXPECT_TRUE(testimages::samePixels(destination, source));

    // Full texture: angle 2π, the whole distance downward. A scale that shrinks the texture to
    // nothing still leaves one pixel to tile with.
    SxImageAlphaByte bright(3, 3);
    std::fill(bright.data, bright.data + 9, (uint8_t) 255);
    for (float scale : { 1.0f, 0.0f })
    {
        displaceByTexture(source, destination, bright, scale, 3.0f);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(destination.getPixel(x, y), source.getPixel(x, y < 3 ? y : y - 3)) << x << "," << y
                                                                                              << " scale " << scale;
    }

    // One image as both: the moves read the original pixels.
    SxImageRgbaBytes inPlace(source);
    displaceByTexture(inPlace, inPlace, bright, 1.0f, 3.0f);
    EXPECT_TRUE(testimages::samePixels(inPlace, destination));
}

TEST(DisplaceByTexture, TheWideRoadGivesThePlainRoadsBytes)
{
    // A row that is no whole number of eight pixels nor of tiles, a tile that wraps inside a run
    // of eight, moves that leave the picture and the bands, and pixels that land on one place.
    SxImageRgbaBytes source(203, 61);
    testimages::fillRandom(source, 12);
    SxImageAlphaByte texture(13, 7);
    testimages::fillRandom(texture, 13);
    for (const float distance : { 0.5f, 3.0f, 9.0f, 40.0f })
        for (const bool apart : { true, false })
        {
            SxImageRgbaBytes results[2] = { SxImageRgbaBytes(203, 61), SxImageRgbaBytes(203, 61) };
            for (const bool wide : { false, true })
            {
                sx::allowWideLanes(wide);
                SxImageRgbaBytes& result = results[wide ? 1 : 0];
                if (apart)
                    displaceByTexture(source, result, texture, 1.0f, distance);
                else
                {
                    result.copyPixelsFrom(source);
                    displaceByTexture(result, result, texture, 1.0f, distance);
                }
            }
            sx::allowWideLanes(true);
            EXPECT_TRUE(testimages::samePixels(results[0], results[1])) << distance << (apart ? " apart" : " in place");
        }
}

TEST(ScatterPixels, SameSeedSameResultWhileOtherThreadsDraw)
{
    SxImageRgbaBytes source(40, 30), first(40, 30), second(40, 30);
    testimages::fillRandom(source, 4);
    scatterPixelsColor(source, first, 6.0f, 9);

    std::atomic<bool> stop { false };
    std::thread other([&] {
        while (!stop)
            sharedRandomFloat();
    });
    scatterPixelsColor(source, second, 6.0f, 9);
    SxImageAlphaByte mask(40, 30), maskFirst(40, 30), maskSecond(40, 30);
    testimages::fillRandom(mask, 6);
    scatterPixelsAlpha(mask, maskFirst, 6.0f, 9);
    scatterPixelsAlpha(mask, maskSecond, 6.0f, 9);
    stop = true;
    other.join();
    EXPECT_TRUE(testimages::samePixels(first, second));
    EXPECT_TRUE(testimages::samePixels(maskFirst, maskSecond));
    EXPECT_FALSE(testimages::samePixels(first, source));

    // Every pixel of the result is its own or one from at most spread / 2 away.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            bool found = false;
            for (int j = std::max(0, y - 3); j <= std::min(29, y + 3) && !found; ++j)
                for (int i = std::max(0, x - 3); i <= std::min(39, x + 3) && !found; ++i)
                    found = first.getPixel(x, y) == source.getPixel(i, j);
            ASSERT_TRUE(found) << x << "," << y;
        }

    // Zero spread moves every pixel onto itself.
    scatterPixelsColor(source, second, 0.0f, 1);
    EXPECT_TRUE(testimages::samePixels(second, source));
}

TEST(FibersTexture, LightensTheRimDarkensTheWashKeepsNeutral)
{
    struct Case
    {
        uint8_t wash, fibre;
        float strength;
        uint8_t expected;
    };
    const Case cases[] = {
        { 20, 255, 1.0f, 255 }, // rim 193 under the brightest fibre: 128 + 65 · 255 / 128, capped
        { 20, 128, 1.0f, 193 }, // rim under a mid fibre: 128 + 65 · 128 / 128
        { 10, 128, 1.0f, 48 },  // thin wash 96 darkened: 128 · 96 >> 8
        { 0, 255, 1.0f, 0 },    // bare paper stays bare
        { 200, 0, 1.0f, 128 },  // full cover stays neutral whatever the fibre
        { 200, 77, 2.0f, 255 }, // strength 2 doubles, capped
        { 10, 128, 2.0f, 96 },
    };
    for (const Case& c : cases)
    {
        SxImageAlphaByte mask(4, 4), fibres(2, 2);
        std::fill(mask.data, mask.data + 16, c.wash);
        std::fill(fibres.data, fibres.data + 4, c.fibre);
        applyFibersTexture(mask, fibres, c.strength);
        EXPECT_EQ(mask.data[5], c.expected) << (int) c.wash << " under " << (int) c.fibre << " at " << c.strength;
    }
}

TEST(CanvasRelief, WithoutTheTextureOnlyTheMedianRuns)
{
    // Without a pack the destination is the source's median of radius strength / 2 + 1.
    setResourcePackStreamSource([] { return std::unique_ptr<juce::InputStream>(); });
    SxImageRgbaBytes source(12, 12), destination(12, 12), expected(12, 12);
    testimages::fillRandom(source, 21);
    displaceByCanvasTexture(source, destination, 2.0f);
    medianFilterColor(source, expected, 2);
    EXPECT_TRUE(testimages::samePixels(destination, expected));
    setResourcePackStreamSource({});
}
