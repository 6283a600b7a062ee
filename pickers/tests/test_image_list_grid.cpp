// Where the thumbnails of a grid go, for the shapes owners ask for.
#include "GenericImageList.h"

#include <gtest/gtest.h>

namespace
{
    struct GridCase
    {
        int width, height, columns, rows, items;
        bool shadows;
        int expectedColumns, itemSize, gap, firstX;
        bool strip;
    };

    class ImageListGridShapes : public ::testing::TestWithParam<GridCase>
    {
    };
}

TEST_P(ImageListGridShapes, SizeAndGapFollowTheScroller)
{
    const auto c = GetParam();
    const auto grid = ImageListGrid::compute(c.width, c.height, c.columns, c.rows, c.items, c.shadows);

    EXPECT_EQ(grid.columnCount, c.expectedColumns);
    EXPECT_EQ(grid.itemSize, c.itemSize);
    EXPECT_EQ(grid.gap, c.gap);
    EXPECT_EQ(grid.firstX, c.firstX);
    EXPECT_EQ(grid.horizontalStrip, c.strip);
    ASSERT_EQ((int) grid.positions.size(), c.items);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ImageListGridShapes,
    ::testing::Values(
        // Column count 0 lays out one column.
        GridCase { 204, 300, 0, 0, 4, false, 1, 176, 14, 14, false },
        // Three columns: (W - 16) / 3 - 12, and four gaps of (W - 3 * size) / 4.
        GridCase { 204, 300, 3, 0, 7, false, 3, 50, 13, 13, false },
        GridCase { 252, 300, 3, 0, 7, false, 3, 66, 13, 13, false },
        // Shadows around the items move the first column 4 pixels left.
        GridCase { 204, 300, 3, 0, 7, true, 3, 50, 13, 9, false },
        // One column with rows is a strip: the size follows the height, the gap is 15.
        GridCase { 400, 72, 1, 1, 5, false, 1, 60, 15, 15, true }));

TEST(ImageListGrid, ItemsWrapIntoRowsAndTheContentHoldsTheLastRow)
{
    const auto grid = ImageListGrid::compute(204, 300, 3, 0, 7, false);

    const std::vector<juce::Point<int>> expected { { 13, 5 },  { 76, 5 },  { 139, 5 }, { 13, 68 },
                                                   { 76, 68 }, { 139, 68 }, { 13, 131 } };
    EXPECT_EQ(grid.positions, expected);
    // The last row is not complete, so the content reaches one row further.
    EXPECT_EQ(grid.contentHeight, 131 + 50 + 13);

    const auto full = ImageListGrid::compute(204, 300, 3, 0, 6, false);
    EXPECT_EQ(full.contentHeight, 131);
}

TEST(ImageListGrid, StripIsOneRowWideEnoughForItsItems)
{
    const auto grid = ImageListGrid::compute(400, 72, 1, 1, 5, false);

    EXPECT_EQ(grid.contentWidth, 5 * (60 + 15) + 15);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(grid.positions[(size_t) i], juce::Point<int>(15 + i * 75, 5));
}

TEST(ImageListGrid, EmptyListHasNoItems)
{
    const auto grid = ImageListGrid::compute(204, 300, 3, 0, 0, false);
    EXPECT_TRUE(grid.positions.empty());
    EXPECT_EQ(grid.contentHeight, 5);
}
