#pragma once
#include <cstdint>
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Line and pixel accessors of the sharpening and mosaic kernels. Rows and columns must lie
// inside the image; the pixel accessors follow getPixel and setPixel.

// Row y (width × 4 bytes) into a buffer, and back.
void readRow(const SxImageRgbaBytes& image, int y, uint8_t* buffer) noexcept;
void writeRow(SxImageRgbaBytes& image, int y, const uint8_t* buffer) noexcept;
// Column x, top to bottom, as 4-byte pixels, and back.
void readColumn(const SxImageRgbaBytes& image, int x, uint8_t* buffer) noexcept;
void writeColumn(SxImageRgbaBytes& image, int x, const uint8_t* buffer) noexcept;
// The pixel's four bytes in memory order; zero outside the image.
void readPixelBytes(const SxImageRgbaBytes& image, uint8_t* bytes, int x, int y) noexcept;
// Stores four bytes at (x, y), which must lie inside the image.
void writePixelAt(SxImageRgbaBytes& image, const uint8_t* bytes, int x, int y) noexcept;

// Row y (width bytes) of a mask into a buffer, and back.
void readRow(const SxImageAlphaByte& image, int y, uint8_t* buffer) noexcept;
void writeRow(SxImageAlphaByte& image, int y, const uint8_t* buffer) noexcept;
