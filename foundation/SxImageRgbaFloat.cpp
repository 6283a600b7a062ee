/*
 * Pixel images of four floats that may or may not own their buffer. Sizes below zero become 0 and
 * an image without pixels has null data, which the copying and clearing methods check before
 * touching memory. Rows follow each other without padding; getLinePointer and the block copy both
 * depend on that.
 */
#include "SxImageRgbaFloat.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "SxImageCopyRange.h"

namespace
{
    // The trailing parentheses value-initialise the array, so new images start at zero.
    SxImageRgbaFloat::Pixel* allocateFloatPixels(int width, int height)
    {
        const size_t count = (size_t) std::max(width, 0) * (size_t) std::max(height, 0);
        return count > 0 ? new SxImageRgbaFloat::Pixel[count]() : nullptr;
    }
}

SxImageRgbaFloat::SxImageRgbaFloat(int w, int h)
    : data(allocateFloatPixels(w, h)), width(std::max(w, 0)), height(std::max(h, 0)), ownsData(true)
{
}

// Delegating gives the copy its own buffer, whatever other's ownsData says.
SxImageRgbaFloat::SxImageRgbaFloat(const SxImageRgbaFloat& other) : SxImageRgbaFloat(other.width, other.height)
{
    copyPixelsFrom(other);
}

SxImageRgbaFloat::~SxImageRgbaFloat()
{
    if (ownsData)
        delete[] data;
}

SxImageRgbaFloat* SxImageRgbaFloat::clone() const
{
    return new SxImageRgbaFloat(*this);
}

SxImageRgbaFloat::Pixel SxImageRgbaFloat::getPixel(int x, int y) const noexcept
{
    return contains(x, y) ? getLinePointer(y)[x] : Pixel {};
}

void SxImageRgbaFloat::readPixel(Pixel& out, int x, int y) const noexcept
{
    if (contains(x, y))
        out = getLinePointer(y)[x];
}

void SxImageRgbaFloat::setPixel(const Pixel& pixel, int x, int y) noexcept
{
    // Checked in debug builds only; callers must pass a position inside the image.
    jassert(contains(x, y));
    getLinePointer(y)[x] = pixel;
}

void SxImageRgbaFloat::copyPixelsFrom(const SxImageRgbaFloat& other) noexcept
{
    if (data == nullptr || other.data == nullptr || &other == this)
        return;

    if (width == other.width && height == other.height)
    {
        std::memcpy(data, other.data, (size_t) width * (size_t) height * sizeof(Pixel));
        return;
    }

    // Only the top left overlap is written: a 2 × 8 image copied into a 4 × 4 one changes two
    // pixels in each of four rows.
    for (int y = 0; y < std::min(height, other.height); ++y)
        std::copy_n(other.getLinePointer(y), std::min(width, other.width), getLinePointer(y));
}

void SxImageRgbaFloat::clear() noexcept
{
    std::fill_n(data, data != nullptr ? (size_t) width * (size_t) height : 0, Pixel {});
}

void SxImageRgbaFloat::copyRegion(const SxImageRgbaFloat& src, const SxRectF& srcRect, const PathPoint& destPoint) noexcept
{
    if (data == nullptr || src.data == nullptr)
        return;

    // Unclipped by contract; what lies outside either image is skipped.
    const auto range = copyRangeFor(src.width, src.height, srcRect, destPoint.x, destPoint.y, width, height);
    // The bounds are inclusive, and subtracting the offset leads back to the source: destination
    // row 10 with offsetY 7 reads row 3.
    const auto& d = range.destination;
    for (int y = d.top; y <= d.bottom && !range.isEmpty(); ++y)
        std::memmove(getLinePointer(y) + d.left, src.getLinePointer(y - range.offsetY) + (d.left - range.offsetX),
                     (size_t) d.getWidth() * sizeof(Pixel));
}
