/*
 * Builds region maps from label pictures, merges regions and compares the result with neighbour
 * lists worked out the slow way. Building turns each colour into a key, collects the pixels per
 * key and writes the key back into the label picture, so a test that needs the original values has
 * to keep a copy. Keys, regions and neighbour lists describe the same regions and have to change
 * together in every merge. The consistency check is therefore repeated after building and after
 * merges.
 */
#include <gtest/gtest.h>
#include <map>
#include <set>
#include "ColorRegionMap.h"
#include "RegionTestSupport.h"
#include "SuperpixelTestSupport.h"

namespace
{
    using rgtest::imageOfValues;

    // The picture is taken by non-const reference because building overwrites its labels with the
    // keys. A failed build is recorded, but the map is still returned.
    ColorRegionMap mapOf(SxImageRgbaBytes& labels)
    {
        ColorRegionMap map;
        EXPECT_TRUE(buildRegionsFromImage(labels, map));
        return map;
    }

    // The neighbour lists a region map must hold when every pixel belongs to the region whose
    // pixel list holds it: found the slow way, over all eight neighbours of every pixel.
    std::map<int32_t, std::vector<int32_t>> bruteForceNeighbours(const ColorRegionMap& map, int width, int height)
    {
        // 0 means that no region holds the pixel. As building gives no region key 0, a pixel lost
        // in a merge turns up as a neighbour 0 and breaks the comparison.
        std::vector<int32_t> owner((size_t) width * (size_t) height, 0);
        for (const auto& [key, region] : map.regions)
            for (const RegionPixel& p : region->pixels)
                owner[(size_t) p.y * (size_t) width + (size_t) p.x] = key;
        std::map<int32_t, std::set<int32_t>> sets;
        // Creates an empty set, so that a region without neighbours, such as the last one left
        // after all merges, still has an entry to compare.
        for (int32_t key : map.keys)
            sets[key];
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        // The step 0, 0 needs no special case: a pixel has the same owner as
                        // itself, so nothing is inserted.
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        const int32_t a = owner[(size_t) y * (size_t) width + (size_t) x];
                        const int32_t b = owner[(size_t) ny * (size_t) width + (size_t) nx];
                        if (a != b)
                            sets[a].insert(b);
                    }
        std::map<int32_t, std::vector<int32_t>> lists;
        // The set has already sorted the keys and dropped duplicates, which is the form the map
        // has to store.
        for (const auto& [key, set] : sets)
            lists[key] = std::vector<int32_t>(set.begin(), set.end());
        return lists;
    }

    std::map<int32_t, std::vector<int32_t>> storedNeighbours(const ColorRegionMap& map)
    {
        // Copied into an ordered map so that both sides of the comparison have the same type and
        // order.
        return std::map<int32_t, std::vector<int32_t>>(map.neighbours.begin(), map.neighbours.end());
    }

    void expectConsistent(const ColorRegionMap& map, int width, int height, const char* when)
    {
        size_t pixels = 0;
        for (int32_t key : map.keys)
        {
            // ASSERT leaves only this function, not the test that called it, so a caller that
            // loops has to ask for failures itself.
            ASSERT_NE(map.findRegion(key), nullptr) << when;
            pixels += map.findRegion(key)->pixels.size();
        }
        EXPECT_EQ(map.regions.size(), map.keys.size()) << when;
        EXPECT_EQ(pixels, (size_t) width * (size_t) height) << when;
        // Sorted, no duplicates, no self, symmetric: all follow from equality with the reference.
        EXPECT_EQ(storedNeighbours(map), bruteForceNeighbours(map, width, height)) << when;
    }
}

TEST(ColorRegionMap, BuildingKeysRegionsAndRewritesLabels)
{
    // The key is the colour value plus one: 0x123456 becomes 0x123457.
    SxImageRgbaBytes single = imageOfValues({ { 0x123456 } });
    ColorRegionMap one = mapOf(single);
    EXPECT_EQ(one.keys, std::vector<int32_t>({ 0x123457 }));
    EXPECT_TRUE(one.getNeighbours(0x123457).empty());
    EXPECT_EQ(one.findRegion(0x123457)->pixels, std::vector<RegionPixel>({ { 0, 0 } }));

    // Adding one keeps 0 free even for black, whose key is 1. The label picture then holds that
    // key as opaque blue 1.
    SxImageRgbaBytes black = imageOfValues({ { 0x000000 } });
    ColorRegionMap blackMap = mapOf(black);
    EXPECT_EQ(blackMap.keys, std::vector<int32_t>({ 1 }));
    EXPECT_EQ(black.getPixel(0, 0), packed::make(255, 0, 0, 1));

    // White plus one would be 0x1000000, which no longer fits in 24 bits, so white shares the key
    // 0xFEFEFF with 0xFEFEFE. Two colours thus end up in one region.
    SxImageRgbaBytes whites = imageOfValues({ { 0xFFFFFF, 0xFEFEFE, 0x000000 } });
    ColorRegionMap whiteMap = mapOf(whites);
    EXPECT_EQ(whiteMap.keys, std::vector<int32_t>({ 1, 0xFEFEFF }));
    EXPECT_EQ(whiteMap.findRegion(0xFEFEFF)->pixels, std::vector<RegionPixel>({ { 0, 0 }, { 1, 0 } }));
    EXPECT_EQ(rgtest::valueAt(whites, 0, 0), 0xFEFEFFu);
    EXPECT_EQ(rgtest::valueAt(whites, 1, 0), 0xFEFEFFu);

    // Equal colours form one region wherever they lie, here two pixels that touch only at a
    // corner. The two regions meet at several places but list each other once.
    SxImageRgbaBytes checker = imageOfValues({ { 0x10, 0x20 }, { 0x20, 0x10 } });
    ColorRegionMap checkerMap = mapOf(checker);
    EXPECT_EQ(checkerMap.keys, std::vector<int32_t>({ 0x11, 0x21 }));
    EXPECT_EQ(checkerMap.findRegion(0x11)->pixels.size(), 2u);
    EXPECT_EQ(checkerMap.getNeighbours(0x11), std::vector<int32_t>({ 0x21 }));
    EXPECT_EQ(checkerMap.getNeighbours(0x21), std::vector<int32_t>({ 0x11 }));
}

TEST(ColorRegionMap, BandSplitGivesTheOneThreadMap)
{
    // Tall enough for several bands of rows, with regions crossing the band borders.
    const SxImageRgbaBytes labels = rgtest::randomLabels(64, 2600, 9, 5u);
    std::vector<ColorRegionMap> maps;
    SxImageRgbaBytes rewritten(labels);
    sptest::oneThreadThenAll([&](bool) {
        // The first run has overwritten the labels with keys, so the original has to be restored
        // before the second; otherwise its keys would be one too high.
        rewritten.copyPixelsFrom(labels);
        maps.push_back(mapOf(rewritten));
    });
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].keys, maps[1].keys);
    EXPECT_EQ(storedNeighbours(maps[0]), storedNeighbours(maps[1]));
    for (int32_t key : maps[0].keys)
        EXPECT_EQ(maps[0].findRegion(key)->pixels, maps[1].findRegion(key)->pixels) << key;
    expectConsistent(maps[1], labels.width, labels.height, "built");
    // Bands join in row order: every list is row-major, and each pixel now holds its key.
    for (int32_t key : maps[1].keys)
    {
        const std::vector<RegionPixel>& pixels = maps[1].findRegion(key)->pixels;
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            EXPECT_EQ(rgtest::valueAt(rewritten, pixels[i].x, pixels[i].y), (uint32_t) key);
            EXPECT_EQ(colourKeyOf(labels.getPixel(pixels[i].x, pixels[i].y)), key);
            // With a width of 64, y * 64 + x is the position in the picture. It has to rise
            // strictly, which also rules out a pixel listed twice.
            if (i > 0)
                ASSERT_LT(pixels[i - 1].y * 64 + pixels[i - 1].x, pixels[i].y * 64 + pixels[i].x) << key;
        }
    }
}

TEST(ColorRegionMap, MergeKeepsTheLargerOrTheFirstAndMovesNeighbours)
{
    // Sizes: a (0x1) 3 pixels, b (0x2) 5 pixels, c (0x3) and d (0x4) only beside b.
    SxImageRgbaBytes labels = imageOfValues({ { 0x1, 0x1, 0x1, 0x2, 0x3 },
                                              { 0x5, 0x5, 0x2, 0x2, 0x2 },
                                              { 0x5, 0x5, 0x4, 0x4, 0x2 } });
    // Values 1 and 2 have keys 2 and 3. The region of key 3 is larger, 5 pixels against 3, so it
    // has to survive whichever key comes first in the pair.
    for (const auto& pair : { std::make_pair(2, 3), std::make_pair(3, 2) })
    {
        SxImageRgbaBytes copy(labels);
        ColorRegionMap map = mapOf(copy);
        mergeRegions(map, pair);
        EXPECT_EQ(map.findRegion(2), nullptr);
        ASSERT_NE(map.findRegion(3), nullptr);
        EXPECT_EQ(map.findRegion(3)->pixels.size(), 8u);
        // The absorbed pixels follow the keeper's, in their order.
        EXPECT_EQ(map.findRegion(3)->pixels[5], (RegionPixel { 0, 0 }));
        EXPECT_EQ(map.keys, std::vector<int32_t>({ 3, 4, 5, 6 }));
        EXPECT_EQ(map.getNeighbours(3), std::vector<int32_t>({ 4, 5, 6 }));
        for (const auto& [key, list] : map.neighbours)
            EXPECT_EQ(std::count(list.begin(), list.end(), 2), 0) << key;
        expectConsistent(map, copy.width, copy.height, "merged");
    }

    SxImageRgbaBytes even = imageOfValues({ { 0x7, 0x8 } });
    ColorRegionMap evenMap = mapOf(even);
    // Both regions have one pixel, so the first key of the pair decides: 9 stays, although 8 is
    // the smaller key.
    mergeRegions(evenMap, { 9, 8 });
    EXPECT_EQ(evenMap.keys, std::vector<int32_t>({ 9 }));
    // The only neighbour was absorbed, and the region must not list itself in its place.
    EXPECT_TRUE(evenMap.getNeighbours(9).empty());

    // A missing key or the same key twice changes nothing.
    mergeRegions(evenMap, { 9, 9 });
    mergeRegions(evenMap, { 9, 77 });
    EXPECT_EQ(evenMap.keys, std::vector<int32_t>({ 9 }));
    EXPECT_EQ(evenMap.findRegion(9)->pixels.size(), 2u);
}

TEST(ColorRegionMap, RandomMergesKeepTheGraphExact)
{
    for (uint32_t seed : { 1u, 2u, 3u })
    {
        SxImageRgbaBytes labels = rgtest::randomLabels(23, 17, 12, seed);
        ColorRegionMap map = mapOf(labels);
        expectConsistent(map, labels.width, labels.height, "built");
        uint32_t state = seed * 77u;
        // Each real merge removes one key. If a and b happen to be the same, nothing changes and
        // the next round draws again from a new state.
        while (map.keys.size() > 1)
        {
            state = state * 1664525u + 1013904223u;
            // The choices use different bits of one state, so they depend less on each other than
            // if all used the same ones.
            const int32_t a = map.keys[(state >> 8) % map.keys.size()];
            const std::vector<int32_t> around = map.getNeighbours(a);
            // Most merges join neighbours, some join regions far apart.
            const int32_t b = !around.empty() && (state >> 4) % 4 != 0 ? around[(state >> 12) % around.size()]
                                                                       : map.keys[(state >> 16) % map.keys.size()];
            mergeRegions(map, { a, b });
            expectConsistent(map, labels.width, labels.height, "after a merge");
            // Stops at the first broken merge. Later merges would start from a wrong map and bury
            // the first message, and if keys no longer shrank, the loop would not end.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

TEST(ColorRegionMap, UniformNeighboursMergeOnlyOneColour)
{
    // Label regions a (0x10), b (0x20), c (0x30): a and b touch and are red in the colour
    // image, c touches both and is blue; d (0x40) is red but mixed with blue.
    SxImageRgbaBytes labels = imageOfValues({ { 0x10, 0x10, 0x20, 0x20, 0x20 },
                                              { 0x30, 0x30, 0x30, 0x40, 0x40 } });
    const SxImageRgbaBytes colours = imageOfValues({ { 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000 },
                                                     { 0x0000FF, 0x0000FF, 0x0000FF, 0xFF0000, 0x0000FF } });
    ColorRegionMap map = mapOf(labels);
    EXPECT_TRUE(isRegionUniform(map, colours, 0x11));
    EXPECT_FALSE(isRegionUniform(map, colours, 0x41));
    EXPECT_FALSE(isRegionUniform(map, colours, 0x99));
    // Keys 0x11 and 0x21 are both wholly red and touch, so they join under 0x21, the larger with 3
    // pixels against 2. 0x31 is uniform but blue, and 0x41 touches the red pair but is mixed, so
    // both stay.
    mergeUniformNeighbours(map, colours);
    EXPECT_EQ(map.keys, std::vector<int32_t>({ 0x21, 0x31, 0x41 }));
    EXPECT_EQ(map.findRegion(0x21)->pixels.size(), 5u);
    expectConsistent(map, labels.width, labels.height, "uniform merge");

    // An empty list holds no pixel of another colour, so the answer is true. In the second list,
    // (0, 1) is blue and makes it false.
    EXPECT_TRUE(pixelsHaveColour(colours, 0xFF0000, {}));
    EXPECT_FALSE(pixelsHaveColour(colours, 0xFF0000, { { 0, 0 }, { 0, 1 } }));
}

TEST(ColorRegionMap, OrdersBoundsAndPairs)
{
    // Keys 9, 2 and 5 (values 8, 1, 4) of sizes 4, 4 and 7.
    SxImageRgbaBytes labels = imageOfValues({ { 8, 8, 8, 8, 1 }, { 1, 1, 1, 4, 4 }, { 4, 4, 4, 4, 4 } });
    ColorRegionMap map = mapOf(labels);
    sortKeysByRegionSize(map);
    // Largest first: key 5 with 7 pixels. Keys 2 and 9 tie at 4, and the smaller key comes first.
    EXPECT_EQ(map.keys, std::vector<int32_t>({ 5, 2, 9 }));

    ColorRegion region;
    region.addPixel(3, 1);
    region.addPixel(5, 4);
    int32_t x = 0, y = 0, w = 0, h = 0;
    region.getBounds(x, y, w, h);
    // Both end pixels count: columns 3 to 5 give a width of 3, rows 1 to 4 a height of 4.
    EXPECT_EQ(std::vector<int32_t>({ x, y, w, h }), std::vector<int32_t>({ 3, 1, 3, 4 }));

    // The smaller key always comes first, so a pair of regions looks the same from either side.
    EXPECT_EQ(orderedPair(7, 3), std::make_pair(3, 7));
    EXPECT_EQ(orderedPair(3, 7), std::make_pair(3, 7));

    ColorRegion green, red;
    green.green = 200.0f;
    red.red = 200.0f;
    // Both regions have 200 in a single channel, so a plain sum would tie them and give the same
    // answer both ways round. Green has to come before red, which needs channels of different
    // weight.
    EXPECT_TRUE(compareRegionsByBrightness(green, red));
    EXPECT_FALSE(compareRegionsByBrightness(red, green));
}
