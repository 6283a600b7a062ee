/*
 * Checks the label-map helpers on small pictures whose results can be worked out by hand. A label
 * map holds one int32_t per pixel, row by row, and the negative label used here, -1, means the
 * pixel belongs to no region. The painting helpers change the image they are given, while the
 * contour helper returns a new image that an SxHeldImage takes over. The larger cases compare two
 * routes to the same answer: one thread against several, and a split checksum against a whole one.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "SuperpixelTestSupport.h"
#include "SxSuperpixelLabels.h"

TEST(SuperpixelLabels, CountAndRelabelSkipNegativeLabels)
{
    struct Case { const char* name; std::vector<int32_t> labels; int count; std::vector<int32_t> relabelled; };
    const Case cases[] = {
        { "first appearance order", { 7, 7, 3, 9 }, 3, { 0, 0, 1, 2 } },
        { "all zero", { 0, 0, 0, 0 }, 1, { 0, 0, 0, 0 } },
        { "no region stays", { -1, 5, -1, 5 }, 1, { -1, 0, -1, 0 } },
        { "only no region", { -1, -1, -1, -1 }, 0, { -1, -1, -1, -1 } },
    };
    for (const Case& c : cases)
    {
        std::vector<int32_t> labels = c.labels;
        EXPECT_EQ(countLabels(labels.data(), 1, 4), c.count) << c.name;
        relabelConsecutive(labels.data(), 1, 4);
        EXPECT_EQ(labels, c.relabelled) << c.name;
    }
}

TEST(SuperpixelLabels, ContoursMarkOnlyPixelsBesideAnotherLabel)
{
    SxImageRgbaBytes image(4, 2);
    image.fill(packed::make(255, 10, 20, 30));
    const std::vector<int32_t> two = { 0, 0, 1, 1, 0, 0, 1, 1 };
    // The colour arguments run blue, green, red: 3, 2, 1 comes back as packed::make(0, 1, 2, 3),
    // with alpha 0 on the contour.
    SxHeldImage<SxImageRgbaBytes> drawn(drawLabelContours(two.data(), image, 3, 2, 1));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // The labels change between columns 1 and 2, and the pixels on both sides of the
            // change are marked.
            const bool border = x == 1 || x == 2;
            EXPECT_EQ(drawn->getPixel(x, y), border ? packed::make(0, 1, 2, 3) : packed::make(255, 10, 20, 30)) << x << "," << y;
        }

    const std::vector<int32_t> one(8, 4);
    SxHeldImage<SxImageRgbaBytes> unchanged(drawLabelContours(one.data(), image, 3, 2, 1));
    EXPECT_TRUE(sptest::sameImage(*unchanged, image));
    // A single pixel has no neighbour to differ from, so it gets no contour.
    SxImageRgbaBytes single(1, 1);
    const int32_t label = 0;
    SxHeldImage<SxImageRgbaBytes> alone(drawLabelContours(&label, single, 255, 255, 255));
    EXPECT_TRUE(sptest::sameImage(*alone, single));
}

TEST(SuperpixelLabels, MeanPaintingAveragesEachLabelAndBlackensUnlabelled)
{
    SxImageRgbaBytes image(3, 1);
    image.setPixel(packed::make(9, 10, 0, 255), 0, 0);
    image.setPixel(packed::make(8, 21, 5, 0), 1, 0);
    image.setPixel(packed::make(7, 50, 60, 70), 2, 0);
    const std::vector<int32_t> labels = { 2, 2, -1 };
    paintLabelsMean(labels.data(), image);
    // Label 2 covers two pixels: (10 + 21) / 2 gives 15, (0 + 5) / 2 gives 2 and (255 + 0) / 2
    // gives 127, all rounded down. Alpha is not averaged, so the pixels keep 9 and 8.
    EXPECT_EQ(image.getPixel(0, 0), packed::make(9, 15, 2, 127));
    EXPECT_EQ(image.getPixel(1, 0), packed::make(8, 15, 2, 127));
    EXPECT_EQ(image.getPixel(2, 0), packed::make(7, 0, 0, 0));

    const std::vector<int32_t> none(3, -1);
    paintLabelsMean(none.data(), image);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(image.getPixel(x, 0), packed::make((uint8_t) (9 - x), 0, 0, 0));
}

TEST(SuperpixelLabels, RandomPaintingFollowsRandAndKeepsAlpha)
{
    SxImageRgbaBytes image(2, 1);
    image.fill(packed::make(77, 1, 1, 1));
    const std::vector<int32_t> labels = { 1, -1 };
    std::srand(42);
    std::vector<int> draws;
    for (int i = 0; i < 9; ++i)
        draws.push_back(std::rand());
    // The same seed again makes the painter draw the very numbers recorded above; any other call
    // to rand in between would shift them.
    std::srand(42);
    paintLabelsRandom(labels.data(), image);
    // Label 1 takes entry 2, the seventh to ninth draws: red from the third of them.
    EXPECT_EQ(image.getPixel(0, 0), packed::make(77, (uint8_t) draws[8], (uint8_t) draws[7], (uint8_t) draws[6]));
    EXPECT_EQ(image.getPixel(1, 0), packed::make(77, 0, 0, 0));
}

TEST(SuperpixelLabels, PaintingIsTheSameOnOneThreadAndOnAll)
{
    const auto photo = sptest::blockPicture(640, 480, 37);
    std::vector<int32_t> labels((size_t) 640 * 480);
    // Blocks of 37 by 41 pixels. Columns give 0 to 17 and each block row adds 20, so no two blocks
    // share a label, some numbers stay unused, and the first block becomes -1.
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i] = (int32_t) ((i % 640) / 37 + (i / 640 / 41) * 20) - 1;
    SxHeldImage<SxImageRgbaBytes> one, all;
    sptest::oneThreadThenAll([&](bool single) {
        SxHeldImage<SxImageRgbaBytes> copy(photo->clone());
        paintLabelsMean(labels.data(), *copy);
        (single ? one : all) = std::move(copy);
    });
    EXPECT_TRUE(sptest::sameImage(*one, *all));
}

TEST(SuperpixelLabels, SmallUtilities)
{
    // The first entry is the first value itself, so the output is as long as the input.
    EXPECT_EQ(consecutiveDifferences({ 2, 5, 4 }), (std::vector<float> { 2, 3, -1 }));
    EXPECT_TRUE(consecutiveDifferences({}).empty());

    EXPECT_TRUE(neighbourPoints8(packPoint(0, 0), 1, 1).empty());
    EXPECT_EQ(neighbourPoints8(packPoint(0, 0), 2, 2), (std::vector<uint32_t> { packPoint(1, 0), packPoint(0, 1), packPoint(1, 1) }));
    EXPECT_EQ(neighbourPoints8(packPoint(1, 1), 3, 3).size(), 8u);
    EXPECT_EQ(neighbourPoints8(packPoint(1, 1), 3, 3)[1], packPoint(1, 0));

    const uint8_t mask[6] = { 0, 9, 0, 0, 0, 1 };
    uint32_t mx = 99, my = 99;
    // The marked pixels are (1, 0) and (2, 1); their mean (1.5, 0.5) is cut to (1, 0).
    ASSERT_TRUE(maskCentroid(mask, 3, 2, mx, my));
    EXPECT_EQ(mx, 1u);
    EXPECT_EQ(my, 0u);
    const uint8_t empty[4] = {};
    EXPECT_FALSE(maskCentroid(empty, 2, 2, mx, my));
    // A mask with nothing set leaves the outputs as they were.
    EXPECT_EQ(mx, 1u);

    std::vector<std::pair<int32_t, int32_t>> pairs = { { 3, 0 }, { -1, 1 }, { 8, 2 } };
    // True sorts by the first member from high to low: 8, 3, -1.
    sortPairsByValue(pairs, true);
    EXPECT_EQ(pairs[0].second, 2);
    EXPECT_EQ(pairs[2].second, 1);
    sortPairsByValue(pairs, false);
    EXPECT_EQ(pairs[0].second, 1);
}

TEST(SuperpixelLabels, ChecksumIsAdler32)
{
    const uint8_t abc[] = { 'a', 'b', 'c' };
    // The low half is 1 + 97 + 98 + 99 = 295 = 0x127, the high half 98 + 196 + 295 = 589 = 0x24D.
    EXPECT_EQ(bufferChecksum(1, abc, 3, false), 0x024D0127u);
    EXPECT_EQ(bufferChecksum(1, nullptr, 3, false), 1u);
    EXPECT_EQ(bufferChecksum(0, abc, 0, false), 0u);
    EXPECT_EQ(bufferChecksum(0, abc, 0, true), 0xFFFFFFFFu);
    // Long runs reduce the sums in time: split and whole runs agree with the direct formula.
    std::vector<uint8_t> bytes(20000, 255);
    uint64_t a = 1, b = 0;
    for (uint8_t v : bytes)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t whole = bufferChecksum(1, bytes.data(), bytes.size(), false);
    EXPECT_EQ(whole, (uint32_t) ((b << 16) | a));
    // A result can be passed back as the start value to carry on with the next bytes.
    EXPECT_EQ(bufferChecksum(bufferChecksum(1, bytes.data(), 7000, false), bytes.data() + 7000, 13000, false), whole);
}
