#pragma once
#include "GPUImageInput.h"
#include "SxImageTypes.h"
#include <cstdint>

class SxImageRgbaBytes;

// How the GPU passes cut an image into square tiles of edge T, and how a tile read back from
// the GPU is written into the image. Rectangles are inclusive pixel bounds; tile column c and
// row r count from 0, columns and rows of the image from its top-left corner.

// Tiles never exceed this edge, whatever the GL limit allows.
constexpr int preferredTileEdge = 2000;

struct GPUTileCounts
{
    int columns = 0;
    int rows = 0;

    bool isSingleTile() const noexcept { return columns <= 1 && rows <= 1; }
};

// The tile edge for a GL maximum texture size and a caller's limit: the preferred edge, kept
// 5 % inside the texture limit so that a tile widened by an overlap still fits, and never
// above the caller's limit. 0 (no tiling possible) for a limit or texture size of 0 or less.
int tileEdgeFor(int maxTextureSize, int tileLimit) noexcept;

// ceil(width / T) columns and ceil(height / T) rows; none for an edge of 0 or less.
GPUTileCounts getTileCounts(GPUSize size, int tileEdge) noexcept;
// The tile's pixels, its right and bottom edges clipped to the image.
SxRectF getTileRect(GPUSize size, int tileEdge, int column, int row) noexcept;
// The tile widened by the overlap on every side, clipped to the image; margins receives the
// distances from it to the tile itself (left, top, right, bottom).
SxRectF getOverlappingTileRect(GPUSize size, int tileEdge, int column, int row, int overlap, SxRectF& margins) noexcept;
SxRectF getOverlappingTileRect(int width, int height, int tileEdge, int column, int row, int overlap,
                               SxRectF& margins) noexcept;

// Writes the inner tile into the image from a buffer that holds the whole widened rectangle,
// first row first, with the row stride in bytes. A rectangle that does not lie inside the
// image writes nothing.
void copyTileBack(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, const SxRectF& outer,
                  const SxRectF& margins) noexcept;
// Writes the whole buffer into the rectangle of the image.
void copyTileRectBack(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, const SxRectF& rect) noexcept;
// Every row of the image from the buffer.
void copyBufferToImage(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride) noexcept;
// Rows first … last (inclusive) of the image from the same rows of the buffer.
void copyBufferRowsToImage(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, int firstRow,
                           int lastRow) noexcept;
