#include "GPUTiles.h"
#include "SxImageRgbaBytes.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    struct PixelRect
    {
        int left, top, right, bottom;

        static PixelRect of(const SxRectF& r) noexcept { return { (int) r.left, (int) r.top, (int) r.right, (int) r.bottom }; }
        int width() const noexcept { return right - left + 1; }
        bool liesInside(const SxImageRgbaBytes& image) const noexcept
        {
            return left >= 0 && top >= 0 && left <= right && top <= bottom && right < image.width && bottom < image.height;
        }
    };

    // Image rows of the rectangle from consecutive buffer rows, each starting at the byte offset.
    void copyRows(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, const PixelRect& target,
                  int firstBufferRow, int bufferByteOffset) noexcept
    {
        if (buffer == nullptr || image.data == nullptr || ! target.liesInside(image))
        {
            jassertfalse;
            return;
        }
        const auto rowBytes = (size_t) target.width() * 4;
        for (int y = target.top; y <= target.bottom; ++y)
        {
            const uint8_t* source = buffer + (size_t) (firstBufferRow + y - target.top) * (size_t) rowStride + (size_t) bufferByteOffset;
            std::memcpy(image.getLinePointer(y) + (size_t) target.left * 4, source, rowBytes);
        }
    }
}

int tileEdgeFor(int maxTextureSize, int tileLimit) noexcept
{
    if (tileLimit <= 0 || maxTextureSize <= 0)
        return 0;
    const int withinTextureLimit = (int) std::min(0.95 * (double) maxTextureSize, (double) preferredTileEdge);
    return std::min(std::max(withinTextureLimit, 1), tileLimit);
}

GPUTileCounts getTileCounts(GPUSize size, int tileEdge) noexcept
{
    if (tileEdge <= 0)
        return {};
    return { (int) std::ceil(size.width / (float) tileEdge), (int) std::ceil(size.height / (float) tileEdge) };
}

SxRectF getTileRect(GPUSize size, int tileEdge, int column, int row) noexcept
{
    const float t = (float) tileEdge;
    return { t * (float) column, t * (float) row, std::min(t * (float) (column + 1) - 1.0f, size.width - 1.0f),
             std::min(t * (float) (row + 1) - 1.0f, size.height - 1.0f) };
}

SxRectF getOverlappingTileRect(GPUSize size, int tileEdge, int column, int row, int overlap, SxRectF& margins) noexcept
{
    const float t = (float) tileEdge;
    const float o = (float) overlap;
    const SxRectF outer { std::max(t * (float) column - o, 0.0f), std::max(t * (float) row - o, 0.0f),
                          std::min(t * (float) (column + 1) + o - 1.0f, size.width - 1.0f),
                          std::min(t * (float) (row + 1) + o - 1.0f, size.height - 1.0f) };
    const SxRectF inner = getTileRect(size, tileEdge, column, row);
    margins = { inner.left - outer.left, inner.top - outer.top, outer.right - inner.right, outer.bottom - inner.bottom };
    return outer;
}

SxRectF getOverlappingTileRect(int width, int height, int tileEdge, int column, int row, int overlap,
                               SxRectF& margins) noexcept
{
    return getOverlappingTileRect(GPUSize { (float) width, (float) height }, tileEdge, column, row, overlap, margins);
}

void copyTileBack(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, const SxRectF& outer,
                  const SxRectF& margins) noexcept
{
    const auto o = PixelRect::of(outer);
    const auto m = PixelRect::of(margins);
    const PixelRect inner { o.left + m.left, o.top + m.top, o.right - m.right, o.bottom - m.bottom };
    copyRows(image, buffer, rowStride, inner, m.top, m.left * 4);
}

void copyTileRectBack(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, const SxRectF& rect) noexcept
{
    copyRows(image, buffer, rowStride, PixelRect::of(rect), 0, 0);
}

void copyBufferToImage(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride) noexcept
{
    copyBufferRowsToImage(image, buffer, rowStride, 0, image.height - 1);
}

void copyBufferRowsToImage(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, int firstRow,
                           int lastRow) noexcept
{
    copyRows(image, buffer, rowStride, { 0, firstRow, image.width - 1, lastRow }, firstRow, 0);
}
