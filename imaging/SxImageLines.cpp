/*
 * Moves rows, blocks of columns and single pixels between images and plain byte buffers that the
 * caller owns and sizes. Rows go over in one copy, while the column functions for both image types
 * share one template whose copy argument sets the direction. No bounds are checked here, and no
 * state is kept between calls.
 */
#include "SxImageLines.h"
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

namespace
{
    constexpr size_t pixelBytes = 4;

    size_t rowBytes(const SxImageRgbaBytes& image) noexcept { return (size_t) image.width * pixelBytes; }
}

void readRow(const SxImageRgbaBytes& image, int y, uint8_t* buffer) noexcept
{
    std::memcpy(buffer, image.getLinePointer(y), rowBytes(image));
}

void writeRow(SxImageRgbaBytes& image, int y, const uint8_t* buffer) noexcept
{
    std::memcpy(image.getLinePointer(y), buffer, rowBytes(image));
}

namespace
{
    // Rows of `bytes`-byte pixels: a block of columns to and from columns laid one after another.
    template <typename Image, typename Bytes, typename Copy>
    void copyColumnBlock(Image& image, int first, int count, size_t bytes, Bytes* columns, Copy copy) noexcept
    {
        // Column k starts at k · columnBytes: with 100 rows of 4-byte pixels, row 5 of column 2
        // lies at 2 · 400 + 5 · 4 = 820.
        const size_t columnBytes = (size_t) image.height * bytes;
        for (int y = 0; y < image.height; ++y)
        {
            // The image is walked row by row, so its bytes are touched in memory order and only
            // the writes or reads in the buffer jump from column to column.
            auto* pixel = image.getLinePointer(y) + (size_t) first * bytes;
            for (int k = 0; k < count; ++k, pixel += bytes)
                copy(pixel, columns + columnBytes * (size_t) k + (size_t) y * bytes, bytes);
        }
    }

    // The image side comes first in both helpers; only the memcpy direction differs.
    void intoColumns(const uint8_t* pixel, uint8_t* column, size_t bytes) noexcept { std::memcpy(column, pixel, bytes); }
    void fromColumns(uint8_t* pixel, const uint8_t* column, size_t bytes) noexcept { std::memcpy(pixel, column, bytes); }
}

void readColumns(const SxImageRgbaBytes& image, int first, int count, uint8_t* columns) noexcept
{
    copyColumnBlock(image, first, count, pixelBytes, columns, intoColumns);
}

void writeColumns(SxImageRgbaBytes& image, int first, int count, const uint8_t* columns) noexcept
{
    copyColumnBlock(image, first, count, pixelBytes, columns, fromColumns);
}

void readColumns(const SxImageAlphaByte& image, int first, int count, uint8_t* columns) noexcept
{
    copyColumnBlock(image, first, count, 1, columns, intoColumns);
}

void writeColumns(SxImageAlphaByte& image, int first, int count, const uint8_t* columns) noexcept
{
    copyColumnBlock(image, first, count, 1, columns, fromColumns);
}

void readPixelBytes(const SxImageRgbaBytes& image, uint8_t* bytes, int x, int y) noexcept
{
    const PackedColor pixel = image.getPixel(x, y);
    std::memcpy(bytes, &pixel, pixelBytes);
}

void writePixelAt(SxImageRgbaBytes& image, const uint8_t* bytes, int x, int y) noexcept
{
    // Copying through a local PackedColor lets bytes point anywhere, without the alignment a cast
    // would need.
    PackedColor pixel;
    std::memcpy(&pixel, bytes, pixelBytes);
    image.setPixel(pixel, x, y);
}

void readRow(const SxImageAlphaByte& image, int y, uint8_t* buffer) noexcept
{
    std::memcpy(buffer, image.getLinePointer(y), (size_t) image.width);
}

void writeRow(SxImageAlphaByte& image, int y, const uint8_t* buffer) noexcept
{
    std::memcpy(image.getLinePointer(y), buffer, (size_t) image.width);
}
