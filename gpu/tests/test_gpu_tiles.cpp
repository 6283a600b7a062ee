/*
 * Checks the arithmetic that cuts an image into tiles and the copies that put rendered tiles back,
 * all in main memory, with texture limits passed in as plain numbers. A plan fixes the tile edge
 * and overlap; each tile then has an outer rectangle to render and margins that lead back to the
 * inner part, which is what the copy writes. Rectangles include their right and bottom edges, so a
 * width is right − left + 1. Most tests walk a table of cases and print the case's name or inputs
 * when one fails.
 */
#include "GPUTiles.h"
#include "SxImageRgbaBytes.h"
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{
    GPUSize sizeOf(int width, int height) { return { (float) width, (float) height }; }
    // Fills every byte of the buffer with one value so that what lands where shows.
    std::vector<uint8_t> bufferOf(int width, int height, uint8_t value)
    {
        // The casts come before the multiplication so that the product is formed in size_t and not
        // in int.
        return std::vector<uint8_t>((size_t) width * (size_t) height * 4, value);
    }
    // The columns of row y whose first byte equals the value, as [first, last]; (-1, -1) when none.
    std::pair<int, int> columnsHolding(const SxImageRgbaBytes& image, int y, uint8_t value)
    {
        // Looks at the first of each pixel's four bytes and gives the outermost matches only; a
        // gap between them does not show in the result.
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x)
            if (image.getLinePointer(y)[x * 4] == value)
            {
                first = first < 0 ? x : first;
                last = x;
            }
        return { first, last };
    }
}

TEST(GPUTiles, TheTileWidenedByItsOverlapFitsTheTextureLimit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        int width, height;
        float overlap;
        int limit, maxTextureSize, edge, plannedOverlap;
    };
    // Unless the whole image fits, the edge is the smallest of 2000, the caller's limit and the
    // texture size less twice the overlap: 2048 − 2 × 24 = 2000 still allows the full edge, 2048 −
    // 2 × 25 = 1998 does not. An image of 500 × 400 fits 512 whole, so its overlap drops to 0; at
    // 513 wide it needs tiles, and 512 − 2 × 300 leaves no room. An edge of 0 stands for a refused
    // plan.
    const Case cases[] = {
        { "the preferred edge", 5000, 3000, 9, 100000, 16384, 2000, 9 },
        { "overlap just inside the limit", 5000, 3000, 24, 2000, 2048, 2000, 24 },
        { "overlap just past it", 5000, 3000, 25, 2000, 2048, 1998, 25 },
        { "a large overlap on a small limit", 1200, 700, 100, 2000, 512, 312, 100 },
        { "the caller's limit", 5000, 3000, 9, 500, 16384, 500, 9 },
        { "a fractional overlap rounds up", 5000, 3000, 2.2f, 2000, 16384, 2000, 3 },
        { "negative overlap counts as none", 5000, 3000, -4, 2000, 16384, 2000, 0 },
        { "the overlap stops at the image's extent", 3000, 100, 9000, 2000, 16384, 2000, 3000 },
        { "a whole image that fits needs no overlap", 500, 400, 300, 2000, 512, 500, 0 },
        { "the same image one pixel larger", 513, 400, 300, 2000, 512, 0, 300 },
        { "overlap of half the limit leaves nothing", 1200, 700, 256, 2000, 512, 0, 256 },
        { "limit 0", 100, 100, 0, 0, 16384, 0, 0 },
        { "negative limit", 100, 100, 0, -3, 16384, 0, 0 },
        { "no context", 100, 100, 0, 2000, 0, 0, 0 },
        { "empty image", 0, 100, 0, 2000, 16384, 0, 0 },
        { "overlap not a number", 5000, 100, nan, 2000, 16384, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto plan = planTiles(sizeOf(c.width, c.height), c.overlap, c.limit, c.maxTextureSize);
        EXPECT_EQ(plan.tileEdge, c.edge) << c.name;
        EXPECT_EQ(plan.isRefused(), c.edge == 0) << c.name;
        // A refused plan has no tiles to walk, and the overlap listed in its row is not compared.
        if (plan.isRefused())
            continue;
        EXPECT_EQ(plan.overlap, c.plannedOverlap) << c.name;
        for (int column = 0; column < plan.counts.columns; ++column)
            for (int row = 0; row < plan.counts.rows; ++row)
            {
                const auto tile = plan.tile(column, row);
                // The outer rectangle is what has to fit a texture, not the inner tile.
                EXPECT_LE(tile.outer.right - tile.outer.left + 1, (float) c.maxTextureSize) << c.name;
                EXPECT_LE(tile.outer.bottom - tile.outer.top + 1, (float) c.maxTextureSize) << c.name;
            }
    }
}

TEST(GPUTiles, ALoweredReportedLimitHoldsWhileItsScopeLasts)
{
    EXPECT_EQ(reportedTextureLimit(16384), 16384);
    {
        const ScopedReportedTextureLimit lowered(512);
        EXPECT_EQ(reportedTextureLimit(16384), 512);
        // The smaller of the two limits counts, so 300 stays 300 under a lowered limit of 512.
        EXPECT_EQ(reportedTextureLimit(300), 300); // never raised above the driver's
    }
    EXPECT_EQ(reportedTextureLimit(16384), 16384);
}

TEST(GPUTiles, ASecondaryImageGetsTheRectangleUnderTheTileRoundedOutwards)
{
    struct Case
    {
        const char* name;
        SxRectF outer;
        GPUSize image, secondary;
        SxRectF rect;
    };
    // The near edges are scaled, rounded down and moved out by one pixel; the far edges are taken
    // after the last pixel and rounded up. At a quarter scale, left 1900 gives 475 and then 474,
    // and right 3999 gives 4000 / 4 = 1000, which the secondary image cuts to 999. In the per-axis
    // case x scales by 1/4 and y by 1/2.
    const Case cases[] = {
        { "the whole image", { 0, 0, 3999, 2999 }, { 4000, 3000 }, { 1000, 750 }, { 0, 0, 999, 749 } },
        { "a quarter scale, inside", { 1900, 900, 3999, 2999 }, { 4000, 3000 }, { 1000, 750 }, { 474, 224, 999, 749 } },
        { "edges between secondary pixels", { 1, 2, 6, 5 }, { 10, 10 }, { 4, 4 }, { 0, 0, 3, 3 } },
        { "per-axis scales", { 100, 100, 199, 199 }, { 400, 200 }, { 100, 100 }, { 24, 49, 50, 100 } },
        { "a larger secondary image", { 10, 0, 19, 9 }, { 20, 10 }, { 40, 20 }, { 19, 0, 39, 20 } },
    };
    for (const auto& c : cases)
    {
        const auto under = secondaryTileFor(c.outer, c.image, c.secondary);
        // Some rows list the far edge before it is cut to the secondary image, such as 100 for a
        // height of 100, so the cut to 99 is made here.
        const SxRectF clipped { c.rect.left, c.rect.top, std::min(c.rect.right, c.secondary.width - 1),
                                std::min(c.rect.bottom, c.secondary.height - 1) };
        EXPECT_EQ(under.rect, clipped) << c.name;
        // The tile's texture coordinates 0 and 1 land where its edges lie in the secondary image.
        const float width = under.rect.right - under.rect.left + 1;
        const float k = c.secondary.width / c.image.width;
        // Offset and scale make up for the outward rounding. In the quarter-scale case the part is
        // 474 to 999, 526 pixels wide, while the tile starts at 475: the offset is 1/526 and the
        // scale 525/526, so coordinate 1 lands at 1000.
        EXPECT_NEAR(under.rect.left + under.offsetX * width, c.outer.left * k, 1e-3f) << c.name;
        EXPECT_NEAR(under.rect.left + (under.offsetX + under.scaleX) * width, (c.outer.right + 1) * k, 1e-3f) << c.name;
    }
}

// Every part of every secondary image under a tile, as secondaryTileFor cuts it, fits the
// limit too; a pass whose secondary cannot be cut small enough is refused.
TEST(GPUTiles, TilesShrinkUntilThePartsOfTheirSecondaryImagesFit)
{
    const struct
    {
        const char* name;
        GPUSize image, secondary;
        float overlap;
        int tileLimit, maxTexture;
        // Tiles may have to shrink although the image itself fits. The strip has about 142 pixels
        // for each base pixel, so a full-width tile would need all 17000 of them. At equal size, a
        // tile from 512 to 1023 needs the part from 511 to 1024, which is 514 pixels. Two cases
        // fail even at an edge of 1: one base row covers 10000 rows of the tall secondary, and 1 +
        // 2 × 30 pixels at ten times the scale make 610.
        bool refused;
    } cases[] = {
        { "a 17000 x 4 strip over a small base", sizeOf(120, 90), sizeOf(17000, 4), 0.0f, 2000, 16384, false },
        { "a larger source under 512", sizeOf(120, 90), sizeOf(2000, 2000), 0.0f, 2000, 512, false },
        { "the same size under 512", sizeOf(2000, 2000), sizeOf(2000, 2000), 0.0f, 2000, 512, false },
        { "a finer field with an overlap", sizeOf(900, 562), sizeOf(1000, 624), 40.0f, 300, 300, false },
        { "a coarser field", sizeOf(4000, 3000), sizeOf(1000, 750), 20.0f, 2000, 2048, false },
        { "taller than any tile can take", sizeOf(10, 10), sizeOf(4, 100000), 0.0f, 2000, 512, true },
        { "an overlap the limit cannot hold at that scale", sizeOf(400, 400), sizeOf(4000, 4000), 30.0f, 2000, 512, true },
    };
    for (const auto& c : cases)
    {
        const auto plan = planTilesWithSecondaries(c.image, c.overlap, c.tileLimit, c.maxTexture, { c.secondary });
        EXPECT_EQ(plan.isRefused(), c.refused) << c.name;
        if (plan.isRefused())
            continue;
        // The plan's own check comes first; the loop then measures each part again through
        // secondaryTileFor, so the two have to agree.
        EXPECT_TRUE(secondaryPartsFit(plan, c.secondary, c.maxTexture)) << c.name;
        for (int column = 0; column < plan.counts.columns; ++column)
            for (int row = 0; row < plan.counts.rows; ++row)
            {
                const auto tile = plan.tile(column, row);
                const auto part = secondaryTileFor(tile.outer, c.image, c.secondary).rect;
                EXPECT_LE(tile.outer.right - tile.outer.left + 1, c.maxTexture) << c.name;
                EXPECT_LE(part.right - part.left + 1, c.maxTexture) << c.name << " tile " << column << ", " << row;
                EXPECT_LE(part.bottom - part.top + 1, c.maxTexture) << c.name << " tile " << column << ", " << row;
            }
    }
    // Without secondaries, or with ones that fit anyway, the plan is planTiles'.
    const auto plain = planTiles(sizeOf(3000, 2000), 12.0f, 2000, 16384);
    // One secondary as large as the image and one smaller: both leave parts far below 16384, so
    // neither may change the edge or the overlap.
    for (const GPUSize secondary : { sizeOf(3000, 2000), sizeOf(600, 400) })
    {
        const auto plan = planTilesWithSecondaries(sizeOf(3000, 2000), 12.0f, 2000, 16384, { secondary });
        EXPECT_EQ(plan.tileEdge, plain.tileEdge);
        EXPECT_EQ(plan.overlap, plain.overlap);
    }
}

TEST(GPUTiles, AStageReachesItsPassesTimesItsFarthestTapPlusOne)
{
    struct Case
    {
        int passes;
        float tap;
        int reach;
    };
    // The tap is rounded up before it is multiplied: two passes of 0.25 give 2 × 1 + 1 = 3, and
    // two of 1.5 give 2 × 2 + 1 = 5. No passes, or a negative number, reach nothing, and a tap
    // that is not a number counts as 0, which leaves the added 1.
    const Case cases[] = {
        { 1, 1.0f, 2 }, { 2, 0.25f, 3 }, { 2, 1.5f, 5 }, { 3, 0.0f, 1 }, { 0, 5.0f, 0 }, { -1, 5.0f, 0 },
        { 1, std::numeric_limits<float>::quiet_NaN(), 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(stageReach(c.passes, c.tap), c.reach) << c.passes << " × " << c.tap;
}

TEST(GPUTiles, TileCountsRoundUpAndTheLastTileIsClippedToTheImage)
{
    const auto counts = getTileCounts(sizeOf(2001, 10), 2000);
    EXPECT_EQ(counts.columns, 2);
    EXPECT_EQ(counts.rows, 1);
    EXPECT_FALSE(counts.isSingleTile());

    const auto first = getTileRect(sizeOf(2001, 10), 2000, 0, 0);
    const auto last = getTileRect(sizeOf(2001, 10), 2000, 1, 0);
    EXPECT_EQ(first, SxRectF(0, 0, 1999, 9));
    // One pixel is left over for the second column, so its left and right edges are the same.
    EXPECT_EQ(last, SxRectF(2000, 0, 2000, 9));
    EXPECT_EQ(first.right - first.left + 1, 2000);
    EXPECT_EQ(last.right - last.left + 1, 1);

    EXPECT_TRUE(getTileCounts(sizeOf(2000, 2000), 2000).isSingleTile());
    const auto small = getTileCounts(sizeOf(1200, 700), 500);
    EXPECT_EQ(small.columns, 3);
    EXPECT_EQ(small.rows, 2);
    // An edge of 0 has to give no tiles instead of a division by zero.
    EXPECT_EQ(getTileCounts(sizeOf(10, 10), 0).columns, 0);
}

TEST(GPUTiles, AnOverlappingTileIsWidenedInsideTheImageAndItsMarginsLeadBackToTheTile)
{
    struct Case
    {
        int width, height, column, row, overlap;
        SxRectF outer, margins;
    };
    // Margins are listed as left, top, right, bottom and hold the widening that really took place.
    // Column 1 of a 4000 wide image goes back from 2000 to 1991 but already ends at the image's
    // last pixel, so its right margin is 0. In the 5000 × 5000 image the middle tile has
    // neighbours on all sides and gets 9 on each.
    const Case cases[] = {
        { 4000, 100, 1, 0, 9, { 1991, 0, 3999, 99 }, { 9, 0, 0, 0 } },
        { 4000, 100, 0, 0, 9, { 0, 0, 2008, 99 }, { 0, 0, 9, 0 } },
        { 5000, 5000, 1, 1, 9, { 1991, 1991, 4008, 4008 }, { 9, 9, 9, 9 } },
        { 4000, 100, 1, 0, 0, { 2000, 0, 3999, 99 }, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SxRectF margins;
        EXPECT_EQ(getOverlappingTileRect(sizeOf(c.width, c.height), 2000, c.column, c.row, c.overlap, margins), c.outer);
        EXPECT_EQ(margins, c.margins);
        // The overload taking integers gets a rectangle of its own, so margins left by the first
        // call cannot stand in for its result.
        SxRectF integerMargins;
        EXPECT_EQ(getOverlappingTileRect(c.width, c.height, 2000, c.column, c.row, c.overlap, integerMargins), c.outer);
        EXPECT_EQ(integerMargins, c.margins);
    }
}

TEST(GPUTiles, CopyTileBackWritesOnlyTheInnerTile)
{
    // Tile (1, 0) of a 4000 × 100 image with overlap 9 reads columns 1991 … 3999.
    SxImageRgbaBytes image(4000, 100);
    SxRectF margins;
    const auto outer = getOverlappingTileRect(sizeOf(4000, 100), 2000, 1, 0, 9, margins);
    // 3999 − 1991 + 1 = 2009 columns: 9 of margin and 2000 of tile.
    const int outerWidth = (int) (outer.right - outer.left) + 1;
    auto buffer = bufferOf(outerWidth, 100, 7);
    // The margin columns of the buffer hold another value: none of it may reach the image.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 9; ++x)
            buffer[((size_t) y * (size_t) outerWidth + (size_t) x) * 4] = 99;

    // Column 9 of the buffer has to land in column 2000 of the image.
    copyTileBack(image, buffer.data(), outerWidth * 4, outer, margins);

    for (int y : { 0, 50, 99 })
    {
        // The range starts exactly at 2000: 1991 would mean that the margin was copied as well,
        // and a later end of the margin would leave columns unwritten.
        EXPECT_EQ(columnsHolding(image, y, 7), std::make_pair(2000, 3999)) << "row " << y;
        EXPECT_EQ(columnsHolding(image, y, 99), std::make_pair(-1, -1)) << "row " << y;
    }
}

TEST(GPUTiles, CopyTileBackSkipsRowsOfTheTopAndBottomMargins)
{
    SxImageRgbaBytes image(6, 6);
    // A 6 × 6 buffer for the outer rectangle (0, 0)…(5, 5) with margins of 1 on all sides;
    // each buffer row holds its row number.
    std::vector<uint8_t> buffer(6 * 6 * 4);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = (uint8_t) (10 + i / 24);
    copyTileBack(image, buffer.data(), 24, { 0, 0, 5, 5 }, { 1, 1, 1, 1 });

    for (int y = 0; y < 6; ++y)
    {
        const bool inner = y >= 1 && y <= 4;
        // The outer rectangle starts at (0, 0), so row y of the buffer belongs in row y of the
        // image. A copy that skipped the margin in the image but not in the buffer would put 10
        // where row 1 expects 11.
        EXPECT_EQ(columnsHolding(image, y, (uint8_t) (10 + y)), inner ? std::make_pair(1, 4) : std::make_pair(-1, -1)) << y;
    }
}

TEST(GPUTiles, BufferCopiesHonourTheRowStride)
{
    // Rows of 3 pixels in a buffer whose stride has 4 bytes of padding per row.
    const int stride = 3 * 4 + 4;
    std::vector<uint8_t> buffer((size_t) stride * 4);
    // The 12 pixel bytes of a row hold 1 + row and the 4 bytes of padding hold 0xee. A copy that
    // stepped by 12 bytes instead of 16 would start its second row in the padding.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = (uint8_t) (i % (size_t) stride < 12 ? 1 + i / (size_t) stride : 0xee);

    SxImageRgbaBytes whole(3, 4);
    copyBufferToImage(whole, buffer.data(), stride);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(columnsHolding(whole, y, (uint8_t) (1 + y)), std::make_pair(0, 2)) << y;

    SxImageRgbaBytes someRows(3, 4);
    // Rows 1 and 2 come from the same rows of the buffer, hence the values 2 and 3; rows 0 and 3
    // keep the zeros of a new image.
    copyBufferRowsToImage(someRows, buffer.data(), stride, 1, 2);
    EXPECT_EQ(columnsHolding(someRows, 0, 0), std::make_pair(0, 2));
    EXPECT_EQ(columnsHolding(someRows, 1, 2), std::make_pair(0, 2));
    EXPECT_EQ(columnsHolding(someRows, 2, 3), std::make_pair(0, 2));
    EXPECT_EQ(columnsHolding(someRows, 3, 0), std::make_pair(0, 2));

    SxImageRgbaBytes rect(5, 5);
    // Here the buffer's first row belongs at the rectangle's top left corner and not at the
    // image's: buffer row 0, holding 1, lands in image row 1 from column 2 on. That is why row y
    // holds the value y.
    copyTileRectBack(rect, buffer.data(), stride, { 2, 1, 4, 4 });
    EXPECT_EQ(columnsHolding(rect, 0, 0), std::make_pair(0, 4));
    for (int y = 1; y <= 4; ++y)
        EXPECT_EQ(columnsHolding(rect, y, (uint8_t) y), std::make_pair(2, 4)) << y;
}
