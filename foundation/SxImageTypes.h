#pragma once
#include <cstdint>

struct PathPoint;
class SxSegment;

// A colour or pixel of 4 bytes in memory order alpha, red, green, blue (alpha in the low
// byte of the little-endian word), straight alpha: exactly one SxImageRgbaBytes pixel.
using PackedColor = uint32_t;

namespace packed
{
    constexpr PackedColor make(uint8_t a, uint8_t r, uint8_t g, uint8_t b) noexcept
    {
        return (PackedColor) a | ((PackedColor) r << 8) | ((PackedColor) g << 16) | ((PackedColor) b << 24);
    }
    constexpr uint8_t alpha(PackedColor c) noexcept { return (uint8_t) (c & 0xff); }
    constexpr uint8_t red(PackedColor c) noexcept { return (uint8_t) ((c >> 8) & 0xff); }
    constexpr uint8_t green(PackedColor c) noexcept { return (uint8_t) ((c >> 16) & 0xff); }
    constexpr uint8_t blue(PackedColor c) noexcept { return (uint8_t) ((c >> 24) & 0xff); }
}

// In place: each byte becomes clamp(trunc(p + (q − p)·t), 0, 255), in float: p·(1 − t) + q·t
// written so that two equal bytes mix to themselves at any t (the other form can land just
// under an opaque 255 and truncate to 254). Inline: the samplers call it three times per pixel.
inline void lerpPixel(PackedColor& pixel, PackedColor colour, float t) noexcept
{
    PackedColor result = 0;

    for (int shift = 0; shift < 32; shift += 8)
    {
        const float p = (float) ((pixel >> shift) & 0xff);
        const float q = (float) ((colour >> shift) & 0xff);
        const float mixed = p + (q - p) * t;
        // The comparisons also send NaN to 0.
        const uint32_t byte = mixed >= 255.0f ? 255u : (mixed > 0.0f ? (uint32_t) mixed : 0u);
        result |= byte << shift;
    }

    pixel = result;
}
// In place: the colour composited over the pixel by the straight-alpha over rule.
void blendPixelOver(PackedColor& pixel, PackedColor colour) noexcept;
// The over rule on raw 4-byte pixels (A, R, G, B in memory): src over dst, in place.
void blendPixelOver(uint8_t* dst, const uint8_t* src) noexcept;
// The over rule with sourceAlpha (0 … 255) in place of the source pixel's own alpha; the
// source's colour bytes are used. 255 writes the source colour with alpha 255.
void blendPixelOverAtAlpha(uint8_t* dst, const uint8_t* src, int sourceAlpha) noexcept;

// Rectangle with INCLUSIVE pixel bounds: a whole w × h image is {0, 0, w − 1, h − 1}.
struct SxRectF
{
    static constexpr float emptyLow = 50000.0f;
    static constexpr float emptyHigh = -50000.0f;

    float left = emptyLow, top = emptyLow, right = emptyHigh, bottom = emptyHigh;

    SxRectF() noexcept = default;
    SxRectF(float l, float t, float r, float b) noexcept : left(l), top(t), right(r), bottom(b) {}

    static SxRectF empty() noexcept { return {}; }
    // The inclusive bounds of a whole image.
    static SxRectF ofImage(int width, int height) noexcept
    {
        return { 0.0f, 0.0f, (float) (width - 1), (float) (height - 1) };
    }

    bool operator==(const SxRectF& o) const noexcept
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const SxRectF& o) const noexcept { return !(*this == o); }

    // True for the empty value and for an all-zero rectangle.
    bool isEmpty() const noexcept;
    // Empty: becomes other, returns true. Otherwise clamps each edge into other, returns false.
    bool clipTo(const SxRectF& other) noexcept;
    // Only the 50000 value counts as empty here.
    void expandToInclude(const SxRectF& other) noexcept;
    // Aspect-preserving fit, centred, relative to other's origin.
    void fitInside(const SxRectF& other) noexcept;
    // The smallest rectangle of this one's aspect ratio that covers other, centred on it
    // (thumbnails cut what overflows). Nothing changes when this one has no width or height.
    void fitToCover(const SxRectF& other) noexcept;

    // Geometry helpers.
    bool containsPoint(const PathPoint& point) const noexcept;
    void expandToIncludePoint(const PathPoint& point) noexcept;
    bool intersectsSegment(const SxSegment& segment, float& crossingA, float& crossingB) const noexcept;
};

// The int mode of drawing, resizing and sampling.
namespace ResampleQuality
{
    enum : int
    {
        nearest = 0,
        bilinear = 1,
        bicubic = 2,
        areaAverage = 3,
        automatic = 4,
        bilinearAlt = 5,
        resizeOnly = 50
    };
}
