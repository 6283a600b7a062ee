/*
 * Checks a superpixel segmentation that refines a regular grid from coarse blocks down to single
 * pixels. initialize() works through the block levels and stops at level 1, or at level 0 when
 * there is just one level; iterate() then goes on to the pixels. Afterwards the labels must run
 * from 0 to N − 1 with none lost. Two probe classes replace the cost functions by fixed values, so
 * that one decision can be tested apart from any picture.
 */
#include <gtest/gtest.h>
#include <set>
#include "SuperpixelTestSupport.h"
#include "SxSEEDSRevised.h"

namespace
{
    std::set<int32_t> labelSet(const int32_t* labels, int width, int height)
    {
        return std::set<int32_t>(labels, labels + (size_t) width * (size_t) height);
    }

    // Every label 0 … N − 1 is held by some pixel, and no other.
    void expectEveryLabelHeld(const SEEDSRevised& seeds, int width, int height, const char* name)
    {
        const int n = seeds.getNumberOfSuperpixels();
        const auto used = labelSet(seeds.getLabels(), width, height);
        // n different values with smallest 0 and largest n − 1 leave no gap.
        ASSERT_EQ((int) used.size(), n) << name;
        EXPECT_EQ(*used.begin(), 0) << name;
        EXPECT_EQ(*used.rbegin(), n - 1) << name;
    }

    // Reaches one pixel update with chosen candidate values.
    class TieProbe : public SEEDSRevised
    {
    public:
        TieProbe(const SxImageRgbaBytes& picture, float rightValue) : SEEDSRevised(picture, 1, 2, 2, 5, 1, 0.1f), right(rightValue) {}
        int32_t updateAt(int y, int x)
        {
            markAllBlocksChanged();
            updatePixel(y, x);
            return getLabels()[y * width + x];
        }

    protected:
        // Below scores 1 and right the chosen value, while above and left score 0, so only two
        // directions compete.
        float compareCandidates(int y, int x, int ny, int nx, float, float) override
        {
            return ny > y ? 1.0f : nx > x ? right : 0.0f;
        }

    private:
        float right;
    };

    // Reaches one block update at level 1 with chosen intersections.
    class BlockProbe : public SEEDSRevised
    {
    public:
        BlockProbe(const SxImageRgbaBytes& picture, float neighbourValue) : SEEDSRevised(picture, 2, 2, 2, 5, 1, 0.1f), neighbour(neighbourValue) {}
        int32_t updateAt(int row, int column)
        {
            updateBlock(row, column);
            // At block level the array is read by block row and column, still with the image width
            // as stride.
            return getLabels()[row * width + column];
        }

    protected:
        float blockCostOwn(int, int, int, int) override { return 0.5f; }
        float blockCostNeighbour(int, int, int, int) override { return neighbour; }

    private:
        float neighbour;
    };
}

TEST(SEEDS, GridChoiceFollowsTheWishedCount)
{
    struct Case { int width, height, wished; int w, h, levels, count; };
    // Block sizes double from level to level, so 2 × 3 becomes 32 × 48 after four doublings. 640 /
    // 32 = 20 and 480 / 48 = 10 give 200; 1000 / 32 = 31 and 750 / 48 = 15 give 465.
    const Case cases[] = {
        { 640, 480, 200, 2, 3, 5, 200 },
        { 1000, 750, 500, 2, 3, 5, 465 },
    };
    for (const Case& c : cases)
    {
        const SEEDSRevised::Grid grid = SEEDSRevised::chooseGrid(c.width, c.height, c.wished);
        EXPECT_EQ(grid.blockWidth, c.w) << c.width;
        EXPECT_EQ(grid.blockHeight, c.h) << c.width;
        EXPECT_EQ(grid.levels, c.levels) << c.width;
        SxImageRgbaBytes image(c.width, c.height);
        const SEEDSRevised seeds(image, c.wished, 5, 1, 0.1f);
        EXPECT_EQ(seeds.getNumberOfSuperpixels(), c.count) << c.width;
    }
}

TEST(SEEDS, NoIterationLeavesTheRegularGrid)
{
    const auto photo = sptest::blockPicture(100, 70, 9);
    SEEDSRevisedMeanPixels seeds(*photo, 4, 4, 5, 2, 1, 0.1f, 0.25f);
    seeds.initialize();
    EXPECT_EQ(seeds.getLevel(), 1);
    // Zero rounds still bring the labels down to the pixels, which the loop below relies on.
    seeds.iterate(0);
    EXPECT_EQ(seeds.getLevel(), 0);
    // Level-2 blocks of 8 × 8: 12 columns and 8 rows, the last ones taking the remainder.
    ASSERT_EQ(seeds.getNumberOfSuperpixels(), 96);
    // 100 = 12 · 8 + 4, so the last column is 12 pixels wide: x = 99 gives 99 / 8 = 12, which
    // min() brings back to column 11. The last row is 14 high in the same way.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(seeds.getLabels()[y * 100 + x], std::min(y / 8, 7) * 12 + std::min(x / 8, 11)) << x << "," << y;
}

TEST(SEEDS, OneLevelReachesThePixelsInInitialize)
{
    const auto photo = sptest::blockPicture(23, 17, 5);
    SEEDSRevised seeds(*photo, 1, 5, 5, 5, 1, 0.1f);
    seeds.initialize();
    EXPECT_EQ(seeds.getLevel(), 0);
    // 23 / 5 gives 4 columns and 17 / 5 gives 3 rows, the last ones 8 wide and 7 high.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            ASSERT_EQ(seeds.getLabels()[y * 23 + x], std::min(y / 5, 2) * 4 + std::min(x / 5, 3)) << x << "," << y;
    seeds.iterate(2);
    expectEveryLabelHeld(seeds, 23, 17, "one level");
}

TEST(SEEDS, EverySuperpixelSurvivesTheRefinement)
{
    const auto photo = sptest::blockPicture(160, 120, 23);
    struct Case { const char* name; bool mean; int neighbourhood; };
    for (const Case& c : { Case { "histogram", false, 1 }, Case { "histogram, no window", false, 0 }, Case { "mean", true, 1 },
                           Case { "mean, no window", true, 0 } })
    {
        std::unique_ptr<SEEDSRevised> seeds;
        if (c.mean)
            seeds = std::make_unique<SEEDSRevisedMeanPixels>(*photo, 48, 5, c.neighbourhood, 0.1f, 0.25f);
        else
            seeds = std::make_unique<SEEDSRevised>(*photo, 48, 5, c.neighbourhood, 0.1f);
        seeds->initialize();
        seeds->iterate(3);
        // A move that took the last pixel of a superpixel would leave its label unused, and the
        // count would fall short of n.
        expectEveryLabelHeld(*seeds, 160, 120, c.name);
    }
}

TEST(SEEDS, RefinementFollowsColourEdges)
{
    // Cells of 23 pixels against a grid of 20 × 20 blocks: the moves pull borders onto the
    // colour edges, so more pixels share a superpixel with their same-coloured neighbours.
    const auto photo = sptest::blockPicture(160, 120, 23);
    const auto agreement = [&](const int32_t* labels) {
        int agree = 0;
        // Counts horizontal pairs, 120 · 159 = 19,080 in all, where having one label agrees with
        // lying in one cell. At x % 23 == 0 a new cell begins and the labels ought to differ.
        for (int y = 0; y < 120; ++y)
            for (int x = 1; x < 160; ++x)
                agree += (labels[y * 160 + x] == labels[y * 160 + x - 1]) == (x % 23 != 0);
        return agree;
    };
    SEEDSRevisedMeanPixels grid(*photo, 48, 5, 1, 0.1f, 0.25f), refined(*photo, 48, 5, 1, 0.1f, 0.25f);
    grid.initialize();
    grid.iterate(0);
    refined.initialize();
    refined.iterate(2);
    EXPECT_GT(agreement(refined.getLabels()), agreement(grid.getLabels()) + 200);
}

TEST(SEEDS, EqualCandidatesKeepTheEarlierDirection)
{
    // 4 × 4 in four 2 × 2 superpixels: pixel (1, 1) has the one below it and the one right.
    SxImageRgbaBytes image(4, 4);
    struct Case { float right; int32_t label; };
    // The superpixels are 0 and 1 above 2 and 3. At 1.0 the two tie and below, label 2, wins;
    // right, label 1, needs a higher value such as 2.0.
    for (const Case& c : { Case { 1.0f, 2 }, Case { 2.0f, 1 }, Case { 0.5f, 2 } })
    {
        TieProbe probe(image, c.right);
        probe.initialize();
        EXPECT_EQ(probe.updateAt(1, 1), c.label) << c.right;
    }
}

TEST(SEEDS, BlockMovesOnlyWhenBeatingTheOwnSuperpixelByTheConfidence)
{
    // 8 × 8 in 2 × 2 superpixels of 4 × 4; block (1, 1) of the 2 × 2 level borders two others.
    SxImageRgbaBytes image(8, 8);
    struct Case { float neighbour; int32_t label; };
    // The own superpixel scores 0.5 and the confidence is 0.1, so 0.6 only draws level and the
    // block stays. Taken as a difference, 0.6f − 0.5f comes out just above 0.1f and would move it.
    // At 0.65 below and right score alike, and label 2 below wins again.
    for (const Case& c : { Case { 0.6f, 0 }, Case { 0.65f, 2 }, Case { 0.3f, 0 } })
    {
        BlockProbe probe(image, c.neighbour);
        probe.initialize();
        ASSERT_EQ(probe.getLevel(), 1);
        EXPECT_EQ(probe.updateAt(1, 1), c.label) << c.neighbour;
    }
}

TEST(SEEDS, ImagesWithoutAWholeBlockAreOneSuperpixel)
{
    struct Case { const char* name; int width, height, wished; };
    for (const Case& c : { Case { "3 x 3", 3, 3, 10 }, Case { "narrow strip", 900, 3, 200 }, Case { "one pixel", 1, 1, 1 } })
    {
        const auto photo = sptest::blockPicture(c.width, c.height, 2);
        SEEDSRevisedMeanPixels seeds(*photo, c.wished, 5, 1, 0.1f, 0.25f);
        seeds.initialize();
        seeds.iterate(2);
        EXPECT_EQ(seeds.getNumberOfSuperpixels(), 1) << c.name;
        EXPECT_EQ(labelSet(seeds.getLabels(), c.width, c.height), std::set<int32_t> { 0 }) << c.name;
    }
}

TEST(SEEDS, ParametersBelowOneAreHeldToOne)
{
    const auto photo = sptest::blockPicture(40, 30, 7);
    SEEDSRevised seeds(*photo, 0, -2, 0, 0, 1, 0.1f);
    EXPECT_EQ(seeds.getNumberOfLevels(), 1);
    EXPECT_EQ(seeds.getMinimumBlockWidth(), 1);
    EXPECT_EQ(seeds.getMinimumBlockHeight(), 1);
    seeds.initialize();
    seeds.iterate(1);
    // One level of 1 × 1 blocks makes 40 · 30 = 1200 superpixels of one pixel, none of which can
    // give up its pixel.
    expectEveryLabelHeld(seeds, 40, 30, "all below one");
}

TEST(SEEDS, SameLabelsOnOneThreadAndOnAll)
{
    const auto photo = sptest::blockPicture(320, 240, 19);
    std::vector<int32_t> one, all;
    sptest::oneThreadThenAll([&](bool single) {
        SEEDSRevisedMeanPixels seeds(*photo, 200, 5, 1, 0.1f, 0.25f);
        seeds.initialize();
        seeds.iterate(2);
        (single ? one : all).assign(seeds.getLabels(), seeds.getLabels() + 320 * 240);
    });
    // Equal labels mean that the result may not depend on how the work is split among threads.
    EXPECT_EQ(one, all);
}
