/*
 * Works out how an image is cut into overlapping square tiles that fit the texture limit, and
 * moves pixels between those tiles and images in memory. A plan comes first, from sizes and
 * limits; a refused one has a tile edge of 0 and must be ruled out before its tiles are used. Each
 * tile pairs a widened rectangle with the margins that the copy step takes off again. Parts of
 * secondary images are cut to lie under the same widened rectangle, and the planner's bound on
 * their size must stay in step with that rounding.
 */
#include "GPUTiles.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace
{
    // Whole-number form of a rectangle with inclusive bounds. Margins travel in it too; their four
    // fields are then distances, so width() and liesInside() mean nothing for them.
    struct PixelRect
    {
        int left, top, right, bottom;

        // The casts truncate, which is exact for the whole-numbered rectangles the tile functions
        // return.
        static PixelRect of(const SxRectF& r) noexcept { return { (int) r.left, (int) r.top, (int) r.right, (int) r.bottom }; }
        // The tile inside a widened rectangle, its margins (left, top, right, bottom) taken off.
        static PixelRect innerOf(const SxRectF& outer, const SxRectF& margins) noexcept
        {
            const auto o = of(outer), m = of(margins);
            return { o.left + m.left, o.top + m.top, o.right - m.right, o.bottom - m.bottom };
        }
        int width() const noexcept { return right - left + 1; }
        template <typename Image>
        bool liesInside(const Image& image) const noexcept
        {
            // An inverted rectangle fails as well, so width() is at least 1 once this has passed
            // and its cast to size_t cannot wrap.
            return left >= 0 && top >= 0 && left <= right && top <= bottom && right < image.width && bottom < image.height;
        }
    };

    // Image rows of the rectangle from consecutive buffer rows, each starting at the byte offset.
    void copyRows(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, const PixelRect& target,
                  int firstBufferRow, int bufferByteOffset) noexcept
    {
        // Only the image side is checked here. The caller must pass a buffer whose stride and row
        // count cover the offset plus the rectangle.
        if (buffer == nullptr || image.data == nullptr || ! target.liesInside(image))
        {
            jassertfalse;
            return;
        }
        const auto rowBytes = (size_t) target.width() * 4;
        for (int y = target.top; y <= target.bottom; ++y)
        {
            // The row target.top comes from firstBufferRow. Each factor is widened before
            // multiplying, so the byte offset is not computed in int.
            const uint8_t* source = buffer + (size_t) (firstBufferRow + y - target.top) * (size_t) rowStride + (size_t) bufferByteOffset;
            std::memcpy(image.getLinePointer(y) + (size_t) target.left * 4, source, rowBytes);
        }
    }
}

namespace
{
    std::atomic<int> testTextureLimit { 0 }; // 0: none
}

int reportedTextureLimit(int driverLimit) noexcept
{
    const int lowered = testTextureLimit.load();
    // The test value can only lower the limit: a driver limit of 0, as reported without a context,
    // stays 0, and a test value of 0 or less has no effect.
    return lowered > 0 ? std::min(driverLimit, lowered) : driverLimit;
}

// The old limit is kept while the new one goes in, so nested scopes work as long as they end in
// the reverse order of their creation.
ScopedReportedTextureLimit::ScopedReportedTextureLimit(int limit) noexcept : previous(testTextureLimit.exchange(limit)) {}

ScopedReportedTextureLimit::~ScopedReportedTextureLimit()
{
    testTextureLimit.store(previous);
}

// Column and row are not checked against counts, so callers loop within them. In a single-tile
// plan the overlap is 0, which makes inner and outer equal and the margins 0.
GPUTile GPUTilePlan::tile(int column, int row) const noexcept
{
    GPUTile t;
    t.column = column;
    t.row = row;
    t.inner = getTileRect(size, tileEdge, column, row);
    t.outer = getOverlappingTileRect(size, tileEdge, column, row, overlap, t.margins);
    return t;
}

GPUTilePlan planTiles(GPUSize size, float overlap, int tileLimit, int maxTextureSize, int preferredEdge) noexcept
{
    GPUTilePlan plan;
    plan.size = size;
    const int width = (int) size.width, height = (int) size.height;
    // Returning the untouched plan is a refusal, since its tileEdge is still 0. Without the isnan
    // test, a NaN overlap would fail the comparison with 0 below and be planned as no overlap.
    if (width <= 0 || height <= 0 || tileLimit <= 0 || maxTextureSize <= 0 || preferredEdge <= 0
        || std::isnan(overlap))
        return plan;
    const int longerSide = std::max(width, height);
    const int edgeWithoutOverlap = std::min({ preferredEdge, tileLimit, maxTextureSize });
    // Tested before the overlap is taken off, so an image that fits whole is never split just to
    // make room for margins it does not need.
    if (longerSide <= edgeWithoutOverlap)
    {
        plan.tileEdge = longerSide;
        plan.counts = getTileCounts(size, plan.tileEdge);
        return plan;
    }
    // An overlap beyond the image's extent widens nothing further.
    plan.overlap = overlap > 0.0f ? (int) std::ceil(std::min(overlap, (float) longerSide)) : 0;
    // Worked in 64 bits because twice the overlap may exceed an int. For 5000 x 3000 pixels,
    // overlap 100, texture limit 2048 and preferred edge 2000, the edge is min(2000, 1848) = 1848,
    // giving 3 columns and 2 rows.
    const int64_t edge = std::min<int64_t>(edgeWithoutOverlap, (int64_t) maxTextureSize - 2 * (int64_t) plan.overlap);
    // The counts stay 0 here, and isSingleTile() is true for them, so callers have to ask
    // isRefused() first.
    if (edge <= 0)
        return plan;
    plan.tileEdge = (int) edge;
    plan.counts = getTileCounts(size, plan.tileEdge);
    return plan;
}

namespace
{
    // secondaryTileFor rounds a part outwards and widens it by a pixel each way: at most this
    // many pixels beyond the exact extent of the tile on the secondary image.
    constexpr int secondaryWidening = 3;

    // The most pixels of a secondary axis under one tile of the plan: the tile's outer extent
    // at the secondary's scale, widened, and never more than the secondary has.
    int64_t secondaryPartExtent(const GPUTilePlan& plan, float imageExtent, float secondaryExtent) noexcept
    {
        const double outer = plan.isSingleTile() ? (double) imageExtent
                                                 : std::min((double) imageExtent, (double) plan.tileEdge + 2.0 * plan.overlap);
        // secondaryAxis takes floor(from) - 1 to ceil(to) inclusive, which is at most ceil(to -
        // from) + 3 pixels. An outer extent of 1040 on an image of 4000 with a secondary of 500
        // gives 130 + 3 = 133.
        const double part = std::ceil(outer * (double) secondaryExtent / (double) imageExtent) + secondaryWidening;
        return (int64_t) std::min(part, std::ceil((double) secondaryExtent));
    }

    // The largest tile edge at which a secondary axis's parts fit: the limit less the widening,
    // at the image's scale, less the overlap on both sides.
    int64_t largestEdgeForSecondary(float imageExtent, float secondaryExtent, int overlap, int maxTextureSize) noexcept
    {
        const double perImagePixel = (double) secondaryExtent / (double) imageExtent;
        // Inverts secondaryPartExtent. With a limit of 2048, a secondary twice the image's size
        // and overlap 10: floor(2045 / 2) - 20 = 1002. The result can be 0 or negative, which the
        // caller treats as a refusal.
        return (int64_t) std::floor((double) (maxTextureSize - secondaryWidening) / perImagePixel) - 2 * (int64_t) overlap;
    }
}

bool secondaryPartsFit(const GPUTilePlan& plan, GPUSize secondary, int maxTextureSize) noexcept
{
    // The size test also keeps secondaryPartExtent from dividing by a zero image extent.
    if (plan.isRefused() || plan.size.width <= 0.0f || plan.size.height <= 0.0f)
        return false;
    return secondaryPartExtent(plan, plan.size.width, secondary.width) <= maxTextureSize
           && secondaryPartExtent(plan, plan.size.height, secondary.height) <= maxTextureSize;
}

GPUTilePlan planTilesWithSecondaries(GPUSize size, float overlap, int tileLimit, int maxTextureSize,
                                     std::initializer_list<GPUSize> secondaries, int preferredEdge) noexcept
{
    const auto allFit = [&](const GPUTilePlan& plan) {
        // The negated comparison rejects a NaN side along with an empty one. With no secondaries
        // the answer is true, and the plan is simply the one from planTiles.
        for (const GPUSize& secondary : secondaries)
            if (! (secondary.width > 0.0f && secondary.height > 0.0f) || ! secondaryPartsFit(plan, secondary, maxTextureSize))
                return false;
        return true;
    };
    // The plain plan is tried first, so the tiles shrink only when some secondary part really is
    // too large.
    GPUTilePlan plan = planTiles(size, overlap, tileLimit, maxTextureSize, preferredEdge);
    if (plan.isRefused() || allFit(plan))
        return plan;
    // The overlap of a tiled plan, as planTiles rounds it.
    const int tiledOverlap = overlap > 0.0f ? (int) std::ceil(std::min(overlap, std::max(size.width, size.height))) : 0;
    int64_t edge = tileLimit;
    // Secondaries without a usable size are skipped to avoid a zero scale in the division; the
    // allFit test after replanning then refuses the plan because of them.
    for (const GPUSize& secondary : secondaries)
        if (secondary.width > 0.0f && secondary.height > 0.0f)
            edge = std::min({ edge, largestEdgeForSecondary(size.width, secondary.width, tiledOverlap, maxTextureSize),
                              largestEdgeForSecondary(size.height, secondary.height, tiledOverlap, maxTextureSize) });
    // The lowered edge goes in as the tile limit, so planTiles still applies the texture limit and
    // the preferred edge. It never exceeds tileLimit, so the cast back to int keeps its value.
    plan = edge > 0 ? planTiles(size, overlap, (int) edge, maxTextureSize, preferredEdge) : GPUTilePlan {};
    if (! plan.isRefused() && ! allFit(plan))
        plan.tileEdge = 0;
    return plan;
}

namespace
{
    // One axis of secondaryTileFor: the first and last secondary pixel, offset and scale.
    struct SecondaryAxis
    {
        float first, last, offset, scale;
    };

    // Example: outer pixels 980 to 2019 of 4000, on a secondary of 500, span 122.5 to 252.5. The
    // part is 121 to 253, or 133 pixels, with offset 1.5 / 133 and scale 130 / 133.
    SecondaryAxis secondaryAxis(float outerFirst, float outerLast, float imageExtent, float secondaryExtent) noexcept
    {
        const double k = (double) secondaryExtent / (double) imageExtent;
        // The last pixel is inclusive, so its far edge lies one further on.
        const double from = (double) outerFirst * k, to = ((double) outerLast + 1.0) * k;
        const double lastPixel = (double) secondaryExtent - 1.0;
        const double first = std::clamp(std::floor(from) - 1.0, 0.0, lastPixel);
        // Pixel ceil(to) is already one past the last pixel the tile covers, so the far side needs
        // no further widening.
        const double last = std::clamp(std::ceil(to), first, lastPixel);
        const double extent = last - first + 1.0;
        // Offset and scale come from the unrounded span, so neighbouring tiles sample the
        // secondary at consistent positions however their parts were rounded or clipped.
        return { (float) first, (float) last, (float) ((from - first) / extent), (float) ((to - from) / extent) };
    }
}

GPUSecondaryTile secondaryTileFor(const SxRectF& outer, GPUSize imageSize, GPUSize secondarySize) noexcept
{
    if (imageSize.width <= 0.0f || imageSize.height <= 0.0f || secondarySize.width <= 0.0f || secondarySize.height <= 0.0f)
        return {};
    const auto x = secondaryAxis(outer.left, outer.right, imageSize.width, secondarySize.width);
    const auto y = secondaryAxis(outer.top, outer.bottom, imageSize.height, secondarySize.height);
    return { { x.first, y.first, x.last, y.last }, x.offset, y.offset, x.scale, y.scale };
}

int stageReach(int passCount, float farthestTap) noexcept
{
    if (passCount <= 0)
        return 0;
    // An infinite tap counts as 0, just like NaN, which keeps the cast to int below defined for
    // both. Two passes with a farthest tap of 3.2 reach 2 x 4 + 1 = 9 pixels.
    const float tap = std::isfinite(farthestTap) ? std::max(std::abs(farthestTap), 0.0f) : 0.0f;
    return passCount * (int) std::ceil(tap) + 1;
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
    // The 1 is taken off because bounds are inclusive: with edge 1000 and width 2500, column 2
    // covers 2000 to 2499.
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
    // Margins are measured after clipping, so they are 0 along the image's border. With width
    // 2500, edge 1000 and overlap 20, column 0 reads 0 to 1019 with margins 0 and 20, and column 2
    // reads 1980 to 2499 with margins 20 and 0.
    margins = { inner.left - outer.left, inner.top - outer.top, outer.right - inner.right, outer.bottom - inner.bottom };
    return outer;
}

namespace
{
    // Mask rows of the rectangle from the red bytes of consecutive buffer rows, each starting
    // at the byte offset.
    void copyRedRows(SxImageAlphaByte& mask, const uint8_t* buffer, int rowStride, const PixelRect& target,
                     int firstBufferRow, int bufferByteOffset) noexcept
    {
        // Unlike copyRows, this gives up without an assertion.
        if (buffer == nullptr || mask.data == nullptr || ! target.liesInside(mask))
            return;
        constexpr int redByte = 1;
        for (int y = target.top; y <= target.bottom; ++y)
        {
            const uint8_t* source = buffer + (size_t) (firstBufferRow + y - target.top) * (size_t) rowStride
                                    + (size_t) bufferByteOffset + redByte;
            // Mask rows are taken to be packed, one byte per pixel with no padding, while the
            // source moves on four bytes for each of them.
            uint8_t* row = mask.data + (size_t) y * (size_t) mask.width;
            for (int x = target.left; x <= target.right; ++x, source += 4)
                row[x] = *source;
        }
    }
}

void copyRedBytesToAlpha(SxImageAlphaByte& mask, const uint8_t* buffer, int rowStride, const SxRectF& rect) noexcept
{
    copyRedRows(mask, buffer, rowStride, PixelRect::of(rect), 0, 0);
}

void copyRedBytesToAlphaWithMargins(SxImageAlphaByte& mask, const uint8_t* buffer, int rowStride, const SxRectF& outer,
                                    const SxRectF& margins) noexcept
{
    const auto m = PixelRect::of(margins);
    copyRedRows(mask, buffer, rowStride, PixelRect::innerOf(outer, margins), m.top, m.left * 4);
}

SxRectF getOverlappingTileRect(int width, int height, int tileEdge, int column, int row, int overlap,
                               SxRectF& margins) noexcept
{
    return getOverlappingTileRect(GPUSize { (float) width, (float) height }, tileEdge, column, row, overlap, margins);
}

void copyTileBack(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, const SxRectF& outer,
                  const SxRectF& margins) noexcept
{
    const auto m = PixelRect::of(margins);
    // The buffer's origin is outer's corner, so top and left margins of 20 start the copy at
    // buffer row 20, byte 80. The right and bottom margins are left out by the size of the inner
    // rectangle.
    copyRows(image, buffer, rowStride, PixelRect::innerOf(outer, margins), m.top, m.left * 4);
}

void copyTileRectBack(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, const SxRectF& rect) noexcept
{
    copyRows(image, buffer, rowStride, PixelRect::of(rect), 0, 0);
}

SxHeldImage<SxImageRgbaBytes> copyOfTileRect(const SxImageRgbaBytes& source, const SxRectF& rect)
{
    // runTile expects a read-back of this same width, so both must count the inclusive bounds
    // alike or the tile is taken as failed.
    const int width = (int) (rect.right - rect.left) + 1;
    const int height = (int) (rect.bottom - rect.top) + 1;
    SxHeldImage<SxImageRgbaBytes> copy(new SxImageRgbaBytes(width, height));
    blitPixelRect(*copy, source, rect, SxRectF::ofImage(width, height));
    return copy;
}

void copyBufferToImage(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride) noexcept
{
    // An image of height 0 gives a last row of -1, which copyRows rejects.
    copyBufferRowsToImage(image, buffer, rowStride, 0, image.height - 1);
}

void copyBufferRowsToImage(SxImageRgbaBytes& image, const uint8_t* buffer, int rowStride, int firstRow,
                           int lastRow) noexcept
{
    // firstRow serves as both image row and buffer row, so the buffer must start at the image's
    // row 0 even when only later rows are copied.
    copyRows(image, buffer, rowStride, { 0, firstRow, image.width - 1, lastRow }, firstRow, 0);
}
