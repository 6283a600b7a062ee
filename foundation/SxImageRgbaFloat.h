#pragma once
#include <cstdint>
#include "SxImageTypes.h"
#include "SxPathPoint.h"
#include "SxSmartPtr.h"

// Image of four floats per pixel, channels in the colour image's order (alpha, red, green,
// blue), rows of width·16 bytes. Kept for an experimental GPU path.
class SxImageRgbaFloat : public SxSmartPtr
{
public:
    struct Pixel
    {
        float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    };

    Pixel* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool ownsData = false;

    SxImageRgbaFloat() noexcept = default;
    // Owned, all zero.
    SxImageRgbaFloat(int width, int height);
    SxImageRgbaFloat(const SxImageRgbaFloat& other);
    SxImageRgbaFloat& operator=(const SxImageRgbaFloat&) = delete;
    ~SxImageRgbaFloat() override;

    SxImageRgbaFloat* clone() const;

    bool contains(int x, int y) const noexcept { return x >= 0 && y >= 0 && x < width && y < height; }
    Pixel getPixel(int x, int y) const noexcept; // zeros outside
    void readPixel(Pixel& out, int x, int y) const noexcept; // unchanged outside
    void setPixel(const Pixel& pixel, int x, int y) noexcept;
    Pixel* getLinePointer(int y) const noexcept { return data + (size_t) y * (size_t) width; }

    // Equal sizes: one block copy; otherwise pixel by pixel over the part inside both images.
    void copyPixelsFrom(const SxImageRgbaFloat& other) noexcept;
    void clear() noexcept;
    // Unscaled copy of a source rectangle to a destination point, limited to both images.
    void copyRegion(const SxImageRgbaFloat& src, const SxRectF& srcRect, const PathPoint& destPoint) noexcept;
};
