/*
 * Checks a graph-based image segmenter from its parts up to whole pictures. The smoothing mask,
 * the smoothing passes and the union-find forest are tested alone; then come the region count and
 * the painting by mean, list or random colours. The region call leaves its image as it was and
 * hands back a forest, while the image painters write into the image they get, so tests copy a
 * picture first when they need it afterwards. Where an exact count is expected, the input is flat
 * runs or noise of distinct colours, with smoothing off.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <set>
#include "GraphSegmentation.h"
#include "RegionTestSupport.h"
#include "SuperpixelTestSupport.h"

namespace
{
    using rgtest::imageOfValues;

    // Opaque noise where no two neighbours are alike, so k = 0 joins nothing before the
    // minimum size does.
    SxImageRgbaBytes distinctNoise(int width, int height)
    {
        SxImageRgbaBytes image(width, height);
        // A fixed start state gives the same noise on every run. Up to 16 × 16 the red byte x * 16
        // + y differs for every pixel: (3, 2) gives 50 and (2, 3) gives 35.
        uint32_t state = 41u;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                state = state * 1664525u + 1013904223u;
                image.setPixel(packed::make(255, (uint8_t) (x * 16 + y), (uint8_t) (state >> 24), (uint8_t) (y * 16 + x)), x, y);
            }
        return image;
    }

    // Counts members through find() instead of asking the forest for its stored sizes, so the
    // result is independent of them. The forest is not const because find() may rewrite a parent.
    std::map<int32_t, int32_t> segmentSizes(SegmentForest& forest)
    {
        std::map<int32_t, int32_t> sizes;
        for (int32_t i = 0; i < forest.elementCount(); ++i)
            ++sizes[forest.find(i)];
        return sizes;
    }

    size_t distinctColours(const SxImageRgbaBytes& image)
    {
        std::set<PackedColor> colours;
        // Steps one four-byte pixel at a time. Alpha is part of the key, so equal colours with
        // different alpha count as two.
        for (size_t i = 0; i < image.getNumBytes(); i += 4)
            colours.insert(*reinterpret_cast<const PackedColor*>(image.data + i));
        return colours.size();
    }
}

TEST(GraphSegmentation, SmoothingMaskAndSeparablePasses)
{
    EXPECT_EQ(smoothingMask(1.0f).size(), 5u);
    // Sigma at or below zero must act like a tiny one: two entries, with the centre weight exactly
    // 1.
    for (float sigma : { 0.0f, -3.0f, 0.01f })
    {
        const std::vector<float> mask = smoothingMask(sigma);
        ASSERT_EQ(mask.size(), 2u) << sigma;
        EXPECT_EQ(mask[0], 1.0f) << sigma;
    }
    const std::vector<float> wide = smoothingMask(2.3f);
    // The mask holds the centre and one side only, so each entry but the first counts twice
    // towards the sum of 1.
    float total = wide[0];
    for (size_t i = 1; i < wide.size(); ++i)
        total += 2.0f * wide[i];
    EXPECT_NEAR(total, 1.0f, 1e-6f);

    // An impulse in a plane that is not square: the two passes must come back upright and
    // spread it as the product of the mask along x and along y.
    ChannelPlane impulse(9, 7);
    impulse.row(3)[4] = 1000.0f;
    const ChannelPlane smoothed = gaussianSmoothPlane(impulse, 1.0f);
    ASSERT_EQ(smoothed.width, 9);
    ASSERT_EQ(smoothed.height, 7);
    const std::vector<float> mask = smoothingMask(1.0f);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
        {
            // From column 4 and row 3 the distances go up to 4 and 3, so every cell lies within
            // the five entries. The corner (0, 0) expects 1000 * mask[4] * mask[3].
            const int dx = std::abs(x - 4), dy = std::abs(y - 3);
            const float expected = dx < 5 && dy < 5 ? 1000.0f * mask[(size_t) dx] * mask[(size_t) dy] : 0.0f;
            EXPECT_NEAR(smoothed.row(y)[x], expected, 1e-3f) << x << "," << y;
        }

    // No smoothing leaves every value exactly; a flat plane stays flat up to the borders.
    ChannelPlane ramp(5, 3);
    // The largest value is 14 * 17 = 238, so the remainder never wraps and all 15 values differ; a
    // shifted or swapped cell would show.
    for (int i = 0; i < 15; ++i)
        ramp.values[(size_t) i] = (float) (i * 17 % 256);
    EXPECT_EQ(gaussianSmoothPlane(ramp, 0.0f).values, ramp.values);
    EXPECT_EQ(gaussianSmoothPlane(ramp, -1.0f).values, ramp.values);
    ChannelPlane flat(6, 4);
    std::fill(flat.values.begin(), flat.values.end(), 80.0f);
    // Weight that falls beyond a border must not be lost, or the values along the edges would sink
    // below 80.
    for (float v : gaussianSmoothPlane(flat, 1.5f).values)
        EXPECT_NEAR(v, 80.0f, 1e-3f);
}

TEST(GraphSegmentation, ForestFindShortensOnlyTheStartAndJoinsByRank)
{
    SegmentForest forest(5);
    EXPECT_EQ(forest.setCount(), 5);
    forest.join(0, 1); // equal ranks: 0 goes under 1, which grows a rank
    EXPECT_EQ(forest.parentOf(0), 1);
    EXPECT_EQ(forest.rankOf(1), 1);
    EXPECT_EQ(forest.size(1), 2);
    // Root 1 has rank 1 and element 2 has rank 0, so 2 goes under 1. Two joins on five elements
    // leave three sets: {0, 1, 2}, {3} and {4}.
    forest.join(1, 2); // the higher rank keeps the root
    EXPECT_EQ(forest.parentOf(2), 1);
    EXPECT_EQ(forest.size(1), 3);
    EXPECT_EQ(forest.setCount(), 3);

    // A chain 4 → 3 → 2 → 1 set by hand: find points 4 at the root and leaves 3 as it was.
    SegmentForest chain(5);
    // Element 1 stays its own parent and so ends the chain as its root.
    for (int i = 2; i < 5; ++i)
        chain.setParent(i, i - 1);
    EXPECT_EQ(chain.find(4), 1);
    EXPECT_EQ(chain.parentOf(4), 1);
    EXPECT_EQ(chain.parentOf(3), 2);
}

TEST(GraphSegmentation, SmallImagesAndFlatRuns)
{
    // One picture with its k, its minimum size and the number of segments it must fall into. The
    // image is painted in place during the test, hence the non-const loop below.
    struct Case
    {
        const char* name;
        SxImageRgbaBytes image;
        float k, minSize;
        int segments;
    };
    // In the fourth case the three 5s touch, the two 9s touch and the 7 stands alone, giving 3. In
    // the last one the equal pixels meet only at corners: joining across diagonals gives 2, while
    // joining along sides alone would give 4.
    Case cases[] = {
        { "one pixel", imageOfValues({ { 0x405060 } }), 300.0f, 0.0f, 1 },
        { "one row, two runs", imageOfValues({ { 0x0A0A0A, 0x0A0A0A, 0x0A0A0A, 0xC8C8C8, 0xC8C8C8 } }), 1.0f, 0.0f, 2 },
        { "one column", imageOfValues({ { 0x0A0A0A }, { 0x0A0A0A }, { 0xC8C8C8 } }), 1.0f, 0.0f, 2 },
        { "k = 0 joins only equal runs", imageOfValues({ { 5, 5, 9 }, { 5, 7, 9 } }), 0.0f, 0.0f, 3 },
        { "k = 0 on distinct pixels", distinctNoise(3, 3), 0.0f, 1.0f, 9 },
        { "diagonal neighbours join", imageOfValues({ { 5, 9 }, { 9, 5 } }), 0.0f, 0.0f, 2 },
    };
    for (Case& c : cases)
    {
        // Serves both checks: counting regions must not touch the image, and painting must restore
        // it.
        const SxImageRgbaBytes before(c.image);
        std::unique_ptr<SegmentForest> forest = segmentImageRegions(c.image, 0.0f, c.k, c.minSize);
        EXPECT_EQ(forest->setCount(), c.segments) << c.name;
        EXPECT_TRUE(sptest::sameImage(c.image, before)) << c.name;
        // Each run is flat, so mean colours give the image back.
        segmentImageMeanColours(c.image, 0.0f, c.k, c.minSize);
        EXPECT_TRUE(sptest::sameImage(c.image, before)) << c.name;
    }
}

TEST(GraphSegmentation, HugeKGivesOneSegmentInTheIntegerMean)
{
    SxImageRgbaBytes halves = imageOfValues({ { 0x0A141E, 0x0A141E, 0xC900FF, 0xC900FF },
                                              { 0x0A141E, 0x0A141E, 0xC900FF, 0xC900FF } });
    // Alpha is the first byte of each pixel. A value other than 255 shows whether painting keeps
    // it or writes an opaque one.
    for (int i = 0; i < 8; ++i)
        halves.data[i * 4] = 77; // alpha must survive
    EXPECT_EQ(segmentImageRegions(halves, 0.5f, 1.0e9f, 0.0f)->setCount(), 1);
    segmentImageMeanColours(halves, 0.5f, 1.0e9f, 0.0f);
    // (4·10 + 4·201) / 8 = 105.5, (4·20) / 8 = 10, (4·30 + 4·255) / 8 = 142.5: truncated.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(halves.getPixel(x, y), packed::make(77, 105, 10, 142)) << x << "," << y;
}

TEST(GraphSegmentation, MinimumSizeIsTruncatedAndJoinsSmallSegments)
{
    const SxImageRgbaBytes noise = distinctNoise(16, 16);
    // Smoothing and k are both 0, so the minimum size alone decides how far the 256 single pixels
    // are merged.
    const auto countFor = [&](float minSize) { return segmentImageRegions(noise, 0.0f, 0.0f, minSize)->setCount(); };
    EXPECT_EQ(countFor(0.0f), 256);
    EXPECT_EQ(countFor(1.0f), 256);
    // 2.9 acts as 2. The next line shows that a step to a whole 3 does change the count, so the
    // equality here is not trivial.
    EXPECT_EQ(countFor(2.9f), countFor(2.0f));
    EXPECT_LT(countFor(3.0f), countFor(2.0f));
    for (float minSize : { 2.0f, 5.0f, 12.0f })
    {
        std::unique_ptr<SegmentForest> forest = segmentImageRegions(noise, 0.0f, 0.0f, minSize);
        // The final sizes are checked, after all joins: no segment may stay below the truncated
        // minimum.
        for (const auto& [root, size] : segmentSizes(*forest))
            EXPECT_GE(size, (int) minSize) << minSize;
    }
}

TEST(GraphSegmentation, ListAndRandomColoursPaintWholeSegments)
{
    SxImageRgbaBytes image = distinctNoise(12, 10);
    const SxImageRgbaBytes before(image);
    segmentImageListColours(image, 0.8f, 100.0f, 4.0f, {});
    EXPECT_TRUE(sptest::sameImage(image, before)); // no colours: nothing to paint with

    // With one colour in the list every segment gets it. The alpha 0 of the list colour does not
    // reach the picture, which reads back opaque.
    segmentImageListColours(image, 0.8f, 100.0f, 4.0f, { packed::make(0, 7, 8, 9) });
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(image.getPixel(x, y), packed::make(255, 7, 8, 9));

    // Random colours come from rand(): the same seed, the same picture, one colour a segment.
    RgbPlane plane(12, 10);
    // Taken from the saved copy, since the image is now one flat colour. The + 1 skips alpha,
    // leaving three bytes a pixel.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            for (int c = 0; c < 3; ++c)
                plane.row(y)[x * 3 + c] = before.getLinePointer(y)[x * 4 + 1 + c];
    int count = 0;
    std::srand(9);
    const RgbPlane first = segmentToColourPlane(plane, 0.8f, 100.0f, 4, count, true);
    std::srand(9);
    const RgbPlane second = segmentToColourPlane(plane, 0.8f, 100.0f, 4, count, true);
    // 360 bytes are 12 * 10 pixels of three bytes.
    EXPECT_TRUE(std::equal(first.bytes.get(), first.bytes.get() + 360, second.bytes.get()));
    // Each call may draw from rand(), so the seed is set again before each one.
    std::srand(9);
    std::unique_ptr<SegmentForest> forest = segmentByGraph(plane, 0.8f, 100.0f, 4, count, true);
    EXPECT_EQ(count, forest->setCount());
    std::map<int32_t, std::set<uint32_t>> coloursOfSegment;
    // Element i of the forest is the pixel at byte i * 3, row by row. Colours are gathered per
    // segment, so two segments that happen to draw the same colour do not fail the test.
    for (int i = 0; i < 120; ++i)
    {
        const uint8_t* p = first.bytes.get() + i * 3;
        coloursOfSegment[forest->find(i)].insert((uint32_t) p[0] << 16 | (uint32_t) p[1] << 8 | p[2]);
    }
    EXPECT_EQ((int) coloursOfSegment.size(), count);
    for (const auto& [root, colours] : coloursOfSegment)
        EXPECT_EQ(colours.size(), 1u) << root;
}

TEST(GraphSegmentation, BandSplitGivesTheOneThreadSegments)
{
    const auto picture = sptest::blockPicture(300, 700, 23);
    std::vector<SxImageRgbaBytes> results;
    sptest::oneThreadThenAll([&](bool) {
        // Each run paints its own fresh copy; the second would otherwise start from the first
        // one's output.
        results.emplace_back(*picture);
        segmentImageMeanColours(results.back(), 0.8f, 200.0f, 20.0f);
    });
    EXPECT_TRUE(sptest::sameImage(results[0], results[1]));
    // Guards against an empty success: two pictures melted into a few segments would also be
    // equal.
    EXPECT_GT(distinctColours(results[1]), 20u);

    // Flat blocks over several bands of rows: every block exactly one segment.
    SxImageRgbaBytes blocks(300, 700);
    // Red goes up to 5 * 40 = 200 and green to 13 * 18 = 234, so no byte wraps and all 6 * 14 = 84
    // blocks differ. Pixel (120, 260) gets red 80 and green 90.
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 300; ++x)
            blocks.setPixel(packed::make(255, (uint8_t) (x / 50 * 40), (uint8_t) (y / 50 * 18), 99), x, y);
    const SxImageRgbaBytes original(blocks);
    EXPECT_EQ(segmentImageRegions(blocks, 0.0f, 1.0f, 0.0f)->setCount(), 6 * 14);
    segmentImageMeanColours(blocks, 0.0f, 1.0f, 0.0f);
    EXPECT_TRUE(sptest::sameImage(blocks, original));
}

TEST(GraphSegmentation, PhotographInMeanColours)
{
    auto photo = sptest::loadPhotograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg", 640);
    if (photo == nullptr)
        GTEST_SKIP() << "LadyBird.jpg is missing: install the Debian package mate-backgrounds";
    // Counted before the call, which overwrites the photograph.
    const size_t before = distinctColours(*photo);
    segmentImageMeanColours(*photo, 0.8f, 400.0f, 60.0f);
    const size_t after = distinctColours(*photo);
    EXPECT_GT(after, 10u);
    // Colours must fall more than twentyfold: 500 left would need over 10000 at the start. The
    // lower bound above rules out a collapse into a few segments.
    EXPECT_LT(after * 20, before);
    sptest::writeArtefact(*photo, "graph-segments-mean-colours.png");
}
