#include <gtest/gtest.h>
#include "ImagingTestImages.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPaletteMapping.h"

namespace
{
    PackedColor rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return packed::make(a, r, g, b); }
}

TEST(PaletteMapping, EqualDistancesPickTheFirstEntry)
{
    struct Case
    {
        std::vector<PackedColor> palette;
        PackedColor pixel;
        int expected;
    };
    const Case cases[] = {
        { {}, rgb(1, 2, 3), 0 },
        { { rgb(10, 10, 10), rgb(10, 10, 10, 0) }, rgb(10, 10, 10), 0 },            // exact match, later twin
        { { rgb(0, 0, 0), rgb(20, 20, 20) }, rgb(10, 10, 10), 0 },                  // halfway: first wins
        { { rgb(0, 0, 0), rgb(255, 0, 0), rgb(0, 255, 0) }, rgb(0, 200, 0), 2 },
        // Green weighs most: a green difference of 10 is farther than a blue one of 40.
        { { rgb(0, 10, 0), rgb(0, 0, 40) }, rgb(0, 0, 0), 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestPaletteIndex(c.palette, c.pixel), c.expected);
}

// Against the whole weighted distance of every entry: palettes with equal greens, twins and
// near ties, where a search that passes entries over early must still find the first nearest.
TEST(PaletteMapping, NearestEntryMatchesTheFullSearch)
{
    auto fullSearch = [](const std::vector<PackedColor>& palette, PackedColor pixel) {
        int best = 0, bestDistance = 1 << 30;
        for (size_t i = 0; i < palette.size(); ++i)
        {
            const double dg = 0.59 * (packed::green(pixel) - packed::green(palette[i]));
            const double dr = 0.3 * (packed::red(pixel) - packed::red(palette[i]));
            const double db = 0.11 * (packed::blue(pixel) - packed::blue(palette[i]));
            const int d = (int) (dg * dg + dr * dr + db * db);
            if (d < bestDistance)
                bestDistance = d, best = (int) i;
        }
        return best;
    };
    uint32_t state = 12345u;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    int wrong = 0;
    for (int round = 0; round < 200; ++round)
    {
        std::vector<PackedColor> palette;
        const int size = 1 + (int) (next() >> 26);
        for (int i = 0; i < size; ++i)
        {
            const uint32_t v = next();
            // A few greens only, so that many entries share one.
            palette.push_back(rgb((uint8_t) (v >> 8), (uint8_t) ((v >> 29) * 36), (uint8_t) (v >> 16)));
        }
        palette.push_back(palette.front()); // a twin at the end
        for (int k = 0; k < 200; ++k)
        {
            const uint32_t v = next();
            const PackedColor pixel = rgb((uint8_t) (v >> 8), (uint8_t) (v >> 16), (uint8_t) (v >> 24));
            wrong += nearestPaletteIndex(palette, pixel) != fullSearch(palette, pixel);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PaletteMapping, SortsDarkFirst)
{
    std::vector<PackedColor> palette { rgb(255, 255, 255), rgb(0, 0, 0), rgb(128, 128, 128) };
    sortPaletteByLuma(palette);
    EXPECT_EQ(palette, (std::vector<PackedColor> { rgb(0, 0, 0), rgb(128, 128, 128), rgb(255, 255, 255) }));
}

TEST(PaletteMapping, ThreadedMapMatchesTheSingleThreadedOneAtEveryHeight)
{
    const std::vector<PackedColor> palette { rgb(0, 0, 0), rgb(250, 10, 10), rgb(10, 250, 10), rgb(200, 200, 200, 7) };
    for (int height : { 1, 2, 3, 17 })
    {
        SxImageRgbaBytes image(5, height), expected(5, height);
        testimages::fillRandom(image, (unsigned) height);
        testimages::copyPixels(expected, image);
        auto p1 = palette, p2 = palette;
        mapToNearestPaletteColor(expected, p1, true);
        mapToNearestPaletteColorThreaded(image, p2, true);
        EXPECT_TRUE(testimages::samePixels(image, expected)) << "height " << height;
        EXPECT_EQ(p1, p2);
        // Every pixel, alpha included, is now a palette entry.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_GE(findPaletteColor(p1, image.getPixel(x, y)), 0);
    }
}

// Enough random colours that many share a slot of the band's memo of recent answers: each
// pixel must still get its own nearest entry, drawn as the entry at its index.
// A picture of many pixels searches per cube of colours only the entries that can be nearest
// in it: it must give the whole search's answers, ties to the first entry included (a palette
// of 80 random entries, some repeated, some a step apart).
TEST(PaletteMapping, EveryPixelGetsItsNearestEntryShownAsAsked)
{
    std::vector<PackedColor> many;
    SxImageRgbaBytes drawn(80, 1);
    testimages::fillRandom(drawn, 5);
    for (int i = 0; i < 80; ++i)
        many.push_back(i % 9 == 8 ? many[(size_t) i / 2] : (i % 9 == 7 ? many.back() + 0x100u : drawn.getPixel(i, 0)));
    const std::vector<PackedColor> few { rgb(0, 0, 0), rgb(250, 10, 10), rgb(10, 250, 10), rgb(40, 60, 220),
                                         rgb(200, 200, 200, 7), rgb(128, 128, 128) };
    struct Case { const std::vector<PackedColor>& palette; int width, height; };
    const Case cases[] = { { few, 300, 200 }, { few, 400, 300 }, { many, 400, 300 } };
    for (const auto& c : cases)
    {
        std::vector<PackedColor> shown;
        for (PackedColor e : c.palette)
            shown.push_back(e ^ 0x5a5a5a00u);
        SxImageRgbaBytes image(c.width, c.height), original(c.width, c.height);
        testimages::fillRandom(image, 11);
        testimages::copyPixels(original, image);
        mapNearestPaletteColorsShownAs(image, c.palette, shown);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                wrong += image.getPixel(x, y) != shown[(size_t) nearestPaletteIndex(c.palette, original.getPixel(x, y))];
        EXPECT_EQ(wrong, 0) << c.palette.size() << " " << c.width;
    }

    const std::vector<PackedColor>& palette = few;
    std::vector<PackedColor> shown;
    for (PackedColor c : palette)
        shown.push_back(c ^ 0x5a5a5a00u);
    SxImageRgbaBytes image(300, 200), original(300, 200);
    testimages::fillRandom(image, 11);
    testimages::copyPixels(original, image);

    // A list of another length than the palette cannot say what to draw: the picture stays.
    shown.pop_back();
    testimages::copyPixels(image, original);
    mapNearestPaletteColorsShownAs(image, palette, shown);
    EXPECT_TRUE(testimages::samePixels(image, original));
}

TEST(PaletteMapping, NearestHueGoesAroundTheCircle)
{
    struct Case
    {
        std::vector<int> hues;
        int hue, expected;
    };
    const Case cases[] = {
        { { 10, 200 }, 350, 10 },
        { { 200, 10 }, 350, 10 },
        { { 0, 120, 240 }, 60, 0 }, // equally far: the first
        { { 90 }, 359, 90 },
        { {}, 123, 123 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestHue(c.hues, c.hue), c.expected) << c.hue;
}

TEST(PaletteMapping, SnapHuesKeepsGreysAndAlpha)
{
    SxImageRgbaBytes image(2, 1);
    image.setPixel(rgb(255, 40, 0, 9), 0, 0); // orange, hue near 10
    image.setPixel(rgb(90, 90, 90, 77), 1, 0);
    snapHuesToPalette({ rgb(255, 0, 0), rgb(0, 0, 255) }, image);
    EXPECT_EQ(image.getPixel(0, 0), rgb(255, 0, 0, 9));
    EXPECT_EQ(image.getPixel(1, 0), rgb(90, 90, 90, 77));
}

TEST(PaletteMapping, PosterizeTwoLevelsSplitsAtTheMiddle)
{
    // 0 and 1 levels are taken as 2 rather than dividing by zero.
    for (int levels : { 2, 1, 0, -5 })
    {
        SxImageRgbaBytes image(256, 1);
        SxImageAlphaByte mask(256, 1);
        for (int v = 0; v < 256; ++v)
        {
            image.setPixel(rgb((uint8_t) v, (uint8_t) v, (uint8_t) (255 - v), 33), v, 0);
            mask.data[v] = (uint8_t) v;
        }
        posterizeColor(image, levels);
        posterizeAlpha(mask, levels);
        for (int v = 0; v < 256; ++v)
        {
            const uint8_t low = v < 128 ? 0 : 255, high = 255 - v < 128 ? 0 : 255;
            ASSERT_EQ(image.getPixel(v, 0), rgb(low, low, high, 33)) << v << " levels " << levels;
            ASSERT_EQ(mask.data[v], low);
        }
    }
}

TEST(PaletteMapping, PosterizeWithMoreLevelsThanBytesKeepsEveryValue)
{
    SxImageAlphaByte mask(256, 1);
    for (int v = 0; v < 256; ++v)
        mask.data[v] = (uint8_t) v;
    posterizeAlpha(mask, 1000); // held at 256: step 1, scale 1
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(mask.data[v], v);
}

TEST(PaletteMapping, DistinctColorsInFirstSeenOrder)
{
    SxImageRgbaBytes image(3, 2);
    const PackedColor a = rgb(1, 2, 3), b = rgb(1, 2, 3, 4), c = rgb(9, 9, 9);
    const PackedColor pixels[] = { a, b, a, c, b, c };
    for (int i = 0; i < 6; ++i)
        image.setPixel(pixels[i], i % 3, i / 3);
    const auto colours = collectDistinctColors(image);
    EXPECT_EQ(colours, (std::vector<PackedColor> { a, b, c }));
    EXPECT_EQ(findPaletteColor(colours, c), 2);
    EXPECT_EQ(findPaletteColor(colours, rgb(9, 9, 9, 0)), -1);
}

TEST(PaletteMapping, SwatchGridOfFiveColours)
{
    SxImageRgbaBytes image(100, 100);
    const std::vector<PackedColor> palette { rgb(1, 0, 0), rgb(2, 0, 0), rgb(3, 0, 0), rgb(4, 0, 0), rgb(5, 0, 0) };
    paintColorSwatchGrid(image, palette);
    // Two columns of 50 px, three rows of 33 px; the sixth cell and the leftover row stay black.
    struct Probe
    {
        int x, y;
        PackedColor expected;
    };
    const PackedColor black = rgb(0, 0, 0);
    const Probe probes[] = { { 0, 0, palette[0] }, { 49, 32, palette[0] }, { 50, 0, palette[1] },
                             { 99, 32, palette[1] }, { 0, 33, palette[2] }, { 50, 65, palette[3] },
                             { 0, 66, palette[4] }, { 49, 98, palette[4] }, { 50, 66, black },
                             { 99, 98, black }, { 0, 99, black } };
    for (const Probe& p : probes)
        EXPECT_EQ(image.getPixel(p.x, p.y), p.expected) << p.x << "," << p.y;

    paintColorSwatchGrid(image, {});
    EXPECT_EQ(image.getPixel(0, 0), black);

    // One-pixel cells: the first cell covers its own pixel only, the rest stays black.
    SxImageRgbaBytes small(3, 3);
    paintColorSwatchGrid(small, { palette[0], palette[1], palette[2], palette[3] });
    EXPECT_EQ(small.getPixel(0, 0), palette[0]);
    EXPECT_EQ(small.getPixel(1, 1), palette[3]);
    EXPECT_EQ(small.getPixel(2, 2), black);
    EXPECT_EQ(small.getPixel(2, 0), black);
}

TEST(PaletteMapping, SnapToPathKeepsAlpha)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(rgb(100, 120, 100, 40), 0, 0);
    snapToPalettePath(image, { rgb(0, 0, 0), rgb(255, 255, 255) });
    const PackedColor p = image.getPixel(0, 0);
    EXPECT_EQ(packed::alpha(p), 40);
    EXPECT_EQ(packed::red(p), packed::green(p));
    EXPECT_EQ(packed::green(p), packed::blue(p));
}
