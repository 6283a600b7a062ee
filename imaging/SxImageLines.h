#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxImageTypes.h"
#include "SxRowBands.h"

// Line and pixel accessors of the sharpening and mosaic kernels. Rows and columns must lie
// inside the image; the pixel accessors follow getPixel and setPixel.

// Row y (width × 4 bytes) into a buffer, and back.
void readRow(const SxImageRgbaBytes& image, int y, uint8_t* buffer) noexcept;
void writeRow(SxImageRgbaBytes& image, int y, const uint8_t* buffer) noexcept;
// Row y (width bytes) of a mask into a buffer, and back.
void readRow(const SxImageAlphaByte& image, int y, uint8_t* buffer) noexcept;
void writeRow(SxImageAlphaByte& image, int y, const uint8_t* buffer) noexcept;
// The pixel's four bytes in memory order; zero outside the image.
void readPixelBytes(const SxImageRgbaBytes& image, uint8_t* bytes, int x, int y) noexcept;
// Stores four bytes at (x, y), which must lie inside the image.
void writePixelAt(SxImageRgbaBytes& image, const uint8_t* bytes, int x, int y) noexcept;

// Columns first … first + count − 1, each top to bottom, one after the other (column k at
// k · height · bytes per pixel), and back. A row's part of the block is one run of bytes.
void readColumns(const SxImageRgbaBytes& image, int first, int count, uint8_t* columns) noexcept;
void writeColumns(SxImageRgbaBytes& image, int first, int count, const uint8_t* columns) noexcept;
void readColumns(const SxImageAlphaByte& image, int first, int count, uint8_t* columns) noexcept;
void writeColumns(SxImageAlphaByte& image, int first, int count, const uint8_t* columns) noexcept;

// Column passes take this many bytes of each row at once: a block's part of a row is a cache
// line, where copying one pixel down each column would load a line for every pixel.
constexpr int columnBlockBytes = 64;

// Runs filterBlock(columns, count, columnBytes) on every block of columns, read as readColumns
// lays them out (column k at k · columnBytes) and written back after, blocks in parallel.
template <typename Image, typename FilterBlock>
void filterColumnBlocks(Image& image, int bytesPerPixel, FilterBlock filterBlock)
{
    const int blockWidth = columnBlockBytes / bytesPerPixel;
    const int blocks = (image.width + blockWidth - 1) / blockWidth;
    sx::forEachIndex(blocks, [&](int block) {
        const int first = block * blockWidth, count = std::min(blockWidth, image.width - first);
        const size_t columnBytes = (size_t) image.height * (size_t) bytesPerPixel;
        std::vector<uint8_t> columns(columnBytes * (size_t) count);
        readColumns(image, first, count, columns.data());
        filterBlock(columns.data(), count, columnBytes);
        writeColumns(image, first, count, columns.data());
    });
}

// Runs filter(column, height) on every column of the image, in place, over blocks of columns
// in parallel; a column is height pixels of bytesPerPixel bytes. makeFilter() gives each block
// its own filter, so filters may keep scratch.
template <typename Image, typename MakeFilter>
void filterColumnsInBlocks(Image& image, int bytesPerPixel, MakeFilter makeFilter)
{
    filterColumnBlocks(image, bytesPerPixel, [&](uint8_t* columns, int count, size_t columnBytes) {
        auto filter = makeFilter();
        for (int k = 0; k < count; ++k)
            filter(columns + columnBytes * (size_t) k, image.height);
    });
}
