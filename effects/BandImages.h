#pragma once
// The rows of a picture as an image of their own, and back: what the two-band workers paint
// on, so neither writes rows the other reads.
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxRowBands.h"
#include <type_traits>

namespace bands
{
    template <typename Image>
    constexpr size_t bytesPerPixel() noexcept
    {
        return std::is_same_v<Image, SxImageAlphaByte> ? 1 : 4;
    }

    // A new image holding a copy of rows firstRow … firstRow + rows − 1 (one reference, the
    // caller's). Works for colour images and masks alike.
    template <typename Image>
    Image* bandOf(const Image& image, int firstRow, int rows)
    {
        auto* band = new Image(image.width, rows);
        if (band->data != nullptr && image.data != nullptr && firstRow >= 0 && rows > 0 && firstRow + rows <= image.height)
        {
            // Rows in row bands over every core, which also take the fresh pages' faults.
            const size_t rowBytes = (size_t) image.width * bytesPerPixel<Image>();
            sx::copyRowsInBands(band->getLinePointer(0), rowBytes, image.getLinePointer(firstRow), rowBytes, rows, rowBytes,
                                image.width);
            return band;
        }
        SxRectF from(0.0f, (float) firstRow, (float) image.width - 1.0f, (float) (firstRow + rows - 1));
        band->copyRegion(image, from, PathPoint { 0.0f, 0.0f });
        return band;
    }

    // Rows firstRow … firstRow + rows − 1 of the image in place: a view of its pixels, which
    // the image keeps alive and frees. Colour images only.
    inline SxImageRgbaBytes rowsOf(const SxImageRgbaBytes& image, int firstRow, int rows)
    {
        return SxImageRgbaBytes(image.width, rows, image.getLinePointer(firstRow));
    }

    // The band's rows from firstRow on, into the destination from destinationRow on.
    inline void copyRowsInto(SxImageRgbaBytes& destination, int destinationRow, const SxImageRgbaBytes& band,
                             int firstRow)
    {
        destination.copyRegion(band, SxRectF(0.0f, (float) firstRow, (float) band.width - 1.0f, (float) band.height - 1.0f),
                               PathPoint { 0.0f, (float) destinationRow });
    }
}
