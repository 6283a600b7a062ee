#pragma once
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

// Bands of rows of an image, for the kernels that split an image into a top and a bottom part.

// A new image (one reference) of `count` rows of the image from row `first`.
inline SxImageRgbaBytes* copyImageRows(const SxImageRgbaBytes& image, int first, int count)
{
    auto* part = new SxImageRgbaBytes(image.width, count);
    part->copyRegion(image, SxRectF(0.0f, (float) first, (float) (image.width - 1), (float) (first + count - 1)),
                     PathPoint(0.0f, 0.0f));
    return part;
}

inline SxImageAlphaByte* copyImageRows(const SxImageAlphaByte& image, int first, int count)
{
    auto* part = new SxImageAlphaByte(image.width, count);
    SxRectF rows(0.0f, (float) first, (float) (image.width - 1), (float) (first + count - 1));
    part->copyRegion(image, rows, PathPoint(0.0f, 0.0f));
    return part;
}

// The part's rows from `firstPartRow` on, copied into the image from row `imageRow`.
inline void pasteImageRows(SxImageRgbaBytes& image, const SxImageRgbaBytes& part, int firstPartRow, int imageRow)
{
    const SxRectF rows(0.0f, (float) firstPartRow, (float) (part.width - 1), (float) (part.height - 1));
    image.copyRegion(part, rows, PathPoint(0.0f, (float) imageRow));
}

inline void pasteImageRows(SxImageAlphaByte& image, const SxImageAlphaByte& part, int firstPartRow, int imageRow)
{
    SxRectF rows(0.0f, (float) firstPartRow, (float) (part.width - 1), (float) (part.height - 1));
    image.copyRegion(part, rows, PathPoint(0.0f, (float) imageRow));
}
