#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"

// The row walkers and pixel helpers of the blends, shared with the tone blends of the toolkit
// that follow the same conventions: every walker visits only pixels inside both the destination
// and the base, reads top and mask pixels outside their image as 0, and runs its rows in bands.
namespace blendrows
{
    inline PackedColor loadPixel(const uint8_t* p) noexcept
    {
        PackedColor c;
        std::memcpy(&c, p, sizeof c);
        return c;
    }

    inline void storePixel(uint8_t* p, PackedColor c) noexcept { std::memcpy(p, &c, sizeof c); }

    inline uint8_t maskAt(const SxImageAlphaByte& mask, int x, int y) noexcept
    {
        return mask.contains(x, y) ? mask.getLinePointer(y)[x] : 0;
    }

    // The pixel at (x, y); transparent black outside the image (getPixel's rule, inline).
    inline PackedColor pixelOrZero(const SxImageRgbaBytes& image, int x, int y) noexcept
    {
        return image.contains(x, y) ? loadPixel(image.getLinePointer(y) + 4 * x) : 0;
    }

    // Top pixels at the base pixel's position; outside the top image they are transparent.
    struct TopAtSamePosition
    {
        const SxImageRgbaBytes& top;
        PackedColor operator()(int x, int y) const noexcept { return pixelOrZero(top, x, y); }
    };

    // The top stretched over the base, nearest pixel.
    struct TopStretchedOverBase
    {
        const SxImageRgbaBytes& top;
        int baseWidth, baseHeight;
        PackedColor operator()(int x, int y) const noexcept
        {
            return pixelOrZero(top, (int) ((int64_t) x * top.width / baseWidth), (int) ((int64_t) y * top.height / baseHeight));
        }
    };

    // Calls blend(basePixel, x, y) for every pixel of the region that lies inside both the
    // base and the destination and stores its result in the destination. Each pixel reads
    // only its own position (or the top's at a fixed mapping), so the rows run in bands.
    // Calls row(y, left, right) for the rows of the region inside both images, in bands.
    template <typename Destination, typename Base, typename RowBlend>
    void forEachSharedRow(const Destination& destination, const Base& base, const SxRectF* region, RowBlend&& row)
    {
        const PixelSpan span = unclippedRegionSpan(region, std::min(destination.width, base.width),
                                                   std::min(destination.height, base.height));
        if (span.isEmpty())
            return;
        sx::forEachRowBandOf(span.bottom - span.top + 1, span.getWidth(), [&](int firstRow, int endRow) {
            for (int y = span.top + firstRow; y < span.top + endRow; ++y)
                row(y, span.left, span.right);
        });
    }

    // One element of a row: a 4-byte pixel of a colour image, a byte of a mask.
    inline PackedColor elementAt(const SxImageRgbaBytes&, const uint8_t* row, int x) noexcept { return loadPixel(row + 4 * x); }
    inline int elementAt(const SxImageAlphaByte&, const uint8_t* row, int x) noexcept { return row[x]; }
    inline void setElement(SxImageRgbaBytes&, uint8_t* row, int x, PackedColor c) noexcept { storePixel(row + 4 * x, c); }
    inline void setElement(SxImageAlphaByte&, uint8_t* row, int x, int v) noexcept { row[x] = (uint8_t) v; }

    // Stores blend(base element, x, y) into the destination for every pixel of the region that
    // lies inside both images. Each pixel reads only its own position (or the top's at a fixed
    // mapping), so the rows run in bands.
    template <typename Image, typename Blend>
    void forEachBaseElement(Image& destination, const Image& base, const SxRectF* region, Blend&& blend)
    {
        forEachSharedRow(destination, base, region, [&](int y, int left, int right) {
            const uint8_t* baseRow = base.getLinePointer(y);
            uint8_t* destinationRow = destination.getLinePointer(y);
            for (int x = left; x <= right; ++x)
                setElement(destination, destinationRow, x, blend(elementAt(base, baseRow, x), x, y));
        });
    }

    template <typename PixelBlend>
    void forEachBasePixel(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxRectF* region,
                          PixelBlend&& blend)
    {
        forEachBaseElement(destination, base, region, blend);
    }

    template <typename ByteBlend>
    void forEachBaseByte(SxImageAlphaByte& destination, const SxImageAlphaByte& base, const SxRectF* region,
                         ByteBlend&& blend)
    {
        forEachBaseElement(destination, base, region, blend);
    }

    // The grey (R + G + B) / 3 of a pixel, and a grey pixel of it.
    inline int greyOf(PackedColor c) noexcept { return (packed::red(c) + packed::green(c) + packed::blue(c)) / 3; }

    inline PackedColor greyPixel(uint8_t alpha, int grey) noexcept
    {
        return packed::make(alpha, (uint8_t) grey, (uint8_t) grey, (uint8_t) grey);
    }

    inline PackedColor destinationPixel(const SxImageRgbaBytes& destination, int x, int y) noexcept
    {
        return loadPixel(destination.getLinePointer(y) + 4 * x);
    }

    using ChannelValues = std::array<int, 3>; // R, G, B

    // The colour of a pixel with each of R, G, B replaced by channel(pixel's byte, other's byte).
    template <typename ChannelBlend>
    PackedColor withChannels(uint8_t alpha, PackedColor pixel, PackedColor other, ChannelBlend channel) noexcept
    {
        return packed::make(alpha, (uint8_t) channel(packed::red(pixel), packed::red(other)),
                            (uint8_t) channel(packed::green(pixel), packed::green(other)),
                            (uint8_t) channel(packed::blue(pixel), packed::blue(other)));
    }

    // The Linear Light value of each colour channel of the top over the base (before the
    // base-alpha mix): burn and dodge weighted by the top channel, scaled by the top alpha.
    ChannelValues linearLightValues(PackedColor base, PackedColor top) noexcept;
}
