#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "ImagingTestImages.h"
#include "SxLocalContrast.h"
#include "SxLocalContrastSeries.h"
#include "SxWideLanes.h"
#include "foundation/SxRowBands.h"

using namespace testimages;

namespace
{
    SxImageRgbaBytes greyRamp(int w, int h)
    {
        SxImageRgbaBytes image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                uint8_t* p = image.getLinePointer(y) + x * 4;
                p[0] = (uint8_t) (x * 7);
                p[1] = p[2] = p[3] = (uint8_t) ((x * 255) / (w - 1));
            }
        return image;
    }
}

namespace
{
    // Texture with every level in use, edges and smooth runs, so the terms take all kinds of values.
    SxImageRgbaBytes texture(int w, int h)
    {
        SxImageRgbaBytes image(w, h);
        uint32_t state = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                state = state * 1664525u + 1013904223u;
                uint8_t* p = image.getLinePointer(y) + x * 4;
                p[0] = 255;
                p[1] = (uint8_t) ((x * 13 + y * 7) % 256);
                p[2] = (uint8_t) (x < w / 3 ? state >> 24 : (uint32_t) ((x * y) % 251));
                p[3] = (uint8_t) ((y * 255) / h);
            }
        return image;
    }

    // Levels 43 on the left half and 212 on the right, where the second term's sine is near −1
    // and +1: with windows over a thousand rows, a column's sum of that term reaches 2^30 and
    // two columns of opposite sign differ by more than 2^31 as the window moves across.
    SxImageRgbaBytes halves(int w, int h)
    {
        SxImageRgbaBytes image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                uint8_t* p = image.getLinePointer(y) + x * 4;
                p[0] = 255;
                p[1] = p[2] = p[3] = x < w / 2 ? 43 : 212;
            }
        return image;
    }
}

TEST(LocalContrast, WideLanesGiveThePlainRoadsBytes)
{
    // The wide road sums terms in groups of up to 16 without a division; it must agree with the
    // plain road byte for byte, for one term, groups of every size, several groups, a pass-through
    // mix, a window wider than the picture and columns whose sums differ by more than 32 bits hold.
    struct Case
    {
        const char* name;
        int w, h;
        float windowScale, heAmount, termScale, smootherScale, passThrough;
        SxImageRgbaBytes (*picture)(int, int) = texture;
    };
    const Case cases[] = {
        { "the infrared styles' settings", 320, 200, 0.3875f, 0.8f, 0.84f, 0.5f, 0.0f },
        { "one term", 200, 150, 0.3f, 0.5f, 0.07f, 0.0f, 0.0f },
        { "a group of eight", 220, 140, 0.4f, 0.7f, 0.5f, 0.2f, 0.0f },
        { "two groups", 260, 180, 0.5f, 0.6f, 2.0f, 0.15f, 0.0f },
        { "half passed through", 240, 160, 0.2f, 1.0f, 1.0f, 0.3f, 0.5f },
        { "window wider than the picture", 60, 300, 3.0f, 0.9f, 1.0f, 0.0f, 0.0f },
        { "windows of over a thousand rows", 1100, 1100, 10.0f, 1.0f, 0.14f, 0.0f, 1.0f, halves },
    };
    for (const Case& c : cases)
    {
        const SxImageRgbaBytes source = c.picture(c.w, c.h);
        SxImageRgbaBytes plain(c.w, c.h), wide(c.w, c.h);
        copyPixels(plain, source);
        copyPixels(wide, source);
        sx::allowWideLanes(false);
        equalizeLocalHistogram(plain, plain, c.windowScale, c.heAmount, c.termScale, c.smootherScale, c.passThrough);
        sx::allowWideLanes(true);
        equalizeLocalHistogram(wide, wide, c.windowScale, c.heAmount, c.termScale, c.smootherScale, c.passThrough);
        EXPECT_TRUE(samePixels(plain, wide)) << c.name;
        EXPECT_FALSE(samePixels(plain, source)) << c.name; // the run did change the picture
    }
}

TEST(LocalContrast, GreyPixelsTakeTheirLevelAsBrightness)
{
    // The grey shortcuts of the brightness and its write-back must give what the full
    // formulas give: every grey level is its own brightness, and any new brightness is clamped.
    for (int v = 0; v < 256; ++v)
    {
        ASSERT_EQ(localcontrast::lumaOf(v, v, v), v);
        const unsigned char grey[4] = { 9, (unsigned char) v, (unsigned char) v, (unsigned char) v };
        ASSERT_EQ(localcontrast::lumaOfPixel(grey), v);
        for (const int m : { -40, 0, v, 255, 300 })
        {
            unsigned char shortcut[4] = { 9, (unsigned char) v, (unsigned char) v, (unsigned char) v };
            unsigned char full[4] = { 9, (unsigned char) v, (unsigned char) v, (unsigned char) v };
            localcontrast::applyBrightness(shortcut, m);
            localcontrast::applyColourBrightness(full, m);
            ASSERT_EQ(std::memcmp(shortcut, full, 4), 0) << v << " to " << m;
        }
    }
}

TEST(LocalContrast, BrightnessRunsGiveEachPixelsBytes)
{
    // The run writes four pixels at a time in wide lanes and leaves the ones whose colour
    // leaves the gamut to the one-pixel road: every kind of pixel (grey, near black, dark ones
    // that fade, saturated ones brightened past the gamut, to white and beyond) under
    // brightnesses around its own and past both ends must get applyBrightness's bytes. The
    // count is no multiple of four, so the run's tail is covered too.
    std::vector<unsigned char> colours;
    const auto add = [&](int r, int g, int b) { colours.insert(colours.end(), { 200, (unsigned char) r, (unsigned char) g, (unsigned char) b }); };
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15)
                add(r, g, b);
    const int special[][3] = { { 255, 0, 0 },   { 0, 255, 0 },   { 0, 0, 255 },    { 255, 255, 0 }, { 0, 255, 255 },
                               { 255, 0, 255 }, { 5, 1, 14 },    { 6, 1, 14 },     { 5, 2, 14 },    { 5, 1, 15 },
                               { 4, 0, 13 },    { 126, 20, 3 },  { 127, 20, 3 },   { 1, 0, 0 },     { 0, 0, 1 },
                               { 250, 251, 252 }, { 200, 30, 90 }, { 17, 160, 240 }, { 90, 90, 91 } };
    for (const auto& c : special)
        add(c[0], c[1], c[2]);
    std::vector<unsigned char> run, single;
    std::vector<int> brightness;
    for (size_t p = 0; p < colours.size(); p += 4)
    {
        const int own = localcontrast::lumaOf(colours[p + 1], colours[p + 2], colours[p + 3]);
        for (const int m : { -50, 0, 1, own - 9, own - 1, own, own + 1, own + 9, own + 60, 128, 254, 255, 256, 400 })
        {
            run.insert(run.end(), colours.begin() + (std::ptrdiff_t) p, colours.begin() + (std::ptrdiff_t) p + 4);
            brightness.push_back(m);
        }
    }
    run.insert(run.end(), { 1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 10, 40 }); // a tail of three
    brightness.insert(brightness.end(), { 90, 7, 200 });
    ASSERT_NE(brightness.size() % 4, 0u);
    single = run;
    for (size_t i = 0; i < brightness.size(); ++i)
        localcontrast::applyBrightness(single.data() + i * 4, brightness[i]);
    for (const bool wide : { true, false })
    {
        sx::allowWideLanes(wide);
        std::vector<unsigned char> written = run;
        localcontrast::applyBrightnessRun(written.data(), brightness.data(), brightness.size());
        for (size_t i = 0; i < brightness.size(); ++i)
            ASSERT_EQ(std::memcmp(written.data() + i * 4, single.data() + i * 4, 4), 0)
                << "wide " << wide << ", pixel " << (int) run[i * 4 + 1] << " " << (int) run[i * 4 + 2] << " "
                << (int) run[i * 4 + 3] << " to " << brightness[i];
    }
    sx::allowWideLanes(true);
}

TEST(LocalContrast, NoEqualisationLeavesGreyUnchanged)
{
    SxImageRgbaBytes image = greyRamp(64, 40), original(64, 40);
    copyPixels(original, image);
    equalizeLocalHistogram(image, image, 0.3f, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(samePixels(image, original));
}

TEST(LocalContrast, FlatImageStaysFlatAndColourPassesThroughXyz)
{
    for (uint8_t level : { (uint8_t) 0, (uint8_t) 40, (uint8_t) 200, (uint8_t) 255 })
    {
        SxImageRgbaBytes flat(50, 30);
        std::fill_n(flat.getLinePointer(0), 50 * 30 * 4, level);
        equalizeLocalHistogram(flat, flat, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f);
        for (int i = 0; i < 50 * 30 * 4; ++i)
            ASSERT_EQ(flat.getLinePointer(0)[i], level) << (int) level;
    }

    SxImageRgbaBytes red(20, 20);
    for (int i = 0; i < 400; ++i)
    {
        uint8_t* p = red.getLinePointer(0) + i * 4;
        p[0] = 255, p[1] = 255, p[2] = 0, p[3] = 0;
    }
    equalizeLocalHistogram(red, red, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(red.getLinePointer(10)[10 * 4 + 1], 240, 3);
    EXPECT_EQ(red.getLinePointer(10)[10 * 4 + 0], 255);
}

TEST(LocalContrast, FullEqualisationRanksEachPixelInItsWindow)
{
    // Two flat halves, 90 and 160. Far from the edge a window holds one level only and goes
    // to mid grey; at the edge the dark side darkens and the bright side brightens.
    SxImageRgbaBytes image(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
        {
            uint8_t* p = image.getLinePointer(y) + x * 4;
            p[0] = 255;
            p[1] = p[2] = p[3] = x < 40 ? 90 : 160;
        }
    equalizeLocalHistogram(image, image, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    const uint8_t* row = image.getLinePointer(30);
    EXPECT_NEAR(row[10 * 4 + 1], 127, 2);
    EXPECT_NEAR(row[70 * 4 + 1], 127, 2);
    EXPECT_LT(row[39 * 4 + 1], 85);
    EXPECT_GT(row[40 * 4 + 1], 170);
    EXPECT_EQ(row[39 * 4 + 1], row[39 * 4 + 3]); // still grey
    EXPECT_EQ(row[39 * 4 + 0], 255);             // alpha kept
}

TEST(LocalContrast, WindowFollowsTheImageSizeAndFitsIt)
{
    EXPECT_EQ(localContrastWindow(2048, 1000, 0.3875f).halfWidth, 48);
    EXPECT_EQ(localContrastWindow(2048, 1000, 0.3875f).halfHeight, 48);
    const LocalContrastWindow wide = localContrastWindow(3000, 5, 1.0f);
    EXPECT_EQ(wide.halfHeight, 2);
    EXPECT_EQ(localContrastWindow(1, 1, 1.0f).halfWidth, 0);

    // Wide and short, tall and narrow, single pixels: no reads outside the image.
    for (auto size : { std::pair<int, int> { 900, 3 }, { 3, 900 }, { 1, 1 }, { 2, 1 } })
    {
        SxImageRgbaBytes image(size.first, size.second);
        fillRandom(image, 8);
        equalizeLocalHistogram(image, image, 1.0f, 1.0f, 2.0f, 0.2f, 0.0f);
    }
}

TEST(LocalContrast, BandsOnManyThreadsGiveTheOnePassResult)
{
    // Tall enough for many bands, each starting its own window sums; textured so every term counts.
    SxImageRgbaBytes image(300, 700);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            uint8_t* p = image.getLinePointer(y) + x * 4;
            p[0] = 255;
            p[1] = (uint8_t) ((x * 13 + y * 7) % 256);
            p[2] = (uint8_t) ((x * y) % 251);
            p[3] = (uint8_t) ((y * 255) / image.height);
        }
    SxImageRgbaBytes one(300, 700);
    copyPixels(one, image);
    sx::runWithThreadLimit(1, [&] { equalizeLocalHistogram(one, one, 0.4375f, 0.6f, 1.0f, 0.15f, 0.0f); });
    equalizeLocalHistogram(image, image, 0.4375f, 0.6f, 1.0f, 0.15f, 0.0f);
    EXPECT_TRUE(samePixels(image, one));
}

TEST(LocalContrast, BandsAndColumnBlocksJoinWithoutSeams)
{
    // Wide enough to be cut into column blocks as well as row bands, at places that are not
    // symmetric about the centre; the windows clamp alike at every border, so the result of
    // the picture turned half round is the result turned half round, pixel for pixel.
    const int w = 1200, h = 240;
    SxImageRgbaBytes image(w, h), turned(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = image.getLinePointer(y) + x * 4;
            p[0] = 255;
            p[1] = (uint8_t) ((x * 13 + y * 7) % 256);
            p[2] = (uint8_t) ((x * y) % 251);
            p[3] = (uint8_t) ((y * 255) / h);
            std::memcpy(turned.getLinePointer(h - 1 - y) + (w - 1 - x) * 4, p, 4);
        }
    equalizeLocalHistogram(image, image, 0.4375f, 0.6f, 1.0f, 0.15f, 0.0f);
    equalizeLocalHistogram(turned, turned, 0.4375f, 0.6f, 1.0f, 0.15f, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(std::memcmp(image.getLinePointer(y) + x * 4, turned.getLinePointer(h - 1 - y) + (w - 1 - x) * 4, 4), 0)
                << x << ", " << y;
}

TEST(LocalContrast, WindowsOfOverAThousandRowsRankAsSmallerOnesDo)
{
    // Windows of 1085 rows on a large photograph of two halves (see halves). Every window holds
    // about as much of either half, so the dark half ranks low and the bright half high.
    const int side = 1100;
    SxImageRgbaBytes image = halves(side, side);
    ASSERT_GE(localContrastWindow(side, side, 10.0f).halfHeight, 512);
    equalizeLocalHistogram(image, image, 10.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    for (int y : { 0, side / 2, side - 1 })
        for (int x = 0; x < side; ++x)
        {
            const int level = image.getLinePointer(y)[x * 4 + 1];
            if (x < side / 2)
                ASSERT_LT(level, 100) << x << ", " << y;
            else
                ASSERT_GT(level, 155) << x << ", " << y;
        }
}
