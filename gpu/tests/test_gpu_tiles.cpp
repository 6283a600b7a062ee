#include "GPUTiles.h"
#include "SxImageRgbaBytes.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    GPUSize sizeOf(int width, int height) { return { (float) width, (float) height }; }
    // Fills every byte of the buffer with one value so that what lands where shows.
    std::vector<uint8_t> bufferOf(int width, int height, uint8_t value)
    {
        return std::vector<uint8_t>((size_t) width * (size_t) height * 4, value);
    }
    // The columns of row y whose first byte equals the value, as [first, last]; (-1, -1) when none.
    std::pair<int, int> columnsHolding(const SxImageRgbaBytes& image, int y, uint8_t value)
    {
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

TEST(GPUTiles, TheTileEdgeStaysInsideTheTextureLimitAndTheCallersLimit)
{
    struct Case
    {
        int maxTextureSize, limit, edge;
    };
    const Case cases[] = {
        { 16384, 100000, 2000 }, // the preferred edge
        { 2106, 2000, 2000 },    // 0.95 × 2106 is just above it
        { 2048, 2000, 1945 },    // 5 % inside the texture limit
        { 1024, 2000, 972 },     // a GL limit below 2048 is honoured, not raised
        { 16384, 500, 500 },     // the caller's limit
        { 16384, 1, 1 },
        { 16384, 0, 0 }, // refused: it would divide by zero
        { 16384, -3, 0 },
        { 0, 2000, 0 }, // no context
    };
    for (const auto& c : cases)
        EXPECT_EQ(tileEdgeFor(c.maxTextureSize, c.limit), c.edge) << c.maxTextureSize << ", limit " << c.limit;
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
    EXPECT_EQ(last, SxRectF(2000, 0, 2000, 9));
    EXPECT_EQ(first.right - first.left + 1, 2000);
    EXPECT_EQ(last.right - last.left + 1, 1);

    EXPECT_TRUE(getTileCounts(sizeOf(2000, 2000), 2000).isSingleTile());
    const auto small = getTileCounts(sizeOf(1200, 700), 500);
    EXPECT_EQ(small.columns, 3);
    EXPECT_EQ(small.rows, 2);
    EXPECT_EQ(getTileCounts(sizeOf(10, 10), 0).columns, 0);
}

TEST(GPUTiles, AnOverlappingTileIsWidenedInsideTheImageAndItsMarginsLeadBackToTheTile)
{
    struct Case
    {
        int width, height, column, row, overlap;
        SxRectF outer, margins;
    };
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
    const int outerWidth = (int) (outer.right - outer.left) + 1;
    auto buffer = bufferOf(outerWidth, 100, 7);
    // The margin columns of the buffer hold another value: none of it may reach the image.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 9; ++x)
            buffer[((size_t) y * (size_t) outerWidth + (size_t) x) * 4] = 99;

    copyTileBack(image, buffer.data(), outerWidth * 4, outer, margins);

    for (int y : { 0, 50, 99 })
    {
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
        EXPECT_EQ(columnsHolding(image, y, (uint8_t) (10 + y)), inner ? std::make_pair(1, 4) : std::make_pair(-1, -1)) << y;
    }
}

TEST(GPUTiles, BufferCopiesHonourTheRowStride)
{
    // Rows of 3 pixels in a buffer whose stride has 4 bytes of padding per row.
    const int stride = 3 * 4 + 4;
    std::vector<uint8_t> buffer((size_t) stride * 4);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = (uint8_t) (i % (size_t) stride < 12 ? 1 + i / (size_t) stride : 0xee);

    SxImageRgbaBytes whole(3, 4);
    copyBufferToImage(whole, buffer.data(), stride);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(columnsHolding(whole, y, (uint8_t) (1 + y)), std::make_pair(0, 2)) << y;

    SxImageRgbaBytes someRows(3, 4);
    copyBufferRowsToImage(someRows, buffer.data(), stride, 1, 2);
    EXPECT_EQ(columnsHolding(someRows, 0, 0), std::make_pair(0, 2));
    EXPECT_EQ(columnsHolding(someRows, 1, 2), std::make_pair(0, 2));
    EXPECT_EQ(columnsHolding(someRows, 2, 3), std::make_pair(0, 2));
    EXPECT_EQ(columnsHolding(someRows, 3, 0), std::make_pair(0, 2));

    SxImageRgbaBytes rect(5, 5);
    copyTileRectBack(rect, buffer.data(), stride, { 2, 1, 4, 4 });
    EXPECT_EQ(columnsHolding(rect, 0, 0), std::make_pair(0, 4));
    for (int y = 1; y <= 4; ++y)
        EXPECT_EQ(columnsHolding(rect, y, (uint8_t) y), std::make_pair(2, 4)) << y;
}
