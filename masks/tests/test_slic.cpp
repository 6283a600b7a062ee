/*
 * Checks the SLIC superpixel segmentation at three depths: colour conversion alone, single steps
 * on hand-made input, and complete runs. Pictures from sptest are packed into colour words, the
 * form the segmenter reads, while paintRandomColors takes the image itself. Tests that call single
 * steps must first set width and height on the SLIC object. Complete runs write into label arrays
 * the caller has sized and return the number of superpixels through count.
 */
#include <gtest/gtest.h>
#include <set>
#include "SuperpixelTestSupport.h"
#include "SxSLIC.h"
#include "SxSystemRandom.h"

namespace
{
    // Byte 0 of a pixel is its alpha and is left out, so a word holds red, green and blue from bit
    // 16 down: bytes 255, 128, 64, 32 give 0x804020.
    std::vector<uint32_t> wordsOf(const SxImageRgbaBytes& image)
    {
        std::vector<uint32_t> words((size_t) image.width * (size_t) image.height);
        for (size_t i = 0; i < words.size(); ++i)
        {
            const uint8_t* p = image.data + i * 4;
            words[i] = ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | p[3];
        }
        return words;
    }

    // Every pixel holds a label below the count, and every label below it is used.
    void expectLabelsCover(const std::vector<int32_t>& labels, int count, const char* name)
    {
        ASSERT_GE(count, 1) << name;
        // The set is sorted, so its ends are the smallest and largest label. The ends alone would
        // accept a gap: labels 0, 1, 3 with count 4 pass both and fail on the size, 3 against 4.
        std::set<int32_t> used(labels.begin(), labels.end());
        EXPECT_EQ(*used.begin(), 0) << name;
        EXPECT_EQ(*used.rbegin(), count - 1) << name;
        EXPECT_EQ((int) used.size(), count) << name;
    }
}

TEST(SLIC, LabConversionIsD65)
{
    struct Case { const char* name; int r, g, b; double l, a, bStar; };
    const Case cases[] = {
        { "white", 255, 255, 255, 100.0, 0.0, 0.0 },
        { "black", 0, 0, 0, 0.0, 0.0, 0.0 },
        { "red", 255, 0, 0, 53.24, 80.09, 67.20 },
        { "blue", 0, 0, 255, 32.30, 79.19, -107.86 },
    };
    for (const Case& c : cases)
    {
        double l, a, b;
        SLIC::rgbToLab(c.r, c.g, c.b, l, a, b);
        EXPECT_NEAR(l, c.l, 0.02) << c.name;
        EXPECT_NEAR(a, c.a, 0.05) << c.name;
        EXPECT_NEAR(b, c.bStar, 0.05) << c.name;
    }
    double x, y, z;
    SLIC::rgbToXyz(255, 255, 255, x, y, z);
    EXPECT_NEAR(y, 1.0, 1e-6);
}

TEST(SLIC, PlanesFollowTheSizeOfEachRun)
{
    SLIC slic;
    std::vector<uint32_t> pixels(64 * 48, 0x804020);
    std::vector<int32_t> labels(pixels.size());
    int count = 0;
    slic.segmentForCount(pixels.data(), 64, 48, labels.data(), count, 12);
    // The same object now gets a smaller picture, so its planes must go from 64 × 48 = 3072 values
    // down to 8 × 6 = 48.
    slic.segmentForCount(pixels.data(), 8, 6, labels.data(), count, 2);
    EXPECT_EQ(slic.planeL.size(), 48u);
    EXPECT_EQ(slic.planeB.size(), 48u);
}

TEST(SLIC, SeedBesideTheBorderMovesOntoIt)
{
    const auto photo = sptest::blockPicture(20, 20, 3);
    const auto words = wordsOf(*photo);
    SLIC slic;
    slic.width = slic.height = 20;
    slic.convertToLab(words.data());
    const auto edges = slic.detectLabEdges();
    SLIC::Seeds seeds;
    // A seed is its Lab colour, then x and y. These two start one pixel inside the left and the
    // top border, with colour 0 so that a colour read again at the new place shows.
    seeds.add(0, 0, 0, 1, 7);
    seeds.add(0, 0, 0, 9, 1);
    slic.perturbSeeds(seeds, edges);
    // The left neighbour comes first of the border pixels in the order examined.
    EXPECT_EQ(seeds.x[0], 0.0);
    EXPECT_EQ(seeds.y[0], 7.0);
    EXPECT_EQ(seeds.l[0], slic.planeL[7 * 20]);
    // The left neighbour (8, 1) is not on the border, so this seed goes to the upper left one, (8,
    // 0), ahead of (9, 0) and (10, 0).
    EXPECT_EQ(seeds.y[1], 0.0);
    EXPECT_EQ(seeds.x[1], 8.0);
}

TEST(SLIC, SmallRegionTakesTheLastLabelledNeighbour)
{
    SLIC slic;
    slic.width = slic.height = 6;
    // Left and top in one region, the rest of the right in another, one stray pixel in it.
    std::vector<int32_t> labels(36);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            labels[(size_t) (y * 6 + x)] = y == 0 || x < 3 ? 1 : 2;
    labels[3 * 6 + 3] = 7;
    // The remaining regions are renumbered from 0: label 1 becomes 0 and 2 becomes 1, while the
    // single pixel 7 is too small to count.
    EXPECT_EQ(slic.enforceConnectivity(labels.data(), 1), 2);
    // Its left neighbour is region 0, but the later ones (up, right, down) are region 1.
    EXPECT_EQ(labels[3 * 6 + 3], 1);
    EXPECT_EQ(labels[0], 0);
    EXPECT_EQ(labels[5 * 6 + 5], 1);

    // A small first region has no neighbour yet: label 0, and the next one is 0 as well.
    std::vector<int32_t> corner(36, 4);
    corner[0] = 9;
    EXPECT_EQ(slic.enforceConnectivity(corner.data(), 1), 1);
    EXPECT_EQ(std::set<int32_t>(corner.begin(), corner.end()), std::set<int32_t> { 0 });
}

TEST(SLIC, EveryPixelGetsALabelForAnyCountOrStep)
{
    struct Case { const char* name; int width, height; bool byStep; int value; };
    const Case cases[] = {
        { "count 100", 120, 90, false, 100 },
        { "count 0", 40, 30, false, 0 },
        { "count above pixels", 10, 8, false, 1000 },
        { "negative count", 40, 30, false, -5 },
        { "narrow strip, one wished", 300, 2, false, 1 },
        { "one pixel", 1, 1, false, 3 },
        { "step 10", 120, 90, true, 10 },
        { "step 0", 30, 20, true, 0 },
        { "step far too large", 30, 20, true, 500 },
        { "narrow strip step", 200, 3, true, 40 },
    };
    for (const Case& c : cases)
    {
        const auto photo = sptest::blockPicture(c.width, c.height, 11);
        const auto words = wordsOf(*photo);
        // The start value -7 exposes a pixel the run did not write: it would become the smallest
        // label, where 0 is expected.
        std::vector<int32_t> labels(words.size(), -7);
        int count = 0;
        SLIC slic;
        if (c.byStep)
            slic.segmentForStep(words.data(), c.width, c.height, labels.data(), count, c.value);
        else
            slic.segmentForCount(words.data(), c.width, c.height, labels.data(), count, c.value);
        expectLabelsCover(labels, count, c.name);
    }
}

TEST(SLIC, FlatBlocksBecomeTheirOwnSuperpixels)
{
    // 4 × 3 cells of 40 pixels of distinct colours, asked for 12: each cell is one superpixel.
    const auto photo = sptest::blockPicture(160, 120, 40);
    const auto words = wordsOf(*photo);
    std::vector<int32_t> labels(words.size());
    int count = 0;
    SLIC slic;
    slic.segmentForCount(words.data(), 160, 120, labels.data(), count, 12);
    EXPECT_EQ(count, 12);
    // Each pixel is compared with the centre of its cell: (50, 90) with x = 50 / 40 * 40 + 20 = 60
    // and y = 90 / 40 * 40 + 20 = 100.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(labels[(size_t) (y * 160 + x)], labels[(size_t) ((y / 40 * 40 + 20) * 160 + x / 40 * 40 + 20)]) << x << "," << y;
}

TEST(SLIC, RandomColoursAreOpaqueAndOnePerSuperpixel)
{
    auto photo = sptest::blockPicture(160, 120, 40);
    // The alpha bytes become 0, 4 and so on up to 196, never 255, so opaque pixels afterwards
    // prove that the painting sets alpha.
    for (size_t i = 0; i < photo->getNumBytes(); i += 4)
        photo->data[i] = (uint8_t) (i % 200);
    setSystemRandomSeed(11);
    SLIC slic;
    slic.paintRandomColors(*photo, 12);
    std::set<PackedColor> colours;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const PackedColor c = photo->getPixel(x, y);
            ASSERT_EQ(packed::alpha(c), 255) << x << "," << y;
            colours.insert(c);
        }
    EXPECT_EQ(colours.size(), 12u);
    // Seeding with 11 again replays the draws: the superpixel of the first pixel took the first
    // three, as red, green and blue. Declarators are evaluated from left to right, which keeps r,
    // g and b in that order.
    setSystemRandomSeed(11);
    const float r = systemRandomFloat(), g = systemRandomFloat(), b = systemRandomFloat();
    EXPECT_EQ(photo->getPixel(0, 0), packed::make(255, (uint8_t) (r * 255), (uint8_t) (g * 255), (uint8_t) (b * 255)));
}

TEST(SLIC, ContoursAreThinInOneColourAndDoubledInTwo)
{
    std::vector<int32_t> labels(16);
    for (int i = 0; i < 16; ++i)
        labels[(size_t) i] = (i % 4) < 2 ? 0 : 1;
    // The filler 5 shows what gets written: away from the contour the first function leaves it,
    // the second replaces it with 0. The labels change between columns 1 and 2, so one function
    // marks column 1 and the other both.
    std::vector<uint32_t> one(16, 5u), two(16, 5u);
    SLIC::drawContours(one.data(), labels.data(), 4, 4, 0xff0000);
    SLIC::drawContoursTwoColors(two.data(), labels.data(), 4, 4);
    for (int i = 0; i < 16; ++i)
    {
        const int x = i % 4;
        EXPECT_EQ(one[(size_t) i], x == 1 ? 0xff0000u : 5u) << i;
        EXPECT_EQ(two[(size_t) i], x == 1 || x == 2 ? 0xFFFFFFu : 0u) << i;
    }
}

TEST(SLIC, SameLabelsOnOneThreadAndOnAll)
{
    const auto photo = sptest::blockPicture(300, 260, 17);
    const auto words = wordsOf(*photo);
    std::vector<int32_t> one(words.size()), all(words.size());
    int countOne = 0, countAll = 0;
    sptest::oneThreadThenAll([&](bool single) {
        SLIC slic;
        slic.segmentForCount(words.data(), 300, 260, (single ? one : all).data(), single ? countOne : countAll, 150);
    });
    EXPECT_EQ(countOne, countAll);
    EXPECT_EQ(one, all);
}
