#pragma once
#include <algorithm>
#include "SxImageRegion.h"

// The pixels of an unscaled copy of a source rectangle to a destination point, limited to
// both images: destination columns and rows, and the offset from source to destination.
struct CopyRange
{
    PixelSpan destination; // inclusive destination pixels
    int offsetX = 0, offsetY = 0; // source pixel = destination pixel − offset

    bool isEmpty() const noexcept { return destination.isEmpty(); }
};

inline CopyRange copyRangeFor(int srcWidth, int srcHeight, const SxRectF& srcRect, float destX, float destY,
                              int dstWidth, int dstHeight) noexcept
{
    const int dx = truncToInt(destX), dy = truncToInt(destY);
    CopyRange range;
    range.offsetX = truncToInt((float) dx - srcRect.left);
    range.offsetY = truncToInt((float) dy - srcRect.top);

    // int64 so that saturated offsets plus sizes cannot overflow.
    const auto lastColumn = std::min<int64_t>({ (int64_t) truncToInt((float) range.offsetX + srcRect.right),
                                                (int64_t) dstWidth - 1, (int64_t) range.offsetX + srcWidth - 1 });
    const auto lastRow = std::min<int64_t>({ (int64_t) truncToInt((float) range.offsetY + srcRect.bottom),
                                             (int64_t) dstHeight - 1, (int64_t) range.offsetY + srcHeight - 1 });
    range.destination = { std::max({ dx, 0, range.offsetX }), std::max({ dy, 0, range.offsetY }),
                          (int) std::max<int64_t>(lastColumn, -1), (int) std::max<int64_t>(lastRow, -1) };
    return range;
}
