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

void readColumns(const SxImageRgbaBytes& image, int first, int count, uint8_t* columns) noexcept
{
    const size_t columnBytes = (size_t) image.height * pixelBytes;
    for (int y = 0; y < image.height; ++y)
    {
        const uint8_t* pixel = image.getLinePointer(y) + (size_t) first * pixelBytes;
        for (int k = 0; k < count; ++k, pixel += pixelBytes)
            std::memcpy(columns + columnBytes * (size_t) k + (size_t) y * pixelBytes, pixel, pixelBytes);
    }
}

void writeColumns(SxImageRgbaBytes& image, int first, int count, const uint8_t* columns) noexcept
{
    const size_t columnBytes = (size_t) image.height * pixelBytes;
    for (int y = 0; y < image.height; ++y)
    {
        uint8_t* pixel = image.getLinePointer(y) + (size_t) first * pixelBytes;
        for (int k = 0; k < count; ++k, pixel += pixelBytes)
            std::memcpy(pixel, columns + columnBytes * (size_t) k + (size_t) y * pixelBytes, pixelBytes);
    }
}

void readPixelBytes(const SxImageRgbaBytes& image, uint8_t* bytes, int x, int y) noexcept
{
    const PackedColor pixel = image.getPixel(x, y);
    std::memcpy(bytes, &pixel, pixelBytes);
}

void writePixelAt(SxImageRgbaBytes& image, const uint8_t* bytes, int x, int y) noexcept
{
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
