// Masks combined with themselves and with each other, byte by byte.
#include <algorithm>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxJuce.h"

namespace
{
    // The passes below run their rows in bands: a full-size mask is 12 MB, combined on the way
    // to every save (on one core, each pass held the other fourteen for milliseconds).

    // Applies op(d) to every byte of the span.
    template <typename Op>
    void forEachByte(SxImageAlphaByte& image, const PixelSpan& span, Op op)
    {
        forEachSpanRow(span, [&](int y) {
            uint8_t* row = image.getLinePointer(y);
            for (int x = span.left; x <= span.right; ++x)
                row[x] = op(row[x]);
        });
    }

    // Sets d = op(d, s) over the span, pairing pixels at the same position.
    template <typename Op>
    void combinePairs(SxImageAlphaByte& dst, const SxImageAlphaByte& src, const PixelSpan& span, Op op)
    {
        forEachSpanRow(span, [&](int y) {
            uint8_t* d = dst.getLinePointer(y);
            const uint8_t* s = src.getLinePointer(y);
            for (int x = span.left; x <= span.right; ++x)
                d[x] = op(d[x], s[x]);
        });
    }

    // The pixels a paired operation may touch: the region, restricted to both images so
    // that a region or a partner of the wrong size cannot reach outside either.
    PixelSpan pairedSpan(const SxImageAlphaByte& dst, const SxImageAlphaByte& src, const SxRectF* region)
    {
        jassert(dst.width == src.width && dst.height == src.height);
        jassert(region == nullptr || regionLiesInside(*region, dst.width, dst.height));
        return unclippedRegionSpan(region, std::min(dst.width, src.width), std::min(dst.height, src.height));
    }

    inline uint8_t clampToByte(float v) noexcept { return (uint8_t) std::clamp(truncToInt(v), 0, 255); }
}

void fadeAlphaImage(SxImageAlphaByte& mask, float amount, const SxRectF* region)
{
    const float keep = 1.0f - amount;
    forEachByte(mask, clippedRegionSpan(region, mask.width, mask.height),
                [keep](uint8_t v) { return clampToByte(keep * (float) v); });
}

void screenAlphaImage(SxImageAlphaByte& dst, const SxImageAlphaByte& src, const SxRectF* region)
{
    combinePairs(dst, src, pairedSpan(dst, src, region),
                 [](uint8_t d, uint8_t s) { return (uint8_t) (d + (255 - d) * s / 255); });
}

void multiplyAlphaImage(SxImageAlphaByte& dst, const SxImageAlphaByte& src, const SxRectF* region)
{
    combinePairs(dst, src, pairedSpan(dst, src, region),
                 [](uint8_t d, uint8_t s) { return clampToByte((float) s / 255.0f * (float) d); });
}

void SxImageAlphaByte::invert(const SxRectF* region)
{
    forEachByte(*this, clippedRegionSpan(region, width, height), [](uint8_t v) { return (uint8_t) (255 - v); });
}

void SxImageAlphaByte::mixWith(const SxImageAlphaByte& other, float amount) noexcept
{
    const int c = std::clamp(truncToInt(amount * 256.0f), 0, 256);
    const PixelSpan span = unclippedRegionSpan(nullptr, std::min(width, other.width), std::min(height, other.height));
    combinePairs(*this, other, span, [c](uint8_t v, uint8_t o) { return (uint8_t) (((256 - c) * v + c * o + 127) >> 8); });
}
