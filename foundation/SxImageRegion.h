#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include "SxImageTypes.h"
#include "SxRowBands.h"

// Integer pixel ranges of the inclusive float regions that image operations take.
// Loops over a region run over rows from int(top) while the row is <= bottom (and columns
// likewise); the spans here are those loops restricted to the pixels of an image, so an
// operation never touches memory outside it whatever region it is handed.

// True when the two images (of any pixel kinds) have one size.
template <typename A, typename B>
bool haveSameSize(const A& a, const B& b) noexcept
{
    return a.width == b.width && a.height == b.height;
}

// Float to int, truncated toward zero, saturated so that no caller geometry overflows.
inline int truncToInt(float v) noexcept
{
    constexpr float limit = 1.0e9f;
    if (!(v > -limit)) // also catches NaN
        return v != v ? 0 : -(int) limit;
    return v < limit ? (int) v : (int) limit;
}

// Inclusive integer bounds of the pixels an operation visits; empty when right < left or bottom < top.
struct PixelSpan
{
    int left = 0, top = 0, right = -1, bottom = -1;

    bool isEmpty() const noexcept { return right < left || bottom < top; }
    int getWidth() const noexcept { return isEmpty() ? 0 : right - left + 1; }
};

namespace pixelspan
{
    // First index of a loop that starts at int(low), clipped to 0 … size.
    inline int firstIndex(float low, int size) noexcept { return std::clamp(truncToInt(low), 0, size); }

    // Last integer i with i <= high, clipped to −1 … size − 1.
    inline int lastIndex(float high, int size) noexcept
    {
        if (!(high >= 0.0f))
            return -1;
        return high >= (float) (size - 1) ? size - 1 : (int) high;
    }
}

// The pixels of an image of width × height that the loops over the region visit.
inline PixelSpan spanInImage(const SxRectF& region, int width, int height) noexcept
{
    using namespace pixelspan;
    return { firstIndex(region.left, width), firstIndex(region.top, height),
             lastIndex(region.right, width), lastIndex(region.bottom, height) };
}

// The destination pixels of the scaling draws: columns max(int(left), 0) … min(int(right),
// width − 1), rows likewise.
inline PixelSpan truncatedSpanInImage(const SxRectF& rect, int width, int height) noexcept
{
    return { std::max(truncToInt(rect.left), 0), std::max(truncToInt(rect.top), 0),
             std::min(truncToInt(rect.right), width - 1), std::min(truncToInt(rect.bottom), height - 1) };
}

// True when every pixel the loops over the region visit lies inside the image: the
// contract of the operations that do not clip their region.
inline bool regionLiesInside(const SxRectF& region, int width, int height) noexcept
{
    if (region.right < region.left || region.bottom < region.top)
        return true; // visits nothing
    return truncToInt(region.left) >= 0 && truncToInt(region.top) >= 0
        && region.right < (float) width && region.bottom < (float) height;
}

// An optional region clipped to the image the way the clipping operations do it (clipTo, so
// an empty or all-zero region means the whole image); null means the whole image.
inline PixelSpan clippedRegionSpan(const SxRectF* region, int width, int height) noexcept
{
    SxRectF r = SxRectF::ofImage(width, height);
    if (region != nullptr)
    {
        SxRectF clipped = *region;
        clipped.clipTo(r);
        r = clipped;
    }
    return spanInImage(r, width, height);
}

// An optional region of an operation that does not clip by contract, restricted to the
// image so that a caller's mistake cannot reach outside it; null means the whole image.
inline PixelSpan unclippedRegionSpan(const SxRectF* region, int width, int height) noexcept
{
    return region != nullptr ? spanInImage(*region, width, height)
                             : PixelSpan { 0, 0, width - 1, height - 1 };
}

// Visits the pixels of the one-pixel line between two float points, truncated to pixels,
// that lie inside a width × height image: a single pixel when both ends truncate to the same
// pixel; otherwise one pixel per step along the longer axis, the other coordinate being
// start + (step · delta) / length in integer division.
template <typename Plot>
void forEachLinePixel(float fromX, float fromY, float toX, float toY, int width, int height, Plot plot)
{
    const int64_t x0 = truncToInt(fromX), y0 = truncToInt(fromY);
    const int64_t dx = (int64_t) truncToInt(toX) - x0, dy = (int64_t) truncToInt(toY) - y0;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t length = alongX ? std::abs(dx) : std::abs(dy);

    // Only the steps whose coordinate on the longer axis lies inside the image can plot.
    const int64_t start = alongX ? x0 : y0, size = alongX ? width : height;
    const bool forward = (alongX ? dx : dy) >= 0;
    const int64_t firstStep = std::max<int64_t>(0, forward ? -start : start - (size - 1));
    const int64_t lastStep = std::min<int64_t>(length, forward ? size - 1 - start : start);

    for (int64_t step = firstStep; step <= lastStep; ++step)
    {
        const int64_t along = forward ? step : -step;
        const int64_t across = length > 0 ? step * (alongX ? dy : dx) / length : 0;
        const int64_t x = alongX ? x0 + along : x0 + across;
        const int64_t y = alongX ? y0 + across : y0 + along;
        if (x >= 0 && y >= 0 && x < width && y < height)
            plot((int) x, (int) y);
    }
}

// Calls row(y) for every row of the span, in row bands: for passes in which a row reads no row
// that another writes.
template <typename Row>
void forEachSpanRow(const PixelSpan& span, const Row& row)
{
    if (span.isEmpty())
        return;
    sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int first, int end) {
        for (int y = span.top + first; y < span.top + end; ++y)
            row(y);
    });
}
