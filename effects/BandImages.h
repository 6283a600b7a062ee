#pragma once
// The rows of a picture as an image of their own, and back: what the two-band workers paint
// on, so neither writes rows the other reads.
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

namespace bands
{
    // A new image holding a copy of rows firstRow … firstRow + rows − 1 (one reference, the
    // caller's). Works for colour images and masks alike.
    template <typename Image>
    Image* bandOf(const Image& image, int firstRow, int rows)
    {
        auto* band = new Image(image.width, rows);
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
