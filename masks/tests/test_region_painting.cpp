/*
 * Follows a label image on its way to a painted picture: pixels with the same label become a
 * region, the region takes the mean of the colour image, the mean snaps to a palette entry, and
 * the entry is painted. A ColorRegionMap constructor runs the whole path; two tests call the free
 * functions one by one on an empty map instead. That order matters, since means need the regions'
 * pixel lists and snapping needs the means. The last test takes a photograph from disk, the others
 * work on small or flat pictures.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <set>
#include "ColorRegionMap.h"
#include "RegionTestSupport.h"
#include "SuperpixelTestSupport.h"
#include "SxSLIC.h"

namespace
{
    using rgtest::imageOfValues;

    // Opaque, so even rgb(0, 0, 0) differs from the 0 that stands for an unpainted pixel.
    constexpr PackedColor rgb(uint8_t r, uint8_t g, uint8_t b) { return packed::make(255, r, g, b); }

    bool allZero(const SxImageRgbaBytes& image)
    {
        return std::all_of(image.data, image.data + image.getNumBytes(), [](uint8_t b) { return b == 0; });
    }

    // Two label regions (left 0x10, right 0x20) over a colour image of two flat halves.
    struct TwoHalves
    {
        SxImageRgbaBytes labels = imageOfValues({ { 0x10, 0x10, 0x20, 0x20 }, { 0x10, 0x10, 0x20, 0x20 } });
        // The halves are 10 and 20 in each channel, so grey 15 is equally far from both.
        SxImageRgbaBytes colours = imageOfValues({ { 0x0A0A0A, 0x0A0A0A, 0x141414, 0x141414 },
                                                   { 0x0A0A0A, 0x0A0A0A, 0x141414, 0x141414 } });
        SxImageRgbaBytes output { 4, 2 };
    };
}

TEST(RegionPainting, PaletteChoicesGroupingAndPainting)
{
    struct Case
    {
        const char* name;
        std::vector<PackedColor> palette;
        bool paint, group;
        size_t regions;
        PackedColor left, right; // painted colours, 0 for unpainted
    };
    const PackedColor dark = rgb(0, 0, 0), grey = rgb(15, 15, 15), light = rgb(250, 250, 250);
    // With grouping, regions that chose the same entry become one. Entries 9 and 21 lie 1 and 11
    // away from the left mean of 10, and the other way round for the right mean of 20, so two
    // regions remain.
    const Case cases[] = {
        { "empty palette", {}, true, true, 2, 0, 0 },
        { "one colour grouped", { grey }, true, true, 1, grey, grey },
        { "same colour, grouping off", { grey, light }, true, false, 2, grey, grey },
        { "nearest of two, grouping off", { dark, light }, true, false, 2, dark, dark },
        { "two colours grouped", { rgb(9, 9, 9), rgb(21, 21, 21) }, true, true, 2, rgb(9, 9, 9), rgb(21, 21, 21) },
        { "paint off", { grey }, false, true, 1, 0, 0 },
        // A colour listed twice: the first entry takes both regions, the second finds none left.
        { "repeated colour", { grey, grey }, true, true, 1, grey, grey },
    };
    for (const Case& c : cases)
    {
        TwoHalves in;
        // A colour other than 0 to begin with: the cases that expect 0 show that the map clears
        // the output even when it paints nothing.
        in.output.fill(rgb(1, 2, 3));
        ColorRegionMap map(in.output, in.colours, in.labels, c.palette, c.paint, c.group, 4);
        EXPECT_EQ(map.keys.size(), c.regions) << c.name;
        size_t pixels = 0;
        std::set<std::pair<int, int>> distinct;
        for (int32_t key : map.keys)
            for (const RegionPixel& p : map.findRegion(key)->pixels)
            {
                ++pixels;
                distinct.insert({ p.x, p.y });
            }
        // Eight visits to eight different positions: grouping neither loses a pixel nor lists one
        // twice.
        EXPECT_EQ(pixels, 8u) << c.name;
        EXPECT_EQ(distinct.size(), 8u) << c.name;
        if (c.regions == 1)
        {
            // Label 0x10 has key 0x11, one above it; the merged region keeps the key of the left
            // half.
            EXPECT_EQ(map.keys.front(), 0x11) << c.name; // the first region visited
        }
        EXPECT_EQ(in.output.getPixel(0, 1), c.left) << c.name;
        EXPECT_EQ(in.output.getPixel(3, 0), c.right) << c.name;
        if (c.palette.empty())
        {
            for (int32_t key : map.keys)
                EXPECT_EQ(map.findRegion(key)->red + map.findRegion(key)->green + map.findRegion(key)->blue, 0.0f);
        }
        if (!c.paint)
        {
            EXPECT_TRUE(allZero(in.output)) << c.name;
            // Snapping goes on without painting: red is the entry's 15, not the left half's own
            // 10.
            EXPECT_EQ(map.findRegion(map.keys.front())->red, 15.0f) << c.name;
        }
    }
}

TEST(RegionPainting, MeansSnapToTheNearestAndFirstEntry)
{
    // Ten pixels of one region: mean (127.6, 0.2, 254.9).
    SxImageRgbaBytes labels(10, 1);
    SxImageRgbaBytes colours(10, 1);
    // Red is (6 · 128 + 4 · 127) / 10 = 127.6, green 2 / 10 = 0.2, blue (9 · 255 + 254) / 10 =
    // 254.9.
    for (int x = 0; x < 10; ++x)
        colours.setPixel(rgb(x < 6 ? 128 : 127, x < 2 ? 1 : 0, x < 9 ? 255 : 254), x, 0);
    ColorRegionMap map;
    buildRegionsFromImage(labels, map);
    computeRegionMeans(map, colours);
    const ColorRegion& region = *map.findRegion(map.keys.front());
    EXPECT_FLOAT_EQ(region.red, 127.6f);
    EXPECT_FLOAT_EQ(region.green, 0.2f);
    EXPECT_FLOAT_EQ(region.blue, 254.9f);

    SxImageRgbaBytes output(10, 1);
    snapRegionsToPalette(map, { rgb(0, 0, 0), rgb(128, 0, 255) });
    groupAndPaintRegions(map, output, { rgb(0, 0, 0), rgb(128, 0, 255) }, true, false);
    EXPECT_EQ(output.getPixel(9, 0), rgb(128, 0, 255));

    // Entries 2 and 5 equally near (100, 100, 100): the earlier wins, in either order of colour.
    for (const auto& [second, fifth] : { std::make_pair(rgb(90, 100, 100), rgb(110, 100, 100)),
                                         std::make_pair(rgb(110, 100, 100), rgb(90, 100, 100)) })
    {
        // Snapping overwrites the mean, so it is put back to 100 before each round.
        map.findRegion(map.keys.front())->red = 100.0f;
        map.findRegion(map.keys.front())->green = 100.0f;
        map.findRegion(map.keys.front())->blue = 100.0f;
        snapRegionsToPalette(map, { rgb(0, 0, 0), second, rgb(255, 0, 0), rgb(0, 255, 0), fifth });
        EXPECT_EQ(map.findRegion(map.keys.front())->red, (float) packed::red(second));
    }
}

TEST(RegionPainting, LargeRegionMeanStaysExact)
{
    // Millions of equal pixels: a running float sum would drift off the value.
    SxImageRgbaBytes labels(2048, 1024);
    SxImageRgbaBytes colours(2048, 1024);
    // 2,097,152 pixels of 255 sum to about 535 million. A float holds every whole number only up
    // to 2^24 = 16,777,216, which red reaches after some 65,800 pixels.
    colours.fill(rgb(255, 77, 3));
    ColorRegionMap map;
    buildRegionsFromImage(labels, map);
    computeRegionMeans(map, colours);
    const ColorRegion& region = *map.findRegion(1);
    EXPECT_EQ(region.red, 255.0f);
    EXPECT_EQ(region.green, 77.0f);
    EXPECT_EQ(region.blue, 3.0f);
}

TEST(RegionPainting, BothArgumentOrdersAndASmallOutput)
{
    TwoHalves first, second;
    const std::vector<PackedColor> palette = { rgb(9, 9, 9), rgb(21, 21, 21) };
    ColorRegionMap one(first.output, first.colours, first.labels, palette, true, false, 11);
    // The first number after seeding with 11. It comes out again below only if the second map
    // seeds too; a draw in just one of them would shift it.
    const int afterFirst = std::rand();
    ColorRegionMap other(ColorRegionMap::ColourImageFirst {}, second.colours, second.labels, second.output, palette, true, false, 11);
    EXPECT_EQ(std::rand(), afterFirst); // both seeded rand() alike and drew nothing
    EXPECT_TRUE(sptest::sameImage(first.output, second.output));
    EXPECT_TRUE(sptest::sameImage(first.labels, second.labels));
    EXPECT_EQ(first.output.getPixel(3, 1), rgb(21, 21, 21));

    // An output smaller than the labels gets the pixels it has.
    TwoHalves small;
    // Holds three of the eight labelled positions, two left and one right; painting must pass over
    // the others, which would fall outside its memory.
    SxImageRgbaBytes corner(3, 1);
    ColorRegionMap clipped(corner, small.colours, small.labels, palette, true, true, 0);
    EXPECT_EQ(corner.getPixel(0, 0), rgb(9, 9, 9));
    EXPECT_EQ(corner.getPixel(2, 0), rgb(21, 21, 21));
}

TEST(RegionPainting, PhotographIntoSixColours)
{
    const auto photo = sptest::loadPhotograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg", 480);
    if (photo == nullptr)
        GTEST_SKIP() << "LadyBird.jpg is missing: install the Debian package mate-backgrounds";
    // A copy, because the random colours are painted over the image itself and the means still
    // need the photograph.
    SxHeldImage<SxImageRgbaBytes> labels(photo->clone());
    std::srand(3);
    SLIC().paintRandomColors(*labels, 600);
    const std::vector<PackedColor> palette = { rgb(24, 28, 20), rgb(196, 32, 28), rgb(90, 120, 40),
                                               rgb(170, 190, 110), rgb(240, 236, 220), rgb(60, 70, 90) };
    SxImageRgbaBytes output(photo->width, photo->height);
    ColorRegionMap map(output, *photo, *labels, palette, true, true, 1);
    EXPECT_LE(map.keys.size(), palette.size());
    std::set<PackedColor> used;
    for (size_t i = 0; i < output.getNumBytes(); i += 4)
        used.insert(*reinterpret_cast<const PackedColor*>(output.data + i));
    EXPECT_GE(used.size(), 4u); // the ladybird's red among them
    EXPECT_TRUE(used.count(rgb(196, 32, 28)) == 1);
    // An unpainted 0 is not in the palette either, so this also shows that no pixel was left out.
    for (PackedColor c : used)
        EXPECT_NE(std::find(palette.begin(), palette.end(), c), palette.end());
    sptest::writeArtefact(output, "regions-painted-six-colours.png");
}
