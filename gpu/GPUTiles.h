#pragma once
#include "GPUImageInput.h"
#include "SxImageTypes.h"
#include "SxSmartPtr.h"
#include <cstdint>
#include <initializer_list>

class SxImageRgbaBytes;
class SxImageAlphaByte;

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

// The limit the planner works to: the driver's GL_MAX_TEXTURE_SIZE, or the lower one a test
// reports through ScopedReportedTextureLimit.
int reportedTextureLimit(int driverLimit) noexcept;

// While it lives, the driver is taken to report at most this texture size (tests use it to
// make small images need several tiles).
class ScopedReportedTextureLimit
{
public:
    explicit ScopedReportedTextureLimit(int limit) noexcept;
    ~ScopedReportedTextureLimit();
    ScopedReportedTextureLimit(const ScopedReportedTextureLimit&) = delete;
    ScopedReportedTextureLimit& operator=(const ScopedReportedTextureLimit&) = delete;

private:
    int previous;
};

// One tile of a plan: its own pixels, the rectangle the pass reads and draws (the tile widened
// by the overlap, clipped to the image) and the margins between the two (left, top, right,
// bottom). outer's top-left corner is where the tile's textures lie in the whole image.
struct GPUTile
{
    int column = 0;
    int row = 0;
    SxRectF inner;
    SxRectF outer;
    SxRectF margins;
};

// How a pass cuts an image. Every tiled pass takes its tiles from planTiles, so that each
// texture it makes fits the limit the driver reports.
struct GPUTilePlan
{
    GPUSize size;
    int tileEdge = 0; // 0: refused, the tiles cannot fit the texture limit
    int overlap = 0;
    GPUTileCounts counts;

    bool isRefused() const noexcept { return tileEdge <= 0; }
    bool isSingleTile() const noexcept { return counts.isSingleTile(); }
    GPUTile tile(int column, int row) const noexcept;
};

// The tile edge is min(preferredEdge, tileLimit, maxTextureSize − 2 × overlap); the overlap
// (rounded up, never beyond the image's longer side) is what the pass's stages reach. An image
// that fits the texture limit, the caller's limit and the preferred edge whole is one tile and
// needs no overlap. Refused for a limit, texture size or resulting edge of 0 or less, an empty
// image, or an overlap that is not a number.
GPUTilePlan planTiles(GPUSize size, float overlap, int tileLimit, int maxTextureSize,
                      int preferredEdge = preferredTileEdge) noexcept;

// The plan of a pass that also reads images covering the whole image at other sizes (a
// blend's second image, a tensor field), each cut per tile by secondaryTileFor: the tile edge
// shrinks until every such part fits the texture limit as well. Refused when not even a tile
// of one pixel (with its overlap) would.
GPUTilePlan planTilesWithSecondaries(GPUSize size, float overlap, int tileLimit, int maxTextureSize,
                                     std::initializer_list<GPUSize> secondaries,
                                     int preferredEdge = preferredTileEdge) noexcept;
// Whether the part of the secondary image under every tile of the plan fits the limit.
bool secondaryPartsFit(const GPUTilePlan& plan, GPUSize secondary, int maxTextureSize) noexcept;

// Where a secondary image (a tensor field, noise, a small copy) that covers the whole image at
// another size lies under a tile: the rectangle onto which the tile's outer rectangle maps at
// the exact scale of each axis, rounded outwards and widened by one pixel for the bilinear
// reads, clipped to the secondary image. offset and scale map the tile's texture coordinates
// (0 … 1 across its outer rectangle) onto the rectangle's: u' = offset + u × scale.
struct GPUSecondaryTile
{
    SxRectF rect;
    float offsetX = 0.0f, offsetY = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
};

GPUSecondaryTile secondaryTileFor(const SxRectF& outer, GPUSize imageSize, GPUSize secondarySize) noexcept;

// The reach in pixels of a stage that runs passCount passes, each reading taps at most
// farthestTap texels from the pixel it draws: passCount × ceil(farthestTap) (a tap between
// texels reads the next one too), plus one for rounding in the texture coordinates. 0 for no
// passes; a tap distance that is not a number counts as 0.
int stageReach(int passCount, float farthestTap) noexcept;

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
// The red byte (byte 1 of each A, R, G, B pixel) of a read-back buffer into a mask: the whole
// buffer into the rectangle, or only the inner part of a widened rectangle (margins as
// getOverlappingTileRect gives them). A rectangle that does not lie inside the mask writes
// nothing.
void copyRedBytesToAlpha(SxImageAlphaByte& mask, const uint8_t* buffer, int rowStride, const SxRectF& rect) noexcept;
void copyRedBytesToAlphaWithMargins(SxImageAlphaByte& mask, const uint8_t* buffer, int rowStride, const SxRectF& outer,
                                    const SxRectF& margins) noexcept;
// A new image holding the rectangle's pixels of the source (a tile, or the part of a second
// image under one).
SxHeldImage<SxImageRgbaBytes> copyOfTileRect(const SxImageRgbaBytes& source, const SxRectF& rect);
// Every row of the image from the buffer.
void copyBufferToImage(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride) noexcept;
// Rows first … last (inclusive) of the image from the same rows of the buffer.
void copyBufferRowsToImage(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, int firstRow,
                           int lastRow) noexcept;
